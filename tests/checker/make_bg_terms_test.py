#!/usr/bin/env python3
"""The rules of data/make_bg_terms.py on a few made-up catalogs, with the real bg_BG dictionary:
what enters the list and what each rule keeps out."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "data", "make_bg_terms.py")


def po(entries):
    lines = ['msgid ""', 'msgstr "Content-Type: text/plain; charset=UTF-8\\n"', ""]
    for msgid, msgstr in entries:
        lines += [f'msgid "{msgid}"', f'msgstr "{msgstr}"', ""]
    return "\n".join(lines)


def write_catalogs(root, catalogs):
    """{source package: [(msgid, msgstr)...]} as one catalog a package under root."""
    for source, entries in catalogs.items():
        os.makedirs(os.path.join(root, source))
        with open(os.path.join(root, source, "app.po"), "w", encoding="utf-8") as f:
            f.write(po(entries))


class MakeTermsTest(unittest.TestCase):
    def build(self, catalogs):
        """The list made from {source package: [(msgid, msgstr)...]}."""
        with tempfile.TemporaryDirectory() as root:
            write_catalogs(root, catalogs)
            out = os.path.join(root, "terms")
            run = subprocess.run([sys.executable, SCRIPT, root, "-o", out],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(out, encoding="utf-8") as f:
                return [l for l in f.read().splitlines() if l and not l.startswith("#")]

    def test_rules(self):
        # Each source package writes its own sentences: no two share a translation.
        def team(n, *extra):
            return [(f"Click {n}", f"Двойно кликване номер {n} в клипборда"),
                    (f"Tab {n}", f"Нов таймаут на _табовете {n}"),
                    (f"File(s) {n}", f"файла(овете) {n}")] + list(extra)

        lists = self.build({
            "alpha": team(1, ("a", "Грешка: неможе да се отвори"), ("t", "translator-credits")),
            "beta": team(2, ("b", "не може да се отвори неможе"), ("c", "Клипбордът")),
            "gamma": team(3, ("d", "неможе и фърмуерът"), ("e", "клипбордът тук"),
                          ("f", "Не може да се запише")),
            "delta": [("x", "фърмуерът е тук"), ("y", "клипбордът")],
            "epsilon": [("translator-credits", "Гугълски Гугълски")],
            "zeta": [("translator-credits", "Гугълски")],
            "eta": [("Гугълски", "Гугълски")],
        })
        self.assertIn("кликване", lists)            # three teams, dictionary does not know it
        self.assertIn("клипборда", lists)
        self.assertIn("табовете", lists)            # its accelerator mark taken out
        self.assertIn("таймаут", lists)
        self.assertIn("клипбордът", lists)          # lower case in two teams, a capital in one
        self.assertNotIn("фърмуерът", lists)        # only two teams
        self.assertNotIn("неможе", lists)           # "не може", written apart as often
        self.assertNotIn("Гугълски", lists)         # credits and an untranslated entry only
        self.assertNotIn("номер", lists)            # the dictionary knows it
        self.assertNotIn("овете", lists)            # an ending, not a word

    def test_forks_vote_once(self):
        shared = [(f"Message {i}", f"Съобщение {i}") for i in range(30)]
        lists = self.build({
            "app": shared + [("w", "рендериране")],
            "app-fork": shared + [("w", "рендериране")],
            "other": [("w", "рендериране и още")],
        })
        self.assertNotIn("рендериране", lists)
        lists = self.build({
            "app": shared + [("w", "рендериране")],
            "third": [("v", "рендериране сега")],
            "other": [("w", "рендериране и още")],
        })
        self.assertIn("рендериране", lists)

    def test_a_compound_written_joined_far_more_often_than_apart(self):
        def team(s, *extra):
            return [(f"Pane {s} {i}", f"Нов подпрозорец {i}") for i in range(3)] + list(extra)

        lists = self.build({"a": team("a", ("x", "под прозорец")), "b": team("b"),
                            "c": team("c")})
        self.assertIn("подпрозорец", lists)         # 9 joined : 1 apart
        lists = self.build({"a": team("a", *[(f"x{i}", "под прозорец") for i in range(5)]),
                            "b": team("b"), "c": team("c")})
        self.assertNotIn("подпрозорец", lists)      # 9 : 5, a missing space

    def test_forms_of_one_lemma_share_votes(self):
        # Each team writes one form of промпт; together they are three teams.
        forms = {"a": "промпта", "b": "промптове", "c": "промптът"}
        lists = self.build({s: [(f"Prompt {s}", f"Нов {f}")] for s, f in forms.items()})
        self.assertEqual(sorted(forms.values()), [w for w in lists if w.startswith("промпт")])
        # Two teams are not enough, however many forms they write, each in one entry.
        lists = self.build({"a": [("p", "промпта и промптове")], "b": [("q", "промптът")]})
        self.assertNotIn("промпта", lists)
        # A name written only with its capital earns its own votes.
        lists = self.build({s: [(f"Place {s}", f.capitalize())] for s, f in forms.items()})
        self.assertEqual([], [w for w in lists if w.lower().startswith("промпт")])

    def test_two_teams_enter_only_when_each_repeats_the_word(self):
        def team(s, n):
            return [(f"Hypervisor {s} {i}", f"Нов хипервайзор {i}") for i in range(n)]

        rows = [("each in three entries", 3, 3, True),
                ("one of them in one entry", 3, 1, False),
                ("each in two entries", 2, 2, False)]
        for name, a, b, enters in rows:
            with self.subTest(name):
                lists = self.build({"a": team("a", a), "b": team("b", b)})
                self.assertEqual(enters, "хипервайзор" in lists)

    def test_a_form_kept_out_lends_no_votes(self):
        # Three teams write кликнете often; one of them also кликнте, once.
        def team(s, *extra):
            return [(f"Click {s} {i}", f"Тук кликнете {i}") for i in range(10)] + list(extra)

        lists = self.build({"a": team("a", ("t", "кликнте")), "b": team("b"), "c": team("c")})
        self.assertIn("кликнете", lists)
        self.assertNotIn("кликнте", lists)          # 30 : 1 beside a word of the list
        # диаманд is диамант with its last consonant voiced: kept out, it lends its team's vote
        # to none of its forms, and диаманда and диаманди have two teams left.
        lists = self.build({"a": [("x", "диаманд или диамант")], "b": [("y", "диаманда")],
                            "c": [("z", "диаманди")]})
        self.assertEqual([], [w for w in lists if w.startswith("диаман")])
        lists = self.build({"a": [("x", "диаманди")], "b": [("y", "диаманда")],
                            "c": [("z", "диаманди")]})
        self.assertEqual(["диаманда", "диаманди"], [w for w in lists if w.startswith("диаман")])

    def test_typo_of_a_frequent_dictionary_word(self):
        # 30 uses of настройки against 3 of натройки, in three teams' own messages.
        def team(s):
            return [(f"Settings {s} {i}", f"Настройки {i}") for i in range(10)] + [
                ("n", f"натройки {s}")]

        self.assertNotIn("натройки", self.build({s: team(s) for s in "abc"}))
        # A name beside a common word, and a word whose first letter alone differs, misspell
        # nothing: typing keeps the first letter, and които is seldom written with a capital.
        def common(s, word):
            return [(f"Which {s} {i}", f"{word} {i} тук") for i in range(30)]

        lists = self.build({s: common(s, "които") + [("k", f"Киото {s}")] for s in "abc"})
        self.assertIn("Киото", lists)
        lists = self.build({s: common(s, "които") + [("k", f"киото {s}")] for s in "abc"})
        self.assertNotIn("киото", lists)
        lists = self.build({s: common(s, "порт") + [("k", f"норт {s}")] for s in "abc"})
        self.assertIn("норт", lists)
        # A verb's present tense beside its verbal noun is no typo of it.
        lists = self.build({s: common(s, "нулиране") + [("k", f"нулирате {s}")] for s in "abc"})
        self.assertIn("нулирате", lists)
        # The same word with its dictionary twin rare is let in: the rule is the ratio.
        self.assertIn("натройки", self.build(
            {s: [(f"Settings {s}", "Настройки"), ("n", f"натройки {s}")] for s in "abc"}))

    def test_reach_counts_the_votes_of_reported_words(self):
        # промпта: three packages, one of them a fork; промптове: no package, but the forms of
        # its lemma have three; хипервайзор: two; a word nobody writes, and one too short. The
        # count is an upper bound: промп, no word, pools with промпта through a rule adding -та.
        shared = [(f"Message {i}", f"Съобщение {i}") for i in range(30)]
        report = ["a.po:1:1: misspelling " + w for w in
                  ("промптове", "промпта", "промпта", "хипервайзор", "незнайно", "промп", "ПРП")]
        with tempfile.TemporaryDirectory() as root:
            write_catalogs(os.path.join(root, "catalogs"), {
                "a": shared + [("p", "Нов промпта")], "a-fork": shared + [("p", "Нов промпта")],
                "b": [("q", "промпта хипервайзор")], "c": [("r", "хипервайзор")]})
            with open(os.path.join(root, "report"), "w", encoding="utf-8") as f:
                f.write("\n".join(report) + "\n")
            run = subprocess.run([sys.executable, SCRIPT, os.path.join(root, "catalogs"),
                                  "--reach", os.path.join(root, "report")],
                                 capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout.splitlines(), [
            "6 distinct words reported, 5 of them all Cyrillic with 4+ letters",
            "written by 0, 1, 2, 3+ source packages: 3, 0, 1, 1; "
            "with the forms of any lemma: 1, 0, 1, 3",
            "written by 0, 1, 2, 3+ independent teams: 3, 0, 2, 0; "
            "with the forms of any lemma: 1, 0, 4, 0"])


if __name__ == "__main__":
    unittest.main()
