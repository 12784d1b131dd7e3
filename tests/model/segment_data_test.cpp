/*
 * Checks how a segment gets its id and texts, either directly or from a host record with UTF-16
 * and ANSI fields, and how a text of file and segment lines is parsed back into places. The record
 * test steers the ANSI conversion through an environment variable and resets the code page around
 * its cases. The place test feeds the writer's own lines to the parser, with damaged and foreign
 * lines in between.
 */
#include "model/segment_data.h"

#include <gtest/gtest.h>

#include "model/segment_places.h"
#include "platform/codepage.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

TEST(SegmentData, KeepsWhatItIsGiven) {
  int host = 0;
  TSegmentData segment(&host, u"Source", u"Цел");
  EXPECT_EQ(segment.Id(), &host);
  EXPECT_EQ(segment.Source(), u"Source");
  EXPECT_EQ(segment.Target(), u"Цел");
}

// A null pointer means that the record lacks this form of the text, which is not the same as an
// empty string. Source and target are chosen independently.
struct RecordCase {
  const char* name;
  const char* source;
  const char* target;
  const char16_t* wsource;
  const char16_t* wtarget;
  std::u16string expectedSource;
  std::u16string expectedTarget;
};

// The ANSI texts are windows-1251 here, so a conversion that skipped the code page would show.
TEST(SegmentData, FromHostRecordPrefersUtf16Texts) {
  testing::ScopedEnv codePage("VETTRA_ANSI_CODEPAGE", "1251");
  // The reset has to follow the change of the variable, or a code page determined earlier could
  // still be in use.
  platform::ResetAnsiCodePage();
  const RecordCase cases[] = {
      {"UTF-16 only", nullptr, nullptr, u"Open", u"Отвори", u"Open", u"Отвори"},
      {"UTF-16 wins over ANSI", "ansi", "\xE0\xED\xF1\xE8", u"wide", u"широк", u"wide", u"широк"},
      {"empty UTF-16 still wins", "ansi", "\xE0", u"", u"", u"", u""},
      {"ANSI converted", "File", "\xD4\xE0\xE9\xEB", nullptr, nullptr, u"File", u"Файл"},
      {"mixed per field", "\xD1\xEE\xF4\xE8\xFF", nullptr, nullptr, u"Sofia", u"София", u"Sofia"},
      {"nothing at all", nullptr, nullptr, nullptr, nullptr, u"", u""},
  };
  int ids[std::size(cases)];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    TQASegmentInfo info{c.source, c.target, c.wsource, c.wtarget, &ids[i]};
    TSegmentData segment(info);
    EXPECT_EQ(segment.Id(), &ids[i]);
    EXPECT_EQ(segment.Source(), c.expectedSource);
    EXPECT_EQ(segment.Target(), c.expectedTarget);
  }
  platform::ResetAnsiCodePage();
}

}  // namespace
}  // namespace vettra

namespace vettra {
namespace {

// What the host writes is what the plug-in reads, whatever the names and ids hold.
TEST(SegmentPlaces, ReadWhatTheWriterWrote) {
  // The tab and backslash here and the line break in an id below would split a line wrongly unless
  // the writer escapes them and the parser undoes it.
  const std::string name = "папка/a\tb\\c.po";
  std::string text = TSegmentPlaces::FileLine("one.tsv") + TSegmentPlaces::FileLine(name);
  // The first argument is the position of a file line: 0 is "one.tsv", 1 is the Cyrillic name, and
  // 7 has no file line, so that place keeps its line number but gets an empty file.
  text += TSegmentPlaces::SegmentLine(0, 3, "3");
  text += TSegmentPlaces::SegmentLine(1, 12, "msg\nid [1]");
  text += "S\tbroken\n";  // still a segment: the one after keeps its own place
  text += "a line of another kind\n";
  text += TSegmentPlaces::SegmentLine(7, 9, "");  // a file never named
  const TSegmentPlaces places = TSegmentPlaces::Parse(text);
  ASSERT_EQ(places.Count(), 4u);
  EXPECT_EQ(places.At(0)->File, u"one.tsv");
  EXPECT_EQ(places.At(0)->Line, 3u);
  EXPECT_EQ(places.At(0)->Entry, u"3");
  EXPECT_EQ(std::u16string(places.At(1)->File), platform::Utf8ToUtf16(name));
  EXPECT_EQ(places.At(1)->Line, 12u);
  EXPECT_EQ(places.At(1)->Entry, u"msg\nid [1]");
  EXPECT_EQ(places.At(2)->File, u"");
  EXPECT_EQ(places.At(2)->Line, 0u);
  EXPECT_EQ(places.At(3)->File, u"");
  EXPECT_EQ(places.At(3)->Line, 9u);
  // A position past the end gives null instead of raising.
  EXPECT_EQ(places.At(4), nullptr);
}

}  // namespace
}  // namespace vettra
