/*
 * Tests the plug-in's exported functions together with the declaration object they answer from.
 * One declaration is made for the whole process and stays the global one, so the exports reach its
 * single function, whose callbacks note their calls in a shared list. The fixture empties that
 * list before each test. The rest of the declaration's state, such as the config file, the ANSI
 * flag and the enumeration position, carries over from one test to the next.
 */
#include "plugin/declare_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/message_boxes.h"
#include "plugin/exports.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

// One declaration for the whole program, as in the library; it records which callback ran.
struct RecordingDeclaration {
  std::vector<std::string> calls;
  void* lastParams = nullptr;
  TQASegmentInfo lastSegment{};
  int result = 0;
  TDeclareInfo* declaration;

  // The callbacks capture this, so the object has to keep its address for as long as the
  // declaration can call them.
  RecordingDeclaration() {
    declaration = new TDeclareInfo(u"Spellcheck", u"Spell checker", u"Spelling, spell check");
    declaration->AddFunction(
        "Bulgarian",
        [this](void* params) {
          calls.push_back("begin");
          lastParams = params;
        },
        [this] { calls.push_back("end"); },
        [this](const TQASegmentInfo& info) -> void* {
          calls.push_back("segment");
          lastSegment = info;
          return &result;
        },
        [this]() -> void* {
          calls.push_back("first");
          return &result;
        },
        [this]() -> void* {
          // The call is noted before the throw, so this callback leaves its mark in the list even
          // though it fails.
          calls.push_back("next");
          throw std::runtime_error("boom");
        });
  }
};

// Makes the recorder on first use and never deletes it, so the global declaration stays valid
// until the process ends. It has to be made before any other TDeclareInfo, because the first one
// stays global; SetUp sees to that by calling this before each test body.
RecordingDeclaration& Recorded() {
  static RecordingDeclaration* recorded = new RecordingDeclaration();
  return *recorded;
}

class DeclareInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { Recorded().calls.clear(); }
};

TEST_F(DeclareInfoTest, FirstDeclarationStaysGlobal) {
  TDeclareInfo* first = Recorded().declaration;
  TDeclareInfo later(u"Other", u"", u"");
  EXPECT_EQ(TDeclareInfo::Global(), first);
  EXPECT_EQ(std::u16string(GetDeclareName()), u"Spellcheck");
}

TEST_F(DeclareInfoTest, DeclarationBlock) {
  TQAPluginDeclareInfo* info = GetDeclareInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(GetDeclareInfo(), info);  // the same address every time
  EXPECT_EQ(std::u16string(info->Description), u"Spell checker");
  EXPECT_EQ(std::u16string(info->Keywords), u"Spelling, spell check");
  EXPECT_EQ(info->StructVersion, 0);
  EXPECT_EQ(info->Version + info->SourceLang + info->TargetLang, 0);
  EXPECT_EQ(info->AllowsUnicode, 0);
  EXPECT_EQ(info->AllowsAnsi, 0);  // the spell-check declaration sets it, not the base
  Recorded().declaration->SetAllowsAnsi(true);
  // True is stored with all 32 bits set, which is -1 as a signed number and not 1. The flag stays
  // set on the shared declaration, so the check for 0 has to come before the setter.
  EXPECT_EQ(static_cast<uint32_t>(info->AllowsAnsi), 0xFFFFFFFFu);
}

TEST_F(DeclareInfoTest, LongTextsAreCutAt255WithTerminatingZero) {
  // The description, at 300 characters, loses its last 45, which leaves index 255 for the
  // terminating zero. The keywords have exactly 255 and must come through whole, so the pair tests
  // both sides of the limit.
  const std::u16string longText(300, u'д');
  TDeclareInfo other(u"Other", longText, longText.substr(0, 255));
  const TQAPluginDeclareInfo* info = other.Info();
  EXPECT_EQ(std::u16string(info->Description), longText.substr(0, 255));
  EXPECT_EQ(info->Description[255], u'\0');
  EXPECT_EQ(std::u16string(info->Keywords), longText.substr(0, 255));
}

TEST_F(DeclareInfoTest, DefaultConfigFileNamesTheUser) {
  {
    testing::ScopedEnv user("USER", "guest");
    TDeclareInfo other(u"Spellcheck", u"", u"");
    EXPECT_EQ(other.ConfigFile(), u"VettraPlugin.Spellcheck.guest.xml");
  }
  // With neither variable giving a user name, the placeholder %username% stays in the file name as
  // literal text.
  testing::ScopedEnv user("USER", nullptr);
  testing::ScopedEnv logname("LOGNAME", nullptr);
  TDeclareInfo other(u"Spellcheck", u"", u"");
  EXPECT_EQ(other.ConfigFile(), u"VettraPlugin.Spellcheck.%username%.xml");
}

TEST_F(DeclareInfoTest, SetConfigFileConvertsFromAnsi) {
  testing::ScopedEnv cp("VETTRA_ANSI_CODEPAGE", "1251");
  // The reset comes after the variable is set so that the conversion below works with code page
  // 1251, in which the bytes CF F0 EE E5 EA F2 spell "Проект".
  platform::ResetAnsiCodePage();
  SetConfigFile("C:\\\xCF\xF0\xEE\xE5\xEA\xF2\\config.xml");
  EXPECT_EQ(Recorded().declaration->ConfigFile(), u"C:\\Проект\\config.xml");
  platform::ResetAnsiCodePage();
}

TEST_F(DeclareInfoTest, FunctionEnumeration) {
  // The position lives in the shared declaration, so it is put back to 0 here in case something
  // enumerated before this test.
  Recorded().declaration->SetCurrentFunc(0);
  EXPECT_EQ(GetNextFunction(), 0);  // before GetFirstFunction
  EXPECT_EQ(GetFirstFunction(), 1);
  EXPECT_EQ(GetNextFunction(), 0);
  EXPECT_EQ(GetNextFunction(), 0);
  // With one function the position goes from 1 to 2, one past the end, and a further call leaves
  // it at 2 instead of counting on.
  EXPECT_EQ(Recorded().declaration->CurrentFunc(), 2);
}

TEST_F(DeclareInfoTest, InvalidFunctionNumbersGiveNeutralAnswers) {
  const TQASegmentInfo segment{};
  // Function numbers start at 1 and only one function is declared, so 0 and 2 lie just outside the
  // valid range on either side.
  for (int32_t number : {0, 2, -1, 1000}) {
    SCOPED_TRACE(number);
    EXPECT_STREQ(GetFunctionName(number), "");
    ProcessBegin(number, nullptr);
    EXPECT_EQ(ProcessSegment(number, segment), nullptr);
    EXPECT_EQ(GetFirstResult(number), nullptr);
    EXPECT_EQ(GetNextResult(number), nullptr);
    ProcessEnd(number);
  }
  EXPECT_TRUE(Recorded().calls.empty());
}

TEST_F(DeclareInfoTest, ValidNumberForwardsToTheCallbacks) {
  int params = 0;
  char16_t target[] = u"текст";
  // The fields are the ANSI source and target, the UTF-16 source and target, then the segment id.
  // The address of params serves as the id only because it is a distinct pointer to compare with.
  const TQASegmentInfo segment{"src", nullptr, nullptr, target, &params};
  EXPECT_STREQ(GetFunctionName(1), "Bulgarian");
  ProcessBegin(1, &params);
  EXPECT_EQ(Recorded().lastParams, &params);
  EXPECT_EQ(ProcessSegment(1, segment), &Recorded().result);
  EXPECT_EQ(Recorded().lastSegment.WTarget, target);
  EXPECT_EQ(Recorded().lastSegment.SegId, &params);
  EXPECT_EQ(GetFirstResult(1), &Recorded().result);
  ProcessEnd(1);
  EXPECT_EQ(Recorded().calls, (std::vector<std::string>{"begin", "segment", "first", "end"}));
}

TEST_F(DeclareInfoTest, ExceptionInACallbackStopsAtTheExport) {
  platform::ScopedRecordingMessageBoxes boxes;
  // The "next" callback throws, and the export turns that into a null result and one message box
  // with the exception's text.
  EXPECT_EQ(GetNextResult(1), nullptr);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, u"boom");
}

// A message box that fails itself (a toolkit that cannot show one) must not carry the error
// past the export either.
class ThrowingMessageBoxes : public platform::MessageBoxes {
 public:
  explicit ThrowingMessageBoxes(bool aStandard) : FStandard(aStandard) {}
  platform::MessageResult Show(const platform::MessageRecord&) override {
    ++shown;
    if (FStandard) throw std::runtime_error("no box");
    // An int is not a std::exception, so only a catch-all handler in the export can stop it.
    throw 42;
  }
  int shown = 0;

 private:
  bool FStandard;
};

TEST_F(DeclareInfoTest, FailingMessageBoxStopsAtTheExportToo) {
  for (bool standard : {true, false}) {
    ThrowingMessageBoxes boxes(standard);
    // The boxes live on the stack of this loop pass, so the previous ones have to be put back
    // before it ends. The checks in between are EXPECT ones, which do not leave the test early on
    // failure.
    platform::MessageBoxes* previous = platform::InstallMessageBoxes(&boxes);
    EXPECT_NO_THROW(EXPECT_EQ(GetNextResult(1), nullptr)) << "standard exception: " << standard;
    platform::InstallMessageBoxes(previous);
    EXPECT_EQ(boxes.shown, 1);
  }
}

}  // namespace
}  // namespace vettra
