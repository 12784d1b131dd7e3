#include "model/segment_data.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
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
