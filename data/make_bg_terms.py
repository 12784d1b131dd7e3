#!/usr/bin/env python3
"""Writes data/bg_BG.terms, the Bulgarian technical-terms list, from a folder of Bulgarian
message catalogs (PO files as msgunfmt writes them), one sub-folder per Debian source package;
data/unpack_bg_catalogs.py makes that folder from downloaded packages.

A word enters the list when the bg_BG dictionary does not know it, it is written in Bulgarian
Cyrillic letters only, it has at least MIN_LETTERS letters, and the targets of at least
MIN_SOURCES different source packages hold it or the other forms of its lemma (by the suffix
rules of the dictionary's affix file), or two do, each in TWO_TEAM_ENTRIES entries or more. It stays out when it splits into two dictionary words
that the targets write apart about as often (a missing space), when a word one edit away is
NEAR_RATIO times as frequent or more (a typo of it), or when its only uses are in credits
entries or entries left untranslated.
Targets are split into words nearly as the checker splits them: markup, placeholders and
accelerator marks (_ and &) removed first.

    data/make_bg_terms.py CATALOGS                 rewrite data/bg_BG.terms, print the counts
    data/make_bg_terms.py CATALOGS --check         exit 1 if data/bg_BG.terms differs
    data/make_bg_terms.py CATALOGS --sample 200 --seed 24    print a random sample to read
    data/make_bg_terms.py CATALOGS --reach REPORT  how many reported words any list could reach

Needs Python 3 and Hunspell's command-line program with the bg_BG dictionary (hunspell,
hunspell-bg); reads nothing from the network.
"""

import argparse
import collections
import itertools
import os
import random
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT = os.path.join(HERE, "bg_BG.terms")
SPECIAL_WORDS = os.path.join(HERE, "bg_BG.vtsw")
DICTIONARY = "/usr/share/hunspell/bg_BG"

MIN_LETTERS = 4
MIN_SOURCES = 3
# A word that only two independent teams write enters when each writes it (or the other forms of
# its lemma) in this many entries: a typo is seldom repeated, a team's own term is.
TWO_TEAM_ENTRIES = 3
# An entry is written in lower case (standing for every case) when its lower-case spelling has
# LOWER_VOTES votes and LOWER_SHARE of its uses; a name that a team or two wrote in lower case
# (Нова зеландия) keeps its capital.
LOWER_VOTES = 2
LOWER_SHARE = 0.1
# A typo sits beside a much more frequent dictionary word: one edit anywhere at NEAR_RATIO
# times its frequency; one letter left out, added or swapped inside the word (not in its last
# two letters, where the endings are) at INNER_RATIO; two letters left out inside at GAP_RATIO.
NEAR_RATIO = 20
INNER_RATIO = 5
GAP_RATIO = 50
# No typo of a word: one whose first letter alone differs (typing keeps the first letter:
# мега : сега, норт : порт), and a name (a capital in NAME_SHARE of its uses or more) beside a
# word written with a capital in COMMON_SHARE of its uses or less (Киото : които, Лима : има).
NAME_SHARE = 0.9
COMMON_SHARE = 0.2
# Nor is a form of a verb in -ам/-ям a typo of another form of it: its participle or present
# tense beside its verbal noun (нулирате, нулиран : нулиране) differ in the ending only.
VERB_ENDINGS = {
    "", "м", "ш", "ме", "те", "т", "х", "ха", "хме", "хте", "й", "йте", "л", "ла", "ло", "ли",
    "н", "на", "но", "ни", "ната", "ното", "ните", "ния", "ният", "не", "нето", "нията",
    "щ", "ща", "що", "щи", "щия", "щият", "щата", "щите"}
MIN_SPLIT_PART = 2
# A word is a missing space when some target writes its parts apart at least SPLIT_SHARE times
# as often as the targets write it joined: неможе 22 : не може 4,989, but метаданни 100 : мета
# данни 33 and подпрозорец 320 : под прозорец 2 are compounds.
SPLIT_SHARE = 0.5
# A word followed by a full stop in ABBREVIATION_SHARE of its uses is an abbreviation: it enters
# with its full stop when the checker joins the two (ABBREVIATION_LETTERS letters at most), and
# stays out when longer, as its letters alone are no word.
ABBREVIATION_SHARE = 0.5
ABBREVIATION_LETTERS = 5
# Bulgarian says a final voiced consonant voiceless: диаманд for диамант, Тринидат for Тринидад.
# A word whose last consonant, voiced or unvoiced the other way, gives a word at least
# VOICING_RATIO times as frequent is kept out.
VOICING_RATIO = 1
VOICING = dict(zip("бвгджзптфкшс", "пфктшсбдвгжз"))
# Source packages whose catalogs share this share of the smaller one's translations (entries
# found in at most SHARED_LIMIT packages, at least SHARED_MIN of them) are forks or copies of
# one translation: their votes count once.
SHARED_SHARE = 0.2
SHARED_MIN = 10
SHARED_LIMIT = 10
# The forms of one lemma share their votes: words that one suffix rule of the dictionary's affix
# file (with the same flag) derives from one base form, all written in lower case by some team
# and each MIN_STEM letters or more before its ending. Names (capitalised only) earn their own.
MIN_STEM = 4

# Messages whose translation holds the translators' names rather than text.
CREDITS = {
    "translator-credits", "translator_credits", "translators", "your names", "your emails",
    "name of translators", "email of translators", "roles_of_translators",
    "credit_for_translators",
}

LOWER = "абвгдежзийклмнопрстуфхцчшщъьюя"
UPPER = LOWER.upper()
BULGARIAN_WORD = re.compile(f"^[{LOWER}{UPPER}]+$")

MARKUP = re.compile(
    r"<[^<>]*>"                          # tags
    r"|&[a-zA-Z]+;|&#[0-9]+;|&#x[0-9a-fA-F]+;"  # entities
    r"|[a-zA-Z][a-zA-Z0-9+.-]*://\S*"       # addresses
    r"|%\([^)]*\)[a-zA-Z]"                 # %(name)s
    r"|%[-+ #0-9.*$]*[hlLqjzt]*[a-zA-Z%]"  # printf
    r"|%[0-9]+"                            # %1
    r"|\$\{[^}]*\}|\{[^{}]*\}")            # ${name}, {0}
# One accelerator mark before a letter; a doubled mark is a literal character.
ACCELERATOR = re.compile(r"(?<![_&])[_&](?=[^\W\d_])")
# Letters and digits, with apostrophes inside (д'Артанян is one word, as the checker sees it).
WORD = re.compile(r"[^\W_]+(?:['\u2019][^\W_]+)*")


def unquote(text):
    escapes = {"n": "\n", "t": "\t", "r": "\r", "\\": "\\", '"': '"'}
    return re.sub(r'\\(.)', lambda m: escapes.get(m.group(1), m.group(1)), text)


def read_po(path):
    """(msgid, [msgstr...]) of every entry but the header."""
    entries, fields, key = [], {}, None

    def flush():
        if fields.get("msgid"):
            targets = [v for k, v in sorted(fields.items()) if k.startswith("msgstr")]
            entries.append((fields["msgid"], targets))
        fields.clear()

    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            m = re.match(r'^(msgctxt|msgid_plural|msgid|msgstr(?:\[\d+\])?)\s+"(.*)"$', line)
            if m:
                key = m.group(1)
                if key in ("msgctxt", "msgid") and any(k.startswith("msgstr") for k in fields):
                    flush()
                fields[key] = unquote(m.group(2))
            elif line.startswith('"') and key:
                fields[key] += unquote(line[1:-1])
    flush()
    return entries


def words_of(text):
    """The words of a target as the checker sees them after removing accelerator marks, with
    stress marks and soft hyphens dropped: (word, whether a full stop follows it)."""
    text = MARKUP.sub(" ", text)
    text = ACCELERATOR.sub("", text)
    text = text.replace("\u00AD", "").replace("\u0300", "")
    text = text.replace("\u045D", "и").replace("\u0450", "е")
    text = text.replace("\u040D", "И").replace("\u0400", "Е")
    return [(m.group(), abbreviation_stop(text, m)) for m in WORD.finditer(text)]


def abbreviation_stop(text, match):
    """A full stop after the word that ends no sentence: before a comma, a bracket, a lower-case
    word or a letter, or after a message that is this one word."""
    end = match.end()
    if text[end:end + 1] != ".":
        return False
    after = text[end + 1:]
    if not after.strip():
        return not text[:match.start()].strip()
    if after[0] in ",;:)]}" or after[0].isalpha():
        return True
    rest = after.lstrip()
    return after[0].isspace() and rest[:1].isalpha() and rest[:1].islower()


def read_affixes(path):
    """The suffix rules of a Hunspell affix file: {ending: [(flag, what it replaces)...]} and
    {flag: the base endings its rules replace}. The bg_BG rules have no conditions."""
    rules, strips = collections.defaultdict(list), collections.defaultdict(set)
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            p = line.split()
            if len(p) >= 5 and p[0] == "SFX":
                strip, add = ("" if x == "0" else x.split("/")[0] for x in p[2:4])
                rules[add].append((p[1], strip))
                strips[p[1]].add(strip)
    return rules, strips


def lemma_keys(word, affixes):
    """(base form, flag) of every suffix rule that could make this word, the word itself as a
    base form among them."""
    rules, strips = affixes
    keys = {(word, flag) for flag, ss in strips.items()
            if any(word.endswith(s) and len(word) - len(s) >= MIN_STEM for s in ss)}
    for k in range(1, len(word) - MIN_STEM + 1):
        for flag, strip in rules.get(word[-k:], ()):
            keys.add((word[:-k] + strip, flag))
    return keys


def lemma_kin(words, votes, affixes):
    """Word: the forms of its lemma that share their votes with it (itself included), taking
    the lemma whose forms together have the most votes."""
    keys = {w: lemma_keys(w, affixes) for w in words}
    members = collections.defaultdict(set)
    for w, ks in keys.items():
        for key in ks:
            members[key].add(w)
    kin = {}
    for w, ks in keys.items():
        best = {w}
        for key in sorted(ks):
            group = members[key]
            if len(group) > 1 and (len(set().union(*(votes[x] for x in group))) >
                                   len(set().union(*(votes[x] for x in best)))):
                best = group
        kin[w] = best
    return kin


def case_form(word):
    """'lower', 'capital', 'upper', or None for a word in mixed case."""
    if word == word.lower():
        return "lower"
    if word == word.upper():
        return "upper" if len(word) > 1 else "capital"
    if word[0] == word[0].upper() and word[1:] == word[1:].lower():
        return "capital"
    return None


def unknown_to_dictionary(words, dictionary):
    """The words of the iterable that Hunspell does not know."""
    words = sorted(set(words))
    out = subprocess.run(["hunspell", "-d", dictionary, "-i", "UTF-8", "-l"],
                         input="\n".join(words) + "\n", capture_output=True, text=True,
                         encoding="utf-8", check=True).stdout
    return set(out.split())


def one_edit_away(word):
    """Every word one deletion, insertion, substitution or swap of neighbours away."""
    splits = [(word[:i], word[i:]) for i in range(len(word) + 1)]
    out = set()
    for a, b in splits:
        if b:
            out.add(a + b[1:])
            for c in LOWER:
                out.add(a + c + b[1:])
        if len(b) > 1:
            out.add(a + b[1] + b[0] + b[2:])
        for c in LOWER:
            out.add(a + c + b)
    out.discard(word)
    return out


def splits_of(word):
    """The ways to cut the word into two or three parts of MIN_SPLIT_PART letters or more."""
    n, m = len(word), MIN_SPLIT_PART
    out = [(word[:i], word[i:]) for i in range(m, n - m + 1)]
    out += [(word[:i], word[i:j], word[j:]) for i in range(m, n - 2 * m + 1)
            for j in range(i + m, n - m + 1)]
    return out


def inner_edits(word):
    """Words one letter left out, added or swapped away, not in the last two letters."""
    out = set()
    inner = len(word) - 2
    for i in range(inner):
        out.add(word[:i] + word[i + 1:])
        out.add(word[:i] + word[i + 1] + word[i] + word[i + 2:])
    for i in range(inner + 1):
        for c in LOWER:
            out.add(word[:i] + c + word[i:])
    out.discard(word)
    return out


def two_letters_added(word):
    """Words that are this word with two letters more, both before its last two."""
    out = set()
    for i in range(len(word) - 1):
        for c in LOWER:
            once = word[:i] + c + word[i:]
            for j in range(i + 1, len(once) - 1):
                for d in LOWER:
                    out.add(once[:j] + d + once[j:])
    return out


def typo_neighbours(word, frequency):
    """The words of the catalogs that this word may be a typo of, by the ratios above."""
    f = frequency[word]
    near = {n for n in one_edit_away(word) if frequency[n] >= NEAR_RATIO * f}
    near |= {n for n in inner_edits(word) if frequency[n] >= INNER_RATIO * f}
    near |= {n for n in two_letters_added(word) if frequency[n] >= GAP_RATIO * f}
    return near


class Evidence:
    def __init__(self):
        self.sources = collections.defaultdict(set)     # lower-case word: source packages
        self.lower_sources = collections.defaultdict(set)  # the same, written in lower case
        self.stops = collections.Counter()              # lower-case word: uses before a "."
        self.forms = collections.defaultdict(collections.Counter)  # lower: spelling counts
        self.frequency = collections.Counter()          # lower-case word: instances
        self.capitalised = collections.Counter()        # lower-case word: uses with a capital
        self.phrases = collections.Counter()            # "a b", "a b c": neighbours in a target
        self.translations = collections.defaultdict(set)  # (msgid, msgstr): sources
        self.entry_uses = collections.defaultdict(collections.Counter)  # lower: source: entries
        self.catalogs = 0
        self.entries = 0
        self.skipped = 0

    def read(self, folder):
        for source in sorted(os.listdir(folder)):
            path = os.path.join(folder, source)
            if not os.path.isdir(path):
                continue
            for name in sorted(os.listdir(path)):
                if name.endswith(".po"):
                    self.catalogs += 1
                    self.add_catalog(source, os.path.join(path, name))

    def add_catalog(self, source, path):
        for msgid, targets in read_po(path):
            self.entries += 1
            if msgid.strip().lower() in CREDITS or all(t == msgid or not t for t in targets):
                self.skipped += 1
                continue
            in_entry = set()
            for target in targets:
                if target == msgid:
                    continue
                self.translations[msgid, target].add(source)
                before = []  # the one or two words before this one
                for word, stop in words_of(target):
                    if not BULGARIAN_WORD.match(word):
                        before = []
                        continue
                    lower = word.lower()
                    if before:
                        self.phrases[before[-1] + " " + lower] += 1
                    if len(before) == 2:
                        self.phrases[" ".join(before) + " " + lower] += 1
                    before = (before + [lower])[-2:]
                    self.frequency[lower] += 1
                    if word[0] != lower[0]:
                        self.capitalised[lower] += 1
                    if (len(word) < MIN_LETTERS or case_form(word) is None or
                            len(set(lower)) == 1):  # гггг, ММММ: date format codes
                        continue
                    self.sources[lower].add(source)
                    if lower not in in_entry:
                        in_entry.add(lower)
                        self.entry_uses[lower][source] += 1
                    if stop:
                        self.stops[lower] += 1
                    if word == lower:
                        self.lower_sources[lower].add(source)
                    self.forms[lower][word] += 1


    def families(self):
        """Source package: the first-named package of its family of shared translations."""
        size = collections.Counter()
        for sources in self.translations.values():
            for s in sources:
                size[s] += 1
        shared = collections.Counter()
        for sources in self.translations.values():
            if 2 <= len(sources) <= SHARED_LIMIT:
                for pair in itertools.combinations(sorted(sources), 2):
                    shared[pair] += 1
        parent = {}

        def root(s):
            while parent.get(s, s) != s:
                s = parent[s]
            return s

        for (a, b), n in sorted(shared.items()):
            if n >= SHARED_MIN and n >= SHARED_SHARE * min(size[a], size[b]):
                ra, rb = root(a), root(b)
                if ra != rb:
                    parent[max(ra, rb)] = min(ra, rb)
        return {s: root(s) for s in size}


def read_special_words(path):
    """The one-word names of the special-word file, in lower case: the checker knows them."""
    names = set()
    with open(path, encoding="utf-8-sig") as f:
        for line in f:
            text = line.split("\t")[0].strip()
            if text and not text.startswith("#") and " " not in text:
                names.add(text.lower())
    return names


def build(evidence, dictionary, special, affixes, log):
    frequency = evidence.frequency
    family = evidence.families()
    groups = collections.defaultdict(set)
    for s, f in family.items():
        groups[f].add(s)
    joined = [g for g in groups.values() if len(g) > 1]
    log(f"{sum(len(g) for g in joined)} source packages in {len(joined)} families of shared "
        "translations")
    votes = {w: {family.get(s, s) for s in srcs} for w, srcs in evidence.sources.items()}
    widespread = [w for w, v in votes.items() if len(v) >= MIN_SOURCES]
    log(f"{len(evidence.sources)} distinct Bulgarian words of {MIN_LETTERS}+ letters, "
        f"{len(widespread)} in {MIN_SOURCES}+ independent source packages")

    # The checker knows a spelling when the dictionary knows it as written or in lower case.
    spellings = set(votes)
    for w in votes:
        spellings.update(evidence.forms[w])
    unknown = unknown_to_dictionary(spellings, dictionary)
    unknown_words = {}
    for w in votes:
        forms = [s for s in evidence.forms[w] if s in unknown]
        if w in unknown and forms and w not in special:
            unknown_words[w] = forms

    # Forms of one lemma share their votes; a name written only with its capital does not.
    lower_votes = {w: {family.get(s, s) for s in evidence.lower_sources[w]} for w in votes}
    terms = [w for w in unknown_words if lower_votes[w]]
    kin = {w: {w} for w in unknown_words}
    kin.update(lemma_kin(terms, votes, affixes))

    def pooled(w, of=votes, leave_out=()):
        return set().union(*(of[x] for x in kin[w] if x == w or x not in leave_out))

    def team_entries(w, leave_out):
        """Team: the entries in which it writes the word or the other forms of its lemma."""
        uses = collections.Counter()
        for x in kin[w]:
            if x == w or x not in leave_out:
                for s, n in evidence.entry_uses[x].items():
                    uses[family.get(s, s)] += n
        return uses

    def admitted(w, leave_out=()):
        teams = len(pooled(w, leave_out=leave_out))
        return teams >= MIN_SOURCES or (teams == 2 and min(
            team_entries(w, leave_out).values()) >= TWO_TEAM_ENTRIES)

    candidates = {w: f for w, f in unknown_words.items() if admitted(w)}
    own = sum(1 for w in candidates if len(votes[w]) >= MIN_SOURCES)
    two = sum(1 for w in candidates if len(pooled(w)) == 2)
    log(f"{own} unknown to the dictionary and not in the special-word file, "
        f"{len(candidates) - own - two} more through the other forms of their lemma, "
        f"{two} more written by two teams in {TWO_TEAM_ENTRIES}+ entries each")

    # Missing spaces: the word is two or three dictionary words that some target writes apart
    # about as often as the word is written joined.
    cuts = {w: [p for p in splits_of(w)
                if evidence.phrases[" ".join(p)] >= SPLIT_SHARE * frequency[w]]
            for w in candidates}
    parts = {part for ps in cuts.values() for p in ps for part in p}
    unknown_parts = unknown_to_dictionary(parts, dictionary)
    split = {w for w, ps in cuts.items()
             if any(all(part not in unknown_parts for part in p) for p in ps)}
    log(f"{len(split)} split into dictionary words written apart elsewhere")
    # An ending of the dictionary's suffix rules is a piece of a word: файла(овете).
    pieces = {w for w in candidates if w in affixes[0]}
    log(f"{len(pieces)} endings written on their own")
    split |= pieces

    # Typos: a much more frequent word close by that the dictionary knows, or that enters the
    # list on its own votes (кликнте beside кликнете).
    near = {w: typo_neighbours(w, frequency) for w in candidates if w not in split}
    unknown_near = unknown_to_dictionary({n for ns in near.values() for n in ns}, dictionary)
    attested = {w for w in candidates if w not in split}
    # Another form of a lemma new to the dictionary is no word it misspells: шифрирана beside
    # шифриране (both of шифриран). Where the dictionary knows the base, its own forms decide:
    # опций is no form of опция.
    shared = {(w, n): {base for base, _ in lemma_keys(n, affixes) & lemma_keys(w, affixes)
                       if base not in (w, n)}
              for w, ns in near.items() for n in ns}
    new_bases = unknown_to_dictionary({b for bs in shared.values() for b in bs}, dictionary)
    def capital_share(w):
        return evidence.capitalised[w] / max(1, frequency[w])

    def one_verb(w, n):
        stem = os.path.commonprefix([w, n])
        for i in range(MIN_STEM, len(stem) + 1):
            if stem[i - 1] in "ая" and w[i:] in VERB_ENDINGS and n[i:] in VERB_ENDINGS:
                return True
        return False

    def may_misspell(w, n):
        if len(w) == len(n) and w[0] != n[0] and w[1:] == n[1:]:
            return False
        if one_verb(w, n):
            return False
        return not (capital_share(w) >= NAME_SHARE and capital_share(n) <= COMMON_SHARE)

    typos = {}
    for w, ns in near.items():
        known = [n for n in ns if (n not in unknown_near or n in attested) and
                 not shared[w, n] & new_bases and may_misspell(w, n)]
        if known:
            typos[w] = max(known, key=lambda n: frequency[n])
    log(f"{len(typos)} typos of a much more frequent dictionary word")

    # A doubled letter where the dictionary knows the word with one: конфигурационнен.
    single = {w: {w[:i] + w[i + 1:] for i in range(len(w) - 1) if w[i] == w[i + 1]}
              for w in candidates if w not in split and w not in typos}
    unknown_single = unknown_to_dictionary({n for ns in single.values() for n in ns}, dictionary)
    doubled = {w: min(ns - unknown_single) for w, ns in single.items() if ns - unknown_single}
    log(f"{len(doubled)} with a doubled letter that the dictionary knows single")
    typos.update(doubled)

    voiced = {}
    for w in candidates:
        if w in split or w in typos or w[-1] not in VOICING:
            continue
        other = w[:-1] + VOICING[w[-1]]
        if frequency[other] >= VOICING_RATIO * frequency[w]:
            voiced[w] = other
    log(f"{len(voiced)} whose last consonant, voiced the other way, is as frequent or more")
    typos.update(voiced)

    # A form kept out lends no votes to the other forms of its lemma.
    kept_out = split | set(typos)
    lent = {w for w in candidates if w not in kept_out and not admitted(w, kept_out)}
    log(f"{len(lent)} whose lemma has too few votes without the forms kept out")

    entries, lower_case_only, abbreviations, long_abbreviations = [], set(), set(), set()
    for w, forms in candidates.items():
        if w in kept_out or w in lent:
            continue
        lower = pooled(w, lower_votes, kept_out)
        capital = sorted(s for s in forms if case_form(s) == "capital")
        written = evidence.forms[w]
        lower_share = written[w] / sum(written.values())
        if evidence.stops[w] >= ABBREVIATION_SHARE * sum(written.values()):
            if w + "." in special:
                continue
            if len(w) <= ABBREVIATION_LETTERS:
                entries.append(w + ".")
                abbreviations.add(w)
            else:
                long_abbreviations.add(w)
        elif w in forms and len(lower) >= LOWER_VOTES and lower_share >= LOWER_SHARE:
            entries.append(w)
        elif capital:
            entries.append(capital[0])
        else:
            lower_case_only.add(w)
    log(f"{len(abbreviations)} abbreviations entered with their full stop, "
        f"{len(long_abbreviations)} longer ones kept out")
    log(f"{len(lower_case_only)} written in lower case by too few (a name the dictionary "
        "knows with its capital)")
    log(f"{len(entries)} words in the list "
        f"({sum(1 for e in entries if e != e.lower())} with a capital only)")
    return sorted(entries, key=lambda e: (e.lower(), e)), split, typos


def render(entries, evidence):
    head = [
        "# Bulgarian technical terms: words that the bg_BG dictionary does not know and that the",
        "# translations of at least %d independent Debian source packages write the same way." %
        MIN_SOURCES,
        "# A lower-case entry also stands for its Capitalised and UPPERCASE forms.",
        "# Written by data/make_bg_terms.py from %d catalogs of %d source packages;" % (
            evidence.catalogs, len(evidence.source_names)),
        "# see data/README.md.",
        "",
    ]
    return "\n".join(head + entries) + "\n"


def print_packages(table):
    """One line per source package: its binary packages with version and licence."""
    by_source = collections.defaultdict(list)
    with open(table, encoding="utf-8") as f:
        next(f)
        for line in f:
            source, package, version, licence, _ = line.rstrip("\n").split("\t")
            by_source[source].append((package, version, licence))
    for source in sorted(by_source):
        parts = [f"{p} {v} ({l})" for p, v, l in sorted(by_source[source])]
        print(f"- `{source}`: " + "; ".join(parts))


def reach(evidence, affixes, report):
    """How many words of a checker report (vettra-qa --format gnu) the catalogs' votes could let
    into any list made by vote: the votes of each all-Cyrillic word of MIN_LETTERS or more, of
    its own and pooled over the other forms of any lemma (every suffix rule and flag, with no
    rule keeping a typo out), by source package and by independent team."""
    reported = set()
    with open(report, encoding="utf-8") as f:
        for line in f:
            place, mark, word = line.rstrip("\n").partition(": misspelling ")
            if mark:
                reported.add(word)
    words = sorted(w for w in reported if BULGARIAN_WORD.match(w) and len(w) >= MIN_LETTERS)
    print(f"{len(reported)} distinct words reported, {len(words)} of them all Cyrillic with "
          f"{MIN_LETTERS}+ letters")
    forms = collections.defaultdict(set)
    for w in evidence.sources:
        for key in lemma_keys(w, affixes):
            forms[key].add(w)
    family = evidence.families()
    for name, vote in (("source packages", lambda s: s),
                       ("independent teams", lambda s: family.get(s, s))):
        own, pooled = collections.Counter(), collections.Counter()
        for w in words:
            lower = w.lower()
            n = len({vote(s) for s in evidence.sources.get(lower, ())})
            own[min(n, MIN_SOURCES)] += 1
            for key in lemma_keys(lower, affixes):
                n = max(n, len({vote(s) for x in forms.get(key, ()) for s in evidence.sources[x]}))
            pooled[min(n, MIN_SOURCES)] += 1
        print(f"written by 0, 1, 2, {MIN_SOURCES}+ {name}: "
              f"{', '.join(str(own[i]) for i in range(MIN_SOURCES + 1))}; "
              f"with the forms of any lemma: "
              f"{', '.join(str(pooled[i]) for i in range(MIN_SOURCES + 1))}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("catalogs", help="folder of <source package>/*.po")
    parser.add_argument("-o", "--output", default=OUTPUT)
    parser.add_argument("--dictionary", default=DICTIONARY, help="Hunspell dictionary base")
    parser.add_argument("--special-words", default=SPECIAL_WORDS)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--sample", type=int, default=0, help="print this many random entries")
    parser.add_argument("--seed", type=int, default=24)
    parser.add_argument("--explain", action="store_true",
                        help="list the words each rule kept out")
    parser.add_argument("--reach", metavar="REPORT",
                        help="count the words of a vettra-qa --format gnu report by their votes")
    parser.add_argument("--packages", action="store_true",
                        help="print the packages of CATALOGS/packages.tsv for data/README.md")
    args = parser.parse_args()

    def log(text):
        print(text, file=sys.stderr)

    if args.packages:
        print_packages(os.path.join(args.catalogs, "packages.tsv"))
        return 0
    evidence = Evidence()
    evidence.read(args.catalogs)
    evidence.source_names = {s for srcs in evidence.sources.values() for s in srcs}
    log(f"{evidence.catalogs} catalogs of {len(evidence.source_names)} source packages, "
        f"{evidence.entries} entries ({evidence.skipped} credits or untranslated)")
    if args.reach:
        reach(evidence, read_affixes(args.dictionary + ".aff"), args.reach)
        return 0
    entries, split, typos = build(evidence, args.dictionary,
                                  read_special_words(args.special_words),
                                  read_affixes(args.dictionary + ".aff"), log)

    if args.explain:
        for w in sorted(split):
            print(f"split\t{w}\t{len(evidence.sources[w])}")
        for w, n in sorted(typos.items()):
            print(f"typo\t{w}\t{evidence.frequency[w]}\t{n}\t{evidence.frequency[n]}")
        return 0
    if args.sample:
        rng = random.Random(args.seed)
        for e in sorted(rng.sample(entries, min(args.sample, len(entries)))):
            srcs = sorted(evidence.sources[e.lower()])
            print(f"{e}\t{len(srcs)}\t{evidence.frequency[e.lower()]}\t{' '.join(srcs[:4])}")
        return 0

    text = render(entries, evidence)
    if args.check:
        with open(args.output, encoding="utf-8") as f:
            same = f.read() == text
        if not same:
            log(f"{args.output} is not what this script writes")
        return 0 if same else 1
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(text)
    log(f"wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
