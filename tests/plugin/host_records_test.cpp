/*
 * Checks how a segment record gives its texts as UTF-16 and as ANSI. Each accessor takes its own
 * form when the record has it and otherwise converts from the other one. The fixture fixes the
 * code page at 1251 so that the expected bytes do not depend on the machine.
 */
#include "plugin/host_records.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

class HostRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetAnsiCodePage(); }
  void TearDown() override { platform::ResetAnsiCodePage(); }
  // As a member this is set before SetUp and restored after TearDown, so both resets run with 1251
  // in the environment.
  testing::ScopedEnv codePage{"VETTRA_ANSI_CODEPAGE", "1251"};
};

TEST_F(HostRecordsTest, AnsiOnlyGivesTheSameTextsAsUtf16) {
  const TQASegmentInfo ansi{"\xD1\xEE\xF4\xE8\xFF", "\xE3\xF0\xE0\xE4", nullptr, nullptr, nullptr};
  const TQASegmentInfo wide{nullptr, nullptr, u"София", u"град", nullptr};
  EXPECT_EQ(ansi.SourceAsString(), wide.SourceAsString());
  EXPECT_EQ(ansi.TargetAsString(), u"град");
  EXPECT_EQ(wide.SourceAsAnsiString(), "\xD1\xEE\xF4\xE8\xFF");
  EXPECT_EQ(wide.TargetAsAnsiString(), "\xE3\xF0\xE0\xE4");
}

TEST_F(HostRecordsTest, EachAccessorPrefersItsOwnForm) {
  const TQASegmentInfo both{"ansi source", "ansi target", u"wide source", u"wide target", nullptr};
  EXPECT_EQ(both.SourceAsString(), u"wide source");
  EXPECT_EQ(both.TargetAsString(), u"wide target");
  EXPECT_EQ(both.SourceAsAnsiString(), "ansi source");
  EXPECT_EQ(both.TargetAsAnsiString(), "ansi target");
}

TEST_F(HostRecordsTest, NullTextsAreEmpty) {
  const TQASegmentInfo none{};
  EXPECT_EQ(none.SourceAsString(), u"");
  EXPECT_EQ(none.TargetAsString(), u"");
  EXPECT_EQ(none.SourceAsAnsiString(), "");
  EXPECT_EQ(none.TargetAsAnsiString(), "");
}

TEST_F(HostRecordsTest, CharacterOutsideTheCodePageBecomesQuestionMark) {
  // Code page 1251 has no "ï", which therefore becomes a question mark, but it does have the euro
  // sign, at 0x88.
  const TQASegmentInfo wide{nullptr, nullptr, nullptr, u"naïve €", nullptr};
  EXPECT_EQ(wide.TargetAsAnsiString(), "na?ve \x88");
}

}  // namespace
}  // namespace vettra
