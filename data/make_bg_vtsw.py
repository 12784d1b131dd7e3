#!/usr/bin/env python3
"""Writes data/bg_BG.vtsw, the Bulgarian special-word file.

Countries and regions come from the Bulgarian catalogues of Debian's iso-codes package
(iso_3166-1 and iso_3166-2, read with gettext's msgunfmt); whether a subdivision is a city or a
region comes from the package's iso_3166-2.json. The standard abbreviations are those of the list
of abbreviations ("Съкращения") of the official orthographic dictionary, Официален правописен
речник на българския език (Институт за български език при БАН, 2012), kept in ABBREVIATIONS
below; each is written as it stands and with a capital first letter, for a sentence start. Units
with prefixes (килобайта, мебибита, наносекунди) are made from the tables DECIMAL_PREFIXES,
BINARY_PREFIXES and UNIT_BASES below: the decimal prefixes and the units are those of the SI
Brochure (BIPM, 9th edition, 2019, tables 2 and 7) with their Bulgarian names as the Bulgarian
ordinance on units of measurement (Наредба за единиците за измерване, разрешени за използване в
Република България) writes them, the binary prefixes those of IEC 80000-13:2008; each base has
its singular, count form, plural and definite forms. The currency names in CURRENCIES are those of
the Bulgarian National Bank's list of exchange rates of the lev (БНБ, „Курсове на българския лев
към отделни чуждестранни валути“), with their count forms and plurals. Both were written from
knowledge of those lists, not copied from them. The abbreviated names of the weekdays and months
in DATE_ABBREVIATIONS are those of the GNU C Library's bg_BG locale (LC_TIME, abday and abmon),
which programs print in dates and compare in month sorts; each is written as it stands, with a
capital first letter and in capitals. The
hand-kept sections (cities, personal names,
organisations, acronyms, products) are in bg_BG.vtsw.hand beside this script and are copied after
the generated ones.

    data/make_bg_vtsw.py            rewrite data/bg_BG.vtsw
    data/make_bg_vtsw.py --check    exit 1 if data/bg_BG.vtsw is not what this script writes
"""

import argparse
import json
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
TYPES = {"Country", "Region", "City", "Acronym", "Name", "Organisation", "Product"}

# Subdivision types of iso_3166-2 that are cities; every other subdivision is a region.
CITY_TYPES = {
    "City", "Metropolitan city", "City with county rights", "Republican city",
    "City municipality", "Capital city", "Capital", "Autonomous city", "City corporation",
    "Municipality of the capital", "Capital district", "Capital territory", "Urban municipality",
}

# The standard abbreviations of the official orthographic dictionary's list (see above): written
# with their full stops, so that the tokenizer takes each as one token.
ABBREVIATIONS = """
ав. авт. акад. ал. англ. ар. арх. б.а. б.пр. б.р. бел. бр. бълг. в. вж. вкл. вм. вх. г. гг.
гл. гр. дол. доц. др. ед.ч. ез. ек. ж.к. ж.р. жп. зав. зам. изд. изх. инж. ист. и др. и пр.
и т.н. и т.в. кв. кн. л. лв. м. м.г. м.р. макс. мин. мл. млн. млрд. мн. мн.ч. н.е. напр.
нар. о. обл. общ. ок. пл. пр. пр.н.е. пред. прибл. проф. р. ред. род. с. с.г. сб. св. сек.
сл. ср. ср.р. срв. ст. ст.ст. стр. сп. т. т.г. т.е. т.н. т.нар. т.сл. тел. ул. упр. ф. хил.
ч. чл. шир.
"""

# Decimal prefixes (SI Brochure, table 7), from the largest, and the binary ones (IEC 80000-13).
DECIMAL_PREFIXES = ("йота зета екса пета тера гига мега кило хекто дека деци санти мили микро "
                    "нано пико фемто ато зепто йокто").split()
LARGE_DECIMAL_PREFIXES = DECIMAL_PREFIXES[:DECIMAL_PREFIXES.index("кило") + 1]
BINARY_PREFIXES = "киби меби гиби теби пеби ексби зеби йоби".split()

# Units that take prefixes, each with its forms: singular, count form, plural and the definite
# forms. Information units take only the large decimal prefixes and the binary ones.
UNIT_BASES = {
    "байт": ("байт байта байтове байтът байтовете", "information"),
    "бит": ("бит бита битове битът битовете", "information"),
    "херц": ("херц херца херцове херцът херцовете", "physical"),
    "секунда": ("секунда секунди секундата секундите", "physical"),
    "метър": ("метър метра метри метърът метрите", "physical"),
    "грам": ("грам грама грамове грамът грамовете", "physical"),
    "литър": ("литър литра литри литърът литрите", "physical"),
    "ампер": ("ампер ампера ампери амперът амперите", "physical"),
    "волт": ("волт волта волтове волтът волтовете", "physical"),
    "ват": ("ват вата ватове ватът ватовете", "physical"),
    "ом": ("ом ома омове омът омовете", "physical"),
    "джаул": ("джаул джаула джаули джаулът джаулите", "physical"),
    "паскал": ("паскал паскала паскали паскалът паскалите", "physical"),
    "тон": ("тон тона тонове тонът тоновете", "physical"),
    "пиксел": ("пиксел пиксела пиксели пикселът пикселите", "physical"),
}

# Symbols of the information and frequency units as programs write them, in both scripts.
UNIT_SYMBOLS = ("kB KB MB GB TB PB EB ZB YB KiB MiB GiB TiB PiB EiB ZiB YiB kbit Mbit Gbit "
                "kHz MHz GHz THz КБ МБ ГБ ТБ ПБ кБ кХц МХц ГХц").split()

# Currency names with their count forms and plurals (see above).
CURRENCIES = """
лев лева левове левът левовете стотинка стотинки стотинката стотинките евро евроцент евроцента
евроценти цент цента цента центове центът центовете долар долара долари доларът доларите лира
лири лирата лирите паунд паунда паунди франк франка франкове франкът франковете крона крони
кроната кроните йена йени йената йените юан юана юани юанът юаните рубла рубли рублата рублите
злота злоти форинт форинта форинти форинтът форинтите лея леи леята леите динар динара динари
динарът динарите рупия рупии рупията рупиите шекел шекела шекели гривна гривни
гривната гривните реал реала реали песо дирхам дирхама дирхами риал риала риали биткойн
биткойна биткойни
"""

# Abbreviated weekday names (from Sunday) and month names of the bg_BG locale (see above).
DATE_ABBREVIATIONS = "нд пн вт ср чт пт сб яну фев мар апр май юни юли авг сеп окт ное дек".split()

VOWELS = set("аъоуеиюяАЪОУЕИЮЯ")
CYRILLIC = re.compile(r"^[\u0400-\u04FF-]+$")


def unquote(text):
    return re.sub(r'\\(.)', lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)), text)


def read_catalogue(locale_dir, domain):
    """(msgid, msgstr) pairs of the Bulgarian catalogue of the domain, header left out."""
    mo = os.path.join(locale_dir, "bg", "LC_MESSAGES", domain + ".mo")
    po = subprocess.run(["msgunfmt", mo], check=True, capture_output=True, text=True,
                        encoding="utf-8").stdout
    pairs, msgid, msgstr, field = [], None, None, None
    for line in po.splitlines() + [""]:
        if line.startswith("msgid "):
            if msgid and msgstr:
                pairs.append((msgid, msgstr))
            msgid, msgstr, field = unquote(line[7:-1]), "", "id"
        elif line.startswith("msgstr "):
            msgstr, field = unquote(line[8:-1]), "str"
        elif line.startswith('"') and field:
            if field == "id":
                msgid += unquote(line[1:-1])
            else:
                msgstr += unquote(line[1:-1])
        elif not line.strip():
            field = None
    if msgid and msgstr:
        pairs.append((msgid, msgstr))
    return pairs


def usual_form(name):
    """The form a text uses: "Корея, Република" is Корея, "Фолклендски острови (Малвини)" is
    Фолклендски острови."""
    name = re.sub(r"\s*[(\[].*$", "", name)
    name = name.split(",")[0]
    return " ".join(name.split())


def gender_number(name):
    """Gender and number guessed from the ending of a one-word Cyrillic name; blank otherwise."""
    if "острови" in name.lower():
        return "", "P"
    if " " in name or not CYRILLIC.match(name):
        return "", ""
    last = name[-1]
    if last in "аяАЯ":
        return "F", "S"
    if last in "оеОЕ":
        return "N", "S"
    if last not in VOWELS and last.isalpha():
        return "M", "S"
    return "", ""


def entries(locale_dir, json_dir):
    countries = {}
    for _, text in read_catalogue(locale_dir, "iso_3166-1"):
        countries.setdefault(usual_form(text), "Country")

    with open(os.path.join(json_dir, "iso_3166-2.json"), encoding="utf-8") as f:
        subdivisions = json.load(f)["3166-2"]
    kinds = {}
    for s in subdivisions:
        kinds.setdefault(s["name"], set()).add(s["type"])
    regions = {}
    for msgid, text in read_catalogue(locale_dir, "iso_3166-2"):
        form = usual_form(text)
        if not form or form in countries:
            continue
        kind = "City" if kinds.get(msgid, set()) & CITY_TYPES else "Region"
        if regions.get(form) != "City":
            regions[form] = kind
    return countries, regions


def line(text, kind):
    gender, number = gender_number(text)
    fields = [text, kind, gender, number]
    while fields and not fields[-1]:
        fields.pop()
    return "\t".join(fields)


def abbreviations():
    """The abbreviations, several-word ones kept whole, each also with a capital first letter."""
    texts = []
    for text in re.split(r"(?<=\.)\s+(?=\S)", " ".join(ABBREVIATIONS.split())):
        for form in (text, text[:1].upper() + text[1:]):
            if form not in texts:
                texts.append(form)
    return sorted(texts)


def unit_words():
    """Prefixed units, their symbols and the currencies, each also with a capital first letter."""
    words = set()
    for forms, kind in UNIT_BASES.values():
        prefixes = (LARGE_DECIMAL_PREFIXES + BINARY_PREFIXES if kind == "information"
                    else DECIMAL_PREFIXES)
        for prefix in prefixes:
            for form in forms.split():
                words.add(prefix + form)
    words.update(CURRENCIES.split())
    texts = set()
    for word in words:
        texts.update((word, word[:1].upper() + word[1:]))
    texts.update(UNIT_SYMBOLS)
    return sorted(texts)


def date_abbreviations():
    """The weekday and month abbreviations as written, Capitalised and in capitals."""
    texts = set()
    for word in DATE_ABBREVIATIONS:
        texts.update((word, word[:1].upper() + word[1:], word.upper()))
    return sorted(texts)


def hand_sections():
    with open(os.path.join(HERE, "bg_BG.vtsw.hand"), encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, text in enumerate(lines, 1):
        stripped = text.strip()
        if stripped and not stripped.startswith("#"):
            fields = stripped.split("\t")
            if len(fields) > 1 and fields[1] not in TYPES:
                sys.exit(f"bg_BG.vtsw.hand:{number}: unknown type {fields[1]!r}")
    return lines


def render(locale_dir, json_dir):
    countries, regions = entries(locale_dir, json_dir)
    out = [
        "# Bulgarian special words: names that are never reported as misspellings.",
        "# One entry a line: text, TAB type, TAB gender (F, M, N), TAB number (S, P, N).",
        "# Written by data/make_bg_vtsw.py; edit bg_BG.vtsw.hand, not this file.",
        "",
        "# Countries (iso-codes, iso_3166-1)",
    ]
    out += [line(t, k) for t, k in sorted(countries.items())]
    out += ["", "# Regions and cities (iso-codes, iso_3166-2)"]
    out += [line(t, k) for t, k in sorted(regions.items())]
    out += ["", "# Standard abbreviations (official orthographic dictionary, 2012)"]
    out += abbreviations()
    out += ["", "# Units with prefixes and currencies (SI Brochure, IEC 80000-13, БНБ)"]
    out += unit_words()
    out += ["", "# Abbreviated weekday and month names (GNU C Library, bg_BG locale)"]
    out += date_abbreviations()
    out += [""] + hand_sections()
    return "\ufeff" + "\n".join(out).rstrip("\n") + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    parser.add_argument("--output", default=os.path.join(HERE, "bg_BG.vtsw"))
    parser.add_argument("--locale-dir", default="/usr/share/locale")
    parser.add_argument("--iso-json-dir", default="/usr/share/iso-codes/json")
    args = parser.parse_args()
    text = render(args.locale_dir, args.iso_json_dir)
    if args.check:
        with open(args.output, encoding="utf-8", newline="") as f:
            if f.read() != text:
                sys.exit(f"{args.output} is out of date: run data/make_bg_vtsw.py")
        return
    with open(args.output, "w", encoding="utf-8", newline="") as f:
        f.write(text)


if __name__ == "__main__":
    main()
