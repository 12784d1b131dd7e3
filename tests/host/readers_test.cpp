/*
 * Checks what ReadBilingualFile makes of XLIFF, PO, TMX and TSV input: segments with their ids,
 * parts, lines and texts, the counts of skipped units, warnings, and the errors for bad or
 * unreadable files. The input is a fixture under TestDataDir or bytes that a test writes into its
 * own TempDir. Most tests pass it through Read, or through ErrorFor when the reader must refuse
 * it. PluginTarget and PluginSource turn a segment into the text a plug-in would see, which checks
 * reading and placeholder protection together. Expected lines follow the line breaks in the input,
 * so editing those moves them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "host/input.h"
#include "host/input_error.h"
#include "host/placeholders.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra::host {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using vettra::testing::TempDir;
using vettra::testing::TestDataDir;
using vettra::testing::WriteFileBytes;

// No format is passed, so the file name has to tell which reader to use. An EInputError is not
// caught here: it goes up to the test, and ErrorFor relies on that.
TReadResult Read(const std::filesystem::path& path, TReadOptions options = {}) {
  TReadResult result;
  ReadBilingualFile(path, std::nullopt, options, 0, result);
  return result;
}

// What the plug-in would be given for the target.
std::string PluginTarget(const TSegment& s) {
  // The decision needs the whole segment, not just the target: in a PO entry without a format
  // flag, a placeholder is protected only if the source holds it too. PluginSource makes the same
  // decision and takes the other half of it.
  return platform::Utf16ToUtf8(PluginText(s.Target, DecideProtection(s).Target));
}
std::string PluginSource(const TSegment& s) {
  return platform::Utf16ToUtf8(PluginText(s.Source, DecideProtection(s).Source));
}

// The error a reader gives for these bytes in a file of this name.
EInputError ErrorFor(const std::string& name, const std::string& bytes, TReadOptions options = {}) {
  TempDir dir;
  WriteFileBytes(dir.Path() / name, bytes);
  try {
    Read(dir.Path() / name, options);
  } catch (const EInputError& e) {
    // Returned by value, so the error outlives both the handler and the temporary folder, which is
    // removed when the function ends.
    return e;
  }
  // The ASSERT macros need a function that returns void, so the failure is recorded with
  // ADD_FAILURE and an empty error is returned; the caller's own checks then still run.
  ADD_FAILURE() << name << " was read without an error";
  return EInputError("", 0, "");
}

TEST(HostXliff, Version12UnitsInlineElementsAndSkippedUnits) {
  // The two units left out are counted apart, one in Skipped and one in NotTranslated. Neither
  // takes a place in Segments, so the indexes below run over the three units that were read.
  TReadResult r = Read(TestDataDir() / "host/xliff12.xlf");
  ASSERT_EQ(r.Segments.size(), 3u);
  EXPECT_EQ(r.Skipped, 1u);        // no target
  EXPECT_EQ(r.NotTranslated, 1u);  // translate="no", counted as such

  const TSegment& save = r.Segments[0];
  EXPECT_EQ(save.Id, "save");
  EXPECT_EQ(save.Line, 7u);
  // Target.Text keeps the inline elements with their attributes and leaves placeholders bare. The
  // plug-in text drops the attributes and wraps the placeholder: the g element loses its id, and
  // %s moves into a ut section.
  EXPECT_EQ(save.Target.Text, "Натиснете <g id=\"1\">Запис</g>, за да запазите %s грешкка");
  EXPECT_EQ(PluginTarget(save), "Натиснете <g>Запис</g>, за да запазите <ut>%s</ut> грешкка");
  EXPECT_EQ(PluginSource(save), "Click <g>Save</g> to keep <ut>%s</ut>");

  const TSegment& open = r.Segments[1];
  EXPECT_EQ(open.Id, "open");
  EXPECT_EQ(open.Line, 12u);
  EXPECT_EQ(open.Target.Text, "Отворете<x id=\"2\"/> файла {0} и <ph id=\"3\">&lt;b&gt;</ph>");
  // The ph element has an escaped b tag as its content. The plug-in gets an empty ph in its place,
  // so that code is not taken for words, while {0} stays visible but wrapped.
  EXPECT_EQ(PluginTarget(open), "Отворете<x/> файла <ut>{0}</ut> и <ph/>");

  // Protected content is code; the alternative translation is not the target.
  EXPECT_EQ(PluginTarget(r.Segments[2]), "Ползвайте <mrk/> тук");
}

TEST(HostXliff, Version2SegmentsAndGroups) {
  TReadResult r = Read(TestDataDir() / "host/xliff20.xlf");
  ASSERT_EQ(r.Segments.size(), 3u);
  // Id comes from the unit and Part from the segment within it, so a unit with several segments
  // needs both to tell them apart.
  EXPECT_EQ(r.Segments[0].Id, "u1");
  EXPECT_EQ(r.Segments[0].Part, "s1");
  EXPECT_EQ(r.Segments[0].Line, 7u);
  EXPECT_EQ(PluginTarget(r.Segments[0]), "Здравей, <pc>свят</pc>.");
  EXPECT_EQ(r.Segments[1].Part, "s2");
  EXPECT_EQ(PluginTarget(r.Segments[1]), "Запазени <ph/> файла: <ut>%d</ut> грешкка");
  EXPECT_EQ(r.Segments[2].Id, "u2");
  EXPECT_EQ(r.Segments[2].Part, "");  // the unit's only segment
  EXPECT_EQ(PluginTarget(r.Segments[2]), "Име: <ut>{name}</ut> <mrk/>");
}

TEST(HostXliff, Utf16FileWithByteOrderMark) {
  std::u16string text =
      u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<xliff version=\"1.2\">"
      u"<file><body>\n<trans-unit id=\"a\"><source>x</source>"
      u"<target>Здравей</target></trans-unit></body></file></xliff>";
  std::string bytes;
  // Each unit is written low byte first, which makes the file little-endian whatever machine runs
  // the test. The byte order mark U+FEFF becomes FF FE, and the letter U+0417 becomes 17 04.
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  TempDir dir;
  WriteFileBytes(dir.Path() / "u16.xlf", bytes);
  TReadResult r = Read(dir.Path() / "u16.xlf");
  ASSERT_EQ(r.Segments.size(), 1u);
  EXPECT_EQ(r.Segments[0].Target.Text, "Здравей");
  EXPECT_EQ(r.Segments[0].Line, 3u);
}

TEST(HostXliff, DeepNestingIsReadWithoutRecursionTrouble) {
  std::string open, close;
  // With 20000 open elements, code that called itself once for each level could run out of stack.
  // Both the reader and the protection step behind PluginTarget have to get through this depth.
  for (int i = 0; i < 20000; ++i) {
    open += "<g>";
    close += "</g>";
  }
  TempDir dir;
  WriteFileBytes(
      dir.Path() / "deep.xlf",
      "<xliff version=\"1.2\"><file><body><trans-unit id=\"d\"><source>a</source><target>" + open +
          "дума" + close + "</target></trans-unit></body></file></xliff>");
  TReadResult r = Read(dir.Path() / "deep.xlf");
  ASSERT_EQ(r.Segments.size(), 1u);
  // The word is text for the check at any depth, not hidden inside a tag.
  EXPECT_NE(PluginTarget(r.Segments[0]).find("<g>дума</g>"), std::string::npos);
}

// A file read in the encoding its declaration names; in one that cannot be read it is refused.
TEST(HostXml, DeclaredEncodingsAreHonoured) {
  struct Row {
    const char* name;
    const char* fileName;
    std::string bytes;
    const char* target;
  };
  const std::string xliff12 =
      "<xliff version=\"1.2\"><file source-language=\"en\" target-language=\"bg\"><body>\n"
      "<trans-unit id=\"1\"><source>Error</source><target>";
  const std::string tmx =
      "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n<tu><tuv xml:lang=\"en\">"
      "<seg>Cafe</seg></tuv><tuv xml:lang=\"fr\"><seg>";
  // The same word is stored in two single-byte encodings: its seven bytes start with C3 in
  // windows-1251 and with E7 in KOI8-R. A reader that ignored the declaration, or used one fixed
  // table, would fail at least one row. The rows also vary the quotes and the space before the
  // closing mark.
  const Row rows[] = {
      {"xliff windows-1251", "a.xlf",
       "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n" + xliff12 +
           "\xc3\xf0\xe5\xf8\xea\xea\xe0</target></trans-unit></body></file></xliff>",
       "Грешкка"},
      {"tmx ISO-8859-1 in single quotes", "a.tmx",
       "<?xml version='1.0' encoding='ISO-8859-1'?>\n" + tmx +
           "Caf\xe9</seg></tuv></tu></body></tmx>",
       "Café"},
      {"tmx KOI8-R", "a.tmx",
       "<?xml version=\"1.0\" encoding=\"KOI8-R\" ?>\n" + tmx +
           "\xe7\xd2\xc5\xdb\xcb\xcb\xc1</seg></tuv></tu></body></tmx>",
       "Грешкка"},
      {"utf-8 declared", "a.xlf",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + xliff12 +
           "Грешкка</target></trans-unit></body></file></xliff>",
       "Грешкка"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempDir dir;
    WriteFileBytes(dir.Path() / row.fileName, row.bytes);
    // The options give the source language first, then the target. The TMX rows need fr to match
    // their second tuv; the XLIFF rows name bg in the file and must yield their segment all the
    // same.
    TReadResult r = Read(dir.Path() / row.fileName, {"en", "fr"});
    // A failed ASSERT ends the whole test, not just this row. It has to come before the index
    // below, which would otherwise read past the end of an empty result.
    ASSERT_EQ(r.Segments.size(), 1u);
    EXPECT_EQ(r.Segments[0].Target.Text, row.target);
    EXPECT_EQ(r.Segments[0].Line, 3u);
  }
}

TEST(HostPo, EntriesPluralFormsFlagsAndLines) {
  TReadResult r = Read(TestDataDir() / "host/entries.po");
  // Header, the untranslated entry and the obsolete one are not segments.
  ASSERT_EQ(r.Segments.size(), 6u);
  // Only one of those three is counted as skipped, so the number is not simply the count of
  // entries left out.
  EXPECT_EQ(r.Skipped, 1u);

  const TSegment& flagged = r.Segments[0];
  EXPECT_TRUE(flagged.FormatFlagged);
  EXPECT_EQ(SegmentId(flagged), "Cannot open %s");
  EXPECT_EQ(flagged.Line, 8u);
  EXPECT_EQ(PluginTarget(flagged), "Не може да се отвори <ut>%s</ut>: грешкка");

  const TSegment& unflagged = r.Segments[1];  // flags lost: shared placeholders still protected
  EXPECT_FALSE(unflagged.FormatFlagged);
  EXPECT_EQ(unflagged.Line, 11u);
  EXPECT_EQ(unflagged.Target.Text, "Копирани %d от %s, грешкка");
  EXPECT_EQ(PluginTarget(unflagged), "Копирани <ut>%d</ut> от <ut>%s</ut>, грешкка");

  // Not flagged and "%s" not in the source: left as text.
  EXPECT_EQ(PluginTarget(r.Segments[2]), "100% готово, %s");

  const TSegment& one = r.Segments[3];
  const TSegment& many = r.Segments[4];
  // A plural entry gives one segment for each form, with the form's own msgstr line. Form 0 is
  // paired with msgid and form 1 with msgid_plural, which is why "%d" is protected in the second:
  // its source holds it as well.
  EXPECT_EQ(one.Part, "msgstr[0]");
  EXPECT_EQ(one.Line, 20u);
  EXPECT_EQ(one.Source.Text, "One file");
  EXPECT_EQ(many.Part, "msgstr[1]");
  EXPECT_EQ(many.Line, 21u);
  EXPECT_EQ(many.Source.Text, "%d files");
  EXPECT_EQ(PluginTarget(many), "<ut>%d</ut> файла грешкка");

  // The id of a plural form is the singular msgid, also for form 1, so Part is needed to tell the
  // forms apart. An entry with a context puts that first, joined with " | ".
  EXPECT_EQ(SegmentId(many), "One file");
  EXPECT_EQ(SegmentId(r.Segments[5]), "menu | Quit");
  EXPECT_EQ(r.Segments[5].Line, 25u);
}

// Every form of every plural entry, in order, whatever their number; an empty form is skipped
// and its neighbours keep their own texts and form numbers.
TEST(HostPo, EveryPluralFormOfManyIsReadOnce) {
  TempDir dir;
  std::string po = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n";
  // The sizes run from a single form up to 1000, with 64 and 65 next to each other. All entries go
  // into one file, so a form lost or read twice in one entry shifts what the later ones are
  // compared with.
  const size_t counts[] = {1, 2, 3, 7, 64, 65, 1000};
  for (size_t count : counts) {
    po += "\nmsgid \"one " + std::to_string(count) + "\"\nmsgid_plural \"many\"\n";
    // Forms 3, 8, 13 and so on are left empty. An entry with 7 forms thus gives six segments, for
    // forms 0, 1, 2, 4, 5 and 6, and one skipped form.
    for (size_t i = 0; i < count; ++i)
      po += "msgstr[" + std::to_string(i) + "] \"" +
            (i % 5 == 3 ? "" : "форма " + std::to_string(i)) + "\"\n";
  }
  WriteFileBytes(dir.Path() / "plural.po", po);
  TReadResult r = Read(dir.Path() / "plural.po");
  // Counts only the forms that were read, so it runs behind the form number after the first empty
  // one: in the entry with 7 forms, form 4 is that entry's fourth segment.
  size_t next = 0;
  uint32_t skipped = 0;
  for (size_t count : counts) {
    for (size_t i = 0; i < count; ++i) {
      if (i % 5 == 3) {
        ++skipped;
        continue;
      }
      // Guards the index below: if the reader lost a form, the test stops here instead of reading
      // past the end.
      ASSERT_LT(next, r.Segments.size());
      const TSegment& s = r.Segments[next++];
      EXPECT_EQ(s.Id, "one " + std::to_string(count));
      EXPECT_EQ(s.Part, "msgstr[" + std::to_string(i) + "]");
      EXPECT_EQ(s.Target.Text, "форма " + std::to_string(i));
      EXPECT_EQ(s.Source.Text, i == 0 ? "one " + std::to_string(count) : "many");
    }
  }
  // The loop notices missing segments but not surplus ones. For these sizes 915 of the 1142 forms
  // must have been read and 227 skipped.
  EXPECT_EQ(next, r.Segments.size());
  EXPECT_EQ(r.Skipped, skipped);
}

TEST(HostPo, FormatFlagsApplyToEveryFormOfTheirEntryOnly) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "flags.po",
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "#, fuzzy, python-format\nmsgid \"%(n)s file\"\nmsgid_plural \"%(n)s files\"\n"
                 "msgstr[0] \"%(n)s файл\"\nmsgstr[1] \"%(n)s файла\"\n\n"
                 "#, no-c-format\nmsgid \"100%\"\nmsgstr \"100%\"\n\n"
                 "msgid \"plain\"\nmsgstr \"просто\"\n\n"
                 "#, qt-format\n#~ msgid \"old\"\n#~ msgstr \"старо\"\n\n"
                 "msgid \"after an obsolete entry\"\nmsgstr \"след\"\n");
  TReadResult r = Read(dir.Path() / "flags.po");
  ASSERT_EQ(r.Segments.size(), 5u);
  // The first two are the forms of the python-format entry, which is read although it is marked
  // fuzzy. The no-c-format entry and the plain one stay unflagged, and the last shows that the
  // flag of an obsolete entry does not pass to the entry after it.
  const bool expected[] = {true, true, false, false, false};
  for (size_t i = 0; i < r.Segments.size(); ++i)
    EXPECT_EQ(r.Segments[i].FormatFlagged, expected[i]) << r.Segments[i].Target.Text;
}

TEST(HostPo, CharsetOfTheHeaderIsConverted) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "cp1251.po",
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=CP1251\\n\"\n\n"
                 "msgid \"yes\"\nmsgstr \"\xE4\xE0\"\n");
  TReadResult r = Read(dir.Path() / "cp1251.po");
  ASSERT_EQ(r.Segments.size(), 1u);
  // The two bytes E4 E0 are no valid UTF-8, so this text can only come out if the header's charset
  // was used.
  EXPECT_EQ(r.Segments[0].Target.Text, "да");

  // In Big5 the second byte of a character may be a backslash: such a file must be read
  // character by character, not byte by byte as UTF-8 files are.
  WriteFileBytes(dir.Path() / "big5.po",
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=BIG5\\n\"\n\n"
                 "msgid \"allow\"\nmsgstr \"\xB3\x5C\"\n");
  // The second byte, 5C, is the code of a backslash. Read byte by byte it would escape the closing
  // quote, and the string would run on past its end.
  r = Read(dir.Path() / "big5.po");
  ASSERT_EQ(r.Segments.size(), 1u);
  EXPECT_EQ(r.Segments[0].Target.Text, "許");
  // An environment variable belongs to the whole process, so one left set would change how later
  // files are read.
  EXPECT_EQ(std::getenv("OLD_PO_FILE_INPUT"), nullptr);  // the byte-wise switch is not left on
}

TEST(HostTmx, LanguagesFromHeaderAndOptions) {
  TReadResult r = Read(TestDataDir() / "host/memory.tmx");
  ASSERT_EQ(r.Segments.size(), 2u);
  EXPECT_EQ(r.Skipped, 1u);
  EXPECT_EQ(r.Segments[0].Id, "t1");
  EXPECT_EQ(r.Segments[0].Line, 7u);
  EXPECT_EQ(PluginTarget(r.Segments[0]), "Натиснете <bpt/>ОК<ept/> за <ut>%s</ut> грешкка");
  EXPECT_EQ(PluginTarget(r.Segments[1]), "<hi>Важно</hi> съобщение");

  // Turned around: English checked against Bulgarian.
  TReadOptions reversed;
  reversed.SourceLang = "bg";
  reversed.TargetLang = "en";
  TReadResult back = Read(TestDataDir() / "host/memory.tmx", reversed);
  // The direction decides which units count: read towards Bulgarian the file gives two segments
  // and one skipped unit, and towards English it gives three segments.
  ASSERT_EQ(back.Segments.size(), 3u);
  EXPECT_EQ(back.Segments[1].Target.Text, "Only English");
}

// A target language that no unit holds is an error naming the languages the file has.
// gettext keeps only the first of several definitions of a message: both are read, with a
// warning naming both lines; lines and contexts stay the file's own.
TEST(HostPo, DuplicateDefinitionsAreAllRead) {
  TempDir dir;
  const std::filesystem::path file = dir.Path() / "dup.po";
  WriteFileBytes(file,
                 "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                 "msgid \"a\"\nmsgstr \"едно\"\n\n"
                 "msgctxt \"c\"\nmsgid \"b\"\nmsgstr \"две\"\n\n"
                 "msgid \"a\"\nmsgstr \"три\"\n\n"
                 "msgctxt \"c\"\nmsgid \"b\"\nmsgstr \"\"\n\"четири\"\n");
  TReadResult r = Read(file);
  ASSERT_EQ(r.Segments.size(), 4u);
  const std::string targets[] = {"едно", "две", "три", "четири"};
  const uint32_t lines[] = {5, 9, 12, 16};
  const char* ids[] = {"a", "c | b", "a", "c | b"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.Segments[i].Target.Text, targets[i]) << i;
    EXPECT_EQ(r.Segments[i].Line, lines[i]) << i;
    EXPECT_EQ(SegmentId(r.Segments[i]), ids[i]) << i;
  }
  ASSERT_EQ(r.Warnings.size(), 2u);
  // A warning names the msgid lines, not the msgstr lines used for segments: 11 and 4 here, where
  // the segments have 12 and 5.
  EXPECT_EQ(r.Warnings[0], file.string() +
                               ":11: duplicate message definition, first defined at line 4; both "
                               "are checked");
  EXPECT_EQ(r.Warnings[1], file.string() +
                               ":15: duplicate message definition, first defined at line 8; both "
                               "are checked");
}

TEST(HostTmx, ATargetLanguageNoUnitHoldsIsAnError) {
  TReadOptions options;
  options.TargetLang = "bg-BG";
  const std::string tmx =
      "<tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv>"
      "<tuv xml:lang=\"de-DE\"><seg>b</seg></tuv></tu><tu><tuv xml:lang=\"EN\"><seg>c</seg>"
      "</tuv><tuv xml:lang=\"fr\"><seg>d</seg></tuv></tu></body></tmx>";
  // The list holds each language once, in order of first appearance and in its first spelling: the
  // second unit's EN adds nothing to en. The source language is listed too.
  EXPECT_EQ(ErrorFor("a.tmx", tmx, options).What,
            "no unit in the target language bg-BG; the file holds en, de-DE, fr");
}

struct TLanguageCase {
  const char* Name;
  std::vector<std::string> Languages;  // of the second tuv of each unit; the first is "en"
  size_t Segments;                     // read, when no error is expected
  std::string Error;                   // the message, when one is expected
};

TEST(HostTmx, TheTargetLanguageIsTheOneOtherLanguage) {
  std::vector<std::string> many;
  for (int i = 0; i < 25; ++i) many.push_back("x-l" + std::to_string(i));
  // The first target language found sets the scope. After bg, both bg-BG and BG_bg belong to it,
  // whatever their case or separator; after bg-BG, a plain bg is a second language and makes the
  // choice ambiguous. In the same way en-GB counts as the source language en, so it leaves no
  // target. Of 25 languages the message lists ten and counts the other 15.
  const TLanguageCase cases[] = {
      {"one", {"bg", "bg"}, 2, ""},
      {"regions_belong_to_their_language", {"bg", "bg-BG", "BG_bg"}, 3, ""},
      {"a_region_first_is_a_language_of_its_own",
       {"bg-BG", "bg"},
       0,
       "several target languages (bg-BG, bg): give --target-lang"},
      {"none", {"en-GB"}, 0, "no language besides the source language en"},
      {"the_list_is_capped", many, 0,
       "several target languages (x-l0, x-l1, x-l2, x-l3, x-l4, x-l5, x-l6, x-l7, x-l8, x-l9 and "
       "15 more): give --target-lang"},
  };
  for (const auto& c : cases) {
    std::string tmx = "<tmx><header srclang=\"en\"/><body>";
    for (const std::string& lang : c.Languages) {
      tmx += "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"" + lang +
             "\"><seg>б</seg></tuv></tu>";
    }
    tmx += "</body></tmx>";
    // An empty Error marks a case that must be read, and only then does Segments mean anything.
    if (c.Error.empty()) {
      TempDir dir;
      WriteFileBytes(dir.Path() / "a.tmx", tmx);
      EXPECT_EQ(Read(dir.Path() / "a.tmx").Segments.size(), c.Segments) << c.Name;
    } else {
      EXPECT_EQ(ErrorFor("a.tmx", tmx).What, c.Error) << c.Name;
    }
  }
}

TEST(HostTsv, LinesTabsAndEncodings) {
  TReadResult r = Read(TestDataDir() / "host/pairs.tsv");
  ASSERT_EQ(r.Segments.size(), 2u);
  EXPECT_EQ(r.Skipped, 1u);
  EXPECT_EQ(r.Segments[0].Id, "1");
  EXPECT_EQ(PluginTarget(r.Segments[0]), "Отворете файла <ut>%s</ut>");
  EXPECT_EQ(r.Segments[1].Line, 4u);
  EXPECT_EQ(PluginTarget(r.Segments[1]), "Грешкка <ut>{0}</ut> тук");

  TempDir dir;
  // The byte order mark must not end up in the first source, nor the CR in a target, and whatever
  // follows a second tab is left out: "extra" is not part of the target.
  WriteFileBytes(dir.Path() / "crlf.tsv", "\xEF\xBB\xBFone\tедно\r\ntwo\tдве\textra\r\n");
  TReadResult crlf = Read(dir.Path() / "crlf.tsv");
  ASSERT_EQ(crlf.Segments.size(), 2u);
  EXPECT_EQ(crlf.Segments[0].Source.Text, "one");
  EXPECT_EQ(crlf.Segments[0].Target.Text, "едно");
  EXPECT_EQ(crlf.Segments[1].Target.Text, "две");

  // Every line end there is: LF, CR LF and a lone CR, each one line.
  struct Row {
    const char* name;
    const char* bytes;
  };
  // The mixed row would give four lines if CR LF counted as two. The last row ends without a line
  // break, and its final line must still be read.
  for (const Row& row :
       {Row{"cr", "a\tедно\rb\tдве\rc\tтри\r"}, Row{"mixed", "a\tедно\r\nb\tдве\rc\tтри\n"},
        Row{"cr without the last", "a\tедно\rb\tдве\rc\tтри"}}) {
    SCOPED_TRACE(row.name);
    WriteFileBytes(dir.Path() / "ends.tsv", row.bytes);
    TReadResult r = Read(dir.Path() / "ends.tsv");
    ASSERT_EQ(r.Segments.size(), 3u);
    const char* targets[] = {"едно", "две", "три"};
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(r.Segments[i].Target.Text, targets[i]);
      EXPECT_EQ(r.Segments[i].Line, i + 1);
    }
  }
}

const std::string kPoHeader =
    "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

struct TBadCase {
  const char* Name;
  const char* FileName;
  // A std::string, because some cases hold NUL bytes. Their literals carry the s suffix, which
  // keeps the full length; without it the text would end at the first NUL.
  std::string Bytes;
  uint32_t Line;           // 0: no line known
  const char* WhatPrefix;  // the start of the message
};

TEST(HostReaders, BadFilesNameTheFileAndLine) {
  // Two of the NUL cases write no plain zero: octal 400 and hexadecimal 100 are both 256, whose
  // low byte is 0, so they would become NUL once stored in a byte. In po_binary the literal is
  // split after \x7f because E is a hexadecimal digit and would be taken into the escape.
  const TBadCase cases[] = {
      {"xml_mismatched_tag", "a.xlf", "<xliff version=\"1.2\">\n<file>\n<body></file>\n</xliff>", 3,
       "malformed XML"},
      {"xml_not_xliff", "a.xlf", "<?xml version=\"1.0\"?>\n<html/>", 2, "not an XLIFF file"},
      {"xml_binary", "a.xlf", "\x00\x01\xFF\xFE\x80garbage"s, 1, "malformed XML"},
      {"tmx_unclosed", "a.tmx", "<tmx>\n<body>\n<tu>", 3, "malformed XML"},
      {"tmx_no_source_lang", "a.tmx", "<tmx><header/><body/></tmx>", 0, "the header names no"},
      // gettext notices the open string when it has read the line break, and names the next line.
      {"po_unterminated_string", "a.po", "msgid \"a\"\nmsgstr \"b\"\n\nmsgid \"c\nmsgstr \"d\"\n",
       5, "end-of-line within string"},
      {"po_binary", "a.po",
       "\x7f"
       "ELF\x02\x01\x01\x00\x00garbage\x00\xff"s,
       1, ""},
      {"po_invalid_utf8", "a.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\nmsgid \"a\"\nmsgstr "
       "\"\xff\xfe\"\n",
       5, "invalid multibyte sequence"},
      {"po_unknown_charset", "a.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=NO-SUCH-SET\\n\"\n\nmsgid \"a\"\n"
       "msgstr \"b\"\n",
       0, "unknown character set NO-SUCH-SET"},
      // A NUL would end the text there and hide the rest from the check.
      {"xml_nul_reference", "a.xlf",
       "<xliff version=\"1.2\"><file><body>\n<trans-unit id=\"1\"><source>a</source>\n"
       "<target>добре&#0; грешкка</target></trans-unit></body></file></xliff>",
       3, "malformed XML: a character reference to U+0000"},
      {"tmx_nul_hex_reference", "a.tmx",
       "<tmx>\n<header srclang=\"en\"/>\n<body a=\"&#x000;\"/></tmx>", 3,
       "malformed XML: a character reference to U+0000"},
      {"po_raw_nul", "a.po", kPoHeader + "msgid \"a\"\nmsgstr \"добре\0 грешкка\"\n"s, 5,
       "not text: a NUL byte"},
      {"po_octal_nul", "a.po", kPoHeader + "msgid \"a\"\nmsgstr \"добре\\0 грешкка\"\n", 5,
       "a string holds a NUL character"},
      {"po_octal_nul_low_byte", "a.po", kPoHeader + "msgid \"a\\400\"\nmsgstr \"b\"\n", 4,
       "a string holds a NUL character"},
      {"po_hex_nul", "a.po", kPoHeader + "msgid \"a\"\nmsgstr \"\"\n\"x\\x100 y\"\n", 6,
       "a string holds a NUL character"},
      // After an escaped backslash the next backslash starts an escape of its own.
      {"po_octal_nul_after_escaped_backslash", "a.po",
       kPoHeader + "msgid \"a\"\nmsgstr \"b\\\\\\0\"\n", 5, "a string holds a NUL character"},
      // Text decoded with the wrong table would be checked as garbage, or not at all.
      {"xml_unknown_encoding", "a.xlf",
       "<?xml version=\"1.0\" encoding=\"x-no-such\"?>\n<xliff version=\"1.2\"/>", 1,
       "the declared encoding x-no-such is not known"},
      {"xml_utf16_declared_over_8bit_bytes", "a.xlf",
       "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<xliff version=\"1.2\"/>", 1,
       "declares the encoding UTF-16, which its bytes are not in"},
      {"xml_bytes_not_in_their_encoding", "a.xlf",
       "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<xliff version=\"1.2\">\n"
       "<x>\x81\x20</x></xliff>",
       3, "not text in the declared encoding Shift_JIS"},
      {"po_utf16_charset", "a.po",
       "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-16\\n\"\n\nmsgid "
       "\"a\"\nmsgstr \"b\"\n",
       3, "the character set UTF-16 cannot be read"},
      {"po_utf7_charset", "a.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-7\\n\"\n", 2,
       "the character set UTF-7 cannot be read"},
      {"po_utf32le_charset", "a.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=utf-32le\\n\"\n", 2,
       "the character set utf-32le cannot be read"},
      {"po_bytes_not_in_the_charset", "a.po",
       "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=Shift_JIS\\n\"\n\nmsgid "
       "\"a\"\nmsgstr \"\x81\x20\"\n",
       5, "not text in the character set Shift_JIS"},
      {"tsv_missing_target", "a.tsv", "one\tедно\ntwo\n", 2, "no tab between source and target"},
      {"tsv_nul_byte", "a.tsv", "one\tедно\nt\0o\tx\n"s, 2, "not text"},
      {"tsv_not_utf8", "a.tsv", "one\t\xE4\xE0\n", 1, "not UTF-8 text"},
      {"empty", "a.po", "", 0, "the file is empty"},
      {"only_whitespace", "a.xlf", " \n\n", 0, "the file is empty"},
      {"unknown_extension", "a.doc", "text", 0, "unknown file type"},
  };
  for (const auto& c : cases) {
    EInputError e = ErrorFor(c.FileName, c.Bytes);
    EXPECT_EQ(e.Line, c.Line) << c.Name << ": " << e.what();
    // A search that may only match at position 0 tests for a prefix. The empty prefix of po_binary
    // fits any message, so that case checks only the line and the form of the message.
    EXPECT_EQ(e.What.rfind(c.WhatPrefix, 0), 0u) << c.Name << ": " << e.what();
    // What holds the bare reason, while what() also names the file. The whole message must fit on
    // one line, even when the input that caused it has line breaks.
    EXPECT_NE(std::string(e.what()).find(c.FileName), std::string::npos) << c.Name;
    EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.Name;
  }
}

// A file that cannot be read is named as the user gave it, with the reason; none is read as if
// it were empty.
TEST(HostReaders, FilesThatCannotBeReadNameTheReason) {
  TempDir dir;
  fs::create_directory(dir.Path() / "folder.po");
  WriteFileBytes(dir.Path() / "empty.tsv", "");
  fs::path unreadable = dir.Path() / "unreadable.tsv";
  // Permission bits do not stop root from reading, so a root run needs a file that refuses to be
  // opened for reading by other means.
  if (::geteuid() != 0) {
    WriteFileBytes(unreadable, "a\tб\n");
    fs::permissions(unreadable, fs::perms::none);
  } else {
    fs::create_symlink("/proc/sys/vm/compact_memory", unreadable);  // write-only even for root
  }
  // Opens, then fails at the first read: the start of the address space is never mapped.
  fs::create_symlink("/proc/self/mem", dir.Path() / "failing.tsv");
  struct Row {
    const char* name;
    fs::path path;
    const char* what;
  };
  const Row rows[] = {
      {"folder", dir.Path() / "folder.po", "is a folder"},
      {"missing", dir.Path() / "absent.xlf", "cannot open: No such file or directory"},
      {"no read permission", unreadable, "cannot open: Permission denied"},
      {"read fails after the open", dir.Path() / "failing.tsv", "cannot read: Input/output error"},
      {"empty", dir.Path() / "empty.tsv", "the file is empty"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Some systems let the file be opened all the same. The row is then skipped with a note, since
    // the error it expects cannot occur there.
    if (row.path == unreadable && std::ifstream(unreadable).is_open()) {
      std::cout << "skipped: " << row.name << " (no unreadable file here)\n";
      continue;
    }
    // Each file is read twice: with no display name, when the error must carry the path itself,
    // and with "given.tsv", when it must carry that name instead.
    for (const std::string& shown : {std::string(), std::string("given.tsv")}) {
      TReadResult result;
      try {
        ReadBilingualFile(row.path, std::nullopt, {}, 0, result, shown);
        ADD_FAILURE() << "read without an error";
      } catch (const EInputError& e) {
        EXPECT_EQ(e.File, shown.empty() ? row.path.string() : shown);
        EXPECT_EQ(e.Line, 0u);
        EXPECT_EQ(e.What, row.what);
      }
    }
  }
}

// A pipe (a named one, or one the shell made for `<(...)`) is read to its end.
TEST(HostReaders, APipeIsReadToItsEnd) {
  TempDir dir;
  const fs::path fifo = dir.Path() / "pairs.tsv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string sent;
  for (int i = 0; i < 20000; ++i) sent += "line " + std::to_string(i) + "\tред\n";
  // Opening a pipe waits for the other end, and the roughly 349000 bytes are more than a Linux
  // pipe holds by default. Writing has to go on in a second thread while this one reads.
  std::thread writer([&] { WriteFileBytes(fifo, sent); });
  TReadResult result = Read(fifo);
  // Joined before the first ASSERT, because a failed one returns at once, and destroying a thread
  // that is still joinable ends the program.
  writer.join();
  ASSERT_EQ(result.Segments.size(), 20000u);
  EXPECT_EQ(result.Segments[19999].Source.Text, "line 19999");
  EXPECT_EQ(result.Segments[19999].Line, 20000u);
}

// What only looks like a NUL is text: a reference in a CDATA section or a comment, an escaped
// backslash before a 0, an escape of another character.
TEST(HostReaders, NulLookalikesAreText) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "a.xlf",
                 "<xliff version=\"1.2\"><file><body><trans-unit id=\"1\"><source>a</source>"
                 "<target>до<![CDATA[&#0;]]><!-- &#x0; -->бре&#65;&#x30;</target></trans-unit>"
                 "</body></file></xliff>");
  TReadResult xliff = Read(dir.Path() / "a.xlf");
  ASSERT_EQ(xliff.Segments.size(), 1u);
  // The CDATA section keeps its five characters as they are, the comment vanishes without
  // splitting the word, and the references 65 and hexadecimal 30 become A and 0.
  EXPECT_EQ(xliff.Segments[0].Target.Text, "до&#0;бреA0");

  WriteFileBytes(
      dir.Path() / "a.po",
      kPoHeader + "# \\0 in a comment\nmsgid \"a\"\nmsgstr \"\\\\0 \\\"\\\\x00\\\" \\101\\x41\"\n");
  TReadResult po = Read(dir.Path() / "a.po");
  ASSERT_EQ(po.Segments.size(), 1u);
  // Each escaped backslash becomes one backslash, and the 0 or x00 after it stays plain text.
  // Octal 101 and hexadecimal 41 are both 65, hence the two letters A.
  EXPECT_EQ(po.Segments[0].Target.Text, "\\0 \"\\x00\" AA");
}

TEST(HostReaders, FormatByExtensionOrName) {
  // Upper and lower case are treated alike in extensions and in names. What is not recognised
  // gives nullopt, not a default format.
  EXPECT_EQ(FormatFromPath("a.xlf"), TInputFormat::Xliff);
  EXPECT_EQ(FormatFromPath("a.XLIFF"), TInputFormat::Xliff);
  EXPECT_EQ(FormatFromPath("a.pot"), TInputFormat::Po);
  EXPECT_EQ(FormatFromPath("a.tmx"), TInputFormat::Tmx);
  EXPECT_EQ(FormatFromPath("a.tsv"), TInputFormat::Tsv);
  EXPECT_EQ(FormatFromPath("noext"), std::nullopt);
  EXPECT_EQ(FormatFromName("PO"), TInputFormat::Po);
  EXPECT_EQ(FormatFromName("docx"), std::nullopt);

  // --format-in wins over the extension.
  TempDir dir;
  WriteFileBytes(dir.Path() / "pairs.txt.bak", "a\tб\n");
  TReadResult r;
  // The last extension is .bak, so it is the format passed here that selects the TSV reader.
  ReadBilingualFile(dir.Path() / "pairs.txt.bak", TInputFormat::Tsv, {}, 0, r);
  EXPECT_EQ(r.Segments.size(), 1u);
}

}  // namespace
}  // namespace vettra::host
