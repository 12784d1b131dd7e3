// The QA function's run protocol, driven the way the host drives it, with the review played by
// the review model and a scripted user, and a checker whose unknown words are fixed.

#include "plugin/declare_speller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/addendum_files.h"
#include "model/segment_places.h"
#include "platform/collation.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "plugin/batch_environment.h"
#include "plugin/batch_review.h"
#include "plugin/state_file.h"
#include "plugin/word_file.h"
#include "tests/qa_function/fake_speller.h"
#include "tests/qa_function/result_order.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using testing::FakeSpeller;
using testing::InKeyOrder;
using testing::ReadFileBytes;
using testing::ScopedEnv;
using testing::ScopedUserDirs;
using testing::WriteFileBytes;
using TOptions = TDeclareSpeller::TOptions;
using TModel = TSpellerConfirmModel;

// What the windows went through, kept outside the declaration that owns them.
struct WindowsLog {
  int created = 0;  // window objects made
  int progressCreated = 0;
  int progressFreed = 0;
  bool progressExists = false;
  bool cancelled = false;        // Cancel in the progress window
  int cancelAfterSegments = -1;  // press Cancel when this many segments have been counted
  int segmentsCounted = 0;
  int reviews = 0;
  // The user in the review window: given the model after its first check run, returns the
  // modal result. Empty: OK at once.
  std::function<int32_t(TModel&)> user;
  bool throwInReview = false;
  // Where the review's segments stand, "file:line:entry" each, "|" after each.
  std::string places;
  // The layout the last review window opened with, and the one it closes with (none kept
  // unless a test says).
  TWindowLayout openedWith;
  TWindowLayout closeWith;
};

class FakeWindows : public IQaRunWindows {
 public:
  explicit FakeWindows(WindowsLog& aLog) : log(aLog) { ++log.created; }
  void CreateProgressWindow() override {
    ++log.progressCreated;
    log.progressExists = true;
    log.cancelled = false;
    log.segmentsCounted = 0;
  }
  void FreeProgressWindow() override {
    if (log.progressExists) ++log.progressFreed;
    log.progressExists = false;
  }
  bool UserCancelled() override { return log.progressExists && log.cancelled; }
  void AddSegment() override {
    ++log.segmentsCounted;
    if (log.segmentsCounted == log.cancelAfterSegments) log.cancelled = true;
  }
  // The review's own sequence: check, restore, show, and collect only on OK.
  int32_t Execute(TOptions& aOptions, const TSegmentDataList& aSegments,
                  TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                  std::shared_ptr<IVtSpeller> aSpeller, int32_t& aUnreviewed,
                  const TWindowLayout& aLayout,
                  std::optional<TWindowLayout>& aClosedLayout) override {
    ++log.reviews;
    for (const auto& segment : aSegments) {
      if (const TSegmentPlace* place = segment->Place())
        log.places += platform::Utf16ToUtf8(place->File) + ":" + std::to_string(place->Line) + ":" +
                      platform::Utf16ToUtf8(place->Entry);
      log.places += "|";
    }
    TModel model;
    model.Prepare(aOptions, aSegments, aConfirmed, aDiscarded, aSpeller);
    const bool checked = model.RunSpellCheck(false);
    FreeProgressWindow();
    if (!checked) return 2;
    if (log.throwInReview) throw std::runtime_error("review window failed");
    log.openedWith = aLayout;
    const int32_t result = log.user ? log.user(model) : 1;
    aClosedLayout = log.closeWith;
    if (result == 1) {
      aOptions = model.Options();
      model.CollectResults();
      aUnreviewed = model.UnreviewedCount();
    }
    return result;
  }
  WindowsLog& log;
};

// One test's world: fresh per-user folders, an addendum folder, a checker and the windows.
class QaFunction : public ::testing::Test {
 protected:
  QaFunction() {
    fs::create_directories(addendumDir);
    platform::SettingsStore(platform::SettingsHive::CurrentUser)
        .WriteString(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue,
                     platform::FromPath(addendumDir));
  }

  // Created on first use, after the test has prepared the folders.
  TDeclareSpeller& Declaration() {
    if (!declaration) {
      TDeclareSpeller::THooks hooks;
      hooks.CreateWindows = [this] { return std::make_unique<FakeWindows>(log); };
      hooks.CreateSpeller = [this](TNxAddendumFilesList* aAddendums) {
        addendumsSeenByChecker = aAddendums;
        speller = std::make_shared<FakeSpeller>(unknown);
        speller->enabled = checkerEnabled;
        if (prepareChecker) prepareChecker(*speller);
        return speller;
      };
      declaration = std::make_unique<TDeclareSpeller>(std::move(hooks));
    }
    return *declaration;
  }

  static void* Id(intptr_t n) { return reinterpret_cast<void*>(n); }

  // ProcessBegin, the segments (ids 1, 2, ...), GetFirstResult and GetNextResult until null; the
  // results as "text@id". ProcessEnd only when asked.
  std::vector<std::string> Run(const std::vector<std::u16string>& targets, bool end = true) {
    TDeclareSpeller& d = Declaration();
    d.ProcessBegin(nullptr);
    intptr_t id = 1;
    for (const std::u16string& target : targets) {
      TQASegmentInfo info{};
      info.WTarget = target.c_str();
      info.WSource = u"";
      info.SegId = Id(id++);
      EXPECT_EQ(d.ProcessSegment(info), nullptr);
    }
    std::vector<std::string> results;
    for (void* r = d.GetFirstResult(); r; r = d.GetNextResult()) {
      const auto* result = static_cast<TQAPluginResult*>(r);
      results.push_back(platform::Utf16ToUtf8(result->Text) + "@" +
                        std::to_string(reinterpret_cast<intptr_t>(result->SegId)));
      if (results.size() > 1000) break;
    }
    if (end) d.ProcessEnd();
    return results;
  }

  fs::path StateFolder() const { return dirs.Root() / "cache" / "Vettra"; }
  fs::path StateFile() const { return StateFilePath(StateFolder()); }
  fs::path WordFile() const { return WordFilePath(StateFolder()); }
  fs::path ListFile() { return addendumDir / (BaseName() + "addendums.cfg"); }
  std::string BaseName() { return platform::Utf16ToUtf8(Declaration().Addendums()->BaseName()); }

  std::vector<std::u16string> Texts(const TUnknownWordList* list) const {
    std::vector<std::u16string> texts;
    for (int32_t i = 0; list && i < list->Count(); ++i)
      texts.push_back(list->GetUnknownWord(i)->Text());
    return texts;
  }

  ScopedUserDirs dirs;
  fs::path addendumDir = dirs.Root() / "addendums";
  std::set<std::u16string> unknown = {u"Sofia", u"sofia", u"TCP", u"beta", u"gamma"};
  bool checkerEnabled = true;
  std::function<void(FakeSpeller&)> prepareChecker;
  std::shared_ptr<FakeSpeller> speller;
  TNxAddendumFilesList* addendumsSeenByChecker = nullptr;
  WindowsLog log;
  platform::ScopedRecordingMessageBoxes boxes;
  std::unique_ptr<TDeclareSpeller> declaration;
};

// A file that exists and cannot be opened for reading: without rights for a plain user; for root,
// which may read anything, a link to a kernel file that is write-only even for root.
bool MakeUnreadableFile(const fs::path& path) {
  if (::geteuid() != 0) {
    WriteFileBytes(path, "x");
    fs::permissions(path, fs::perms::none);
  } else {
    const fs::path writeOnly = "/proc/sys/vm/compact_memory";
    std::error_code ec;
    if (!fs::is_regular_file(writeOnly, ec)) return false;
    fs::create_symlink(writeOnly, path);
  }
  return !std::ifstream(path).is_open();
}

// In the review: move these words to the right-hand list, then press OK.
std::function<int32_t(TModel&)> MoveRight(std::vector<std::u16string> words, int32_t result = 1) {
  return [words, result](TModel& model) {
    for (const auto& word : words) model.DiscardWord(word);
    return result;
  };
}

TEST_F(QaFunction, DeclarationAndFirstRunDefaults) {
  TDeclareSpeller& d = Declaration();
  EXPECT_EQ(d.Name(), u"Spellcheck");
  EXPECT_EQ(d.Description(), u"Spell checker");
  EXPECT_EQ(std::u16string_view(d.Info()->Keywords), u"Spelling, spell check");
  ASSERT_EQ(d.FunctionCount(), 1);
  EXPECT_EQ(d.Function(1)->FName, "Bulgarian");
  EXPECT_EQ(d.Info()->AllowsAnsi, -1);
  EXPECT_EQ(d.Info()->AllowsUnicode, 0);
  EXPECT_EQ(d.Addendums()->BaseName(),
            platform::FromPath(fs::path(::testing::internal::GetArgvs()[0]).stem()) + u".");
  EXPECT_EQ(d.ModalResult(), 0);

  d.ProcessBegin(nullptr);
  EXPECT_EQ(d.Options().WorkingMode, TModel::wmAccept);
  EXPECT_EQ(OptionsToInteger(d.Options().Speller), 0xFC7);
  EXPECT_EQ(d.Options().Addendums, d.Addendums());
  EXPECT_EQ(addendumsSeenByChecker, d.Addendums());
  EXPECT_EQ(d.Confirmed()->Count(), 0);
  EXPECT_EQ(d.Discarded()->Count(), 0);
  EXPECT_EQ(log.progressCreated, 1);
  EXPECT_FALSE(d.BatchRun());
  EXPECT_TRUE(fs::is_directory(StateFolder()));
  EXPECT_FALSE(fs::exists(StateFile()));
  d.ProcessEnd();
  EXPECT_FALSE(fs::exists(StateFile())) << "no review ran, so nothing is saved";
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(QaFunction, ResultsPerInstanceInKeyOrder) {
  log.user = MoveRight({u"Sofia", u"TCP"});  // Real Misspellings mode: the right-hand words
  const auto results = Run({u"alpha", u"beta", u"Sofia x", u"TCP", u"y Sofia"}, false);
  EXPECT_EQ(results, InKeyOrder({{"sofia@3", "sofia@5"}, {"TCP@4"}}));

  TDeclareSpeller& d = Declaration();
  EXPECT_EQ(d.GetNextResult(), nullptr) << "after the last result";
  EXPECT_EQ(d.GetNextResult(), nullptr);
  d.ProcessEnd();
  EXPECT_EQ(d.GetNextResult(), nullptr) << "after ProcessEnd";
  EXPECT_EQ(d.Confirmed(), nullptr);
  EXPECT_EQ(d.Data(), nullptr);
}

TEST_F(QaFunction, OneRecordOverwrittenByEachCall) {
  log.user = MoveRight({u"beta", u"gamma"});
  TDeclareSpeller& d = Declaration();
  d.ProcessBegin(nullptr);
  const std::u16string targets[] = {u"beta beta", u"gamma"};
  for (intptr_t i = 0; i < 2; ++i) {
    TQASegmentInfo info{};
    info.WTarget = targets[i].c_str();
    info.SegId = Id(10 + i);
    d.ProcessSegment(info);
  }
  auto* first = static_cast<TQAPluginResult*>(d.GetFirstResult());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->Options, nullptr);
  // Copies: the packed fields cannot be bound to references.
  EXPECT_EQ(uint16_t{first->Options->StructVersion}, 0);
  EXPECT_EQ(int32_t{first->Options->Sorted}, -1);
  EXPECT_EQ(int32_t{first->Options->Groupable}, -1);
  const TQAPluginResultOptions* options = first->Options;
  std::vector<std::pair<std::u16string, void*>> seen{{first->Text, first->SegId}};
  while (auto* next = static_cast<TQAPluginResult*>(d.GetNextResult())) {
    EXPECT_EQ(next, first);
    EXPECT_EQ(next->Options, options);
    seen.emplace_back(next->Text, next->SegId);
  }
  // Two reports in one segment: two results with the same segment.
  const std::vector<std::pair<std::u16string, void*>> beta = {{u"beta", Id(10)}, {u"beta", Id(10)}};
  EXPECT_TRUE(std::search(seen.begin(), seen.end(), beta.begin(), beta.end()) != seen.end());
  EXPECT_EQ(seen.size(), 3u);
  d.ProcessEnd();
}

TEST_F(QaFunction, OkWithNoConfirmedWordStillSaves) {
  // Real Misspellings mode, nothing moved: no word is confirmed.
  EXPECT_TRUE(Run({u"beta", u"gamma"}).empty());
  EXPECT_EQ(Declaration().ModalResult(), 1);
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(1, 0xFC7));
  EXPECT_EQ(ReadFileBytes(WordFile()), "");
  EXPECT_TRUE(fs::exists(ListFile()));
}

TEST_F(QaFunction, WordFileFollowsTheWorkingMode) {
  // False Alarms mode: the right-hand words are the false alarms, the rest misspellings.
  fs::create_directories(StateFolder());
  WriteFileBytes(StateFile(), MakeStateRecord(0, 7));
  WriteFileBytes(WordFile(), MakeWordFile({u"gamma", u"old"}));
  log.user = MoveRight({u"beta"});
  EXPECT_EQ(Run({u"beta gamma", u"TCP"}), std::vector<std::string>{"TCP@2"});
  // This run's false alarms, the restored one among them, and "old", which this run did not
  // meet and so could not undo.
  EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFile())),
            (std::vector<std::u16string>{u"beta", u"gamma", u"old"}));
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(0, 7));

  // The next run loads them as false alarms, each with one null instance.
  log.user = [&](TModel&) { return 2; };
  TDeclareSpeller& d = Declaration();
  d.ProcessBegin(nullptr);
  EXPECT_EQ(Texts(d.Discarded()), (std::vector<std::u16string>{u"beta", u"gamma", u"old"}));
  EXPECT_EQ(d.Confirmed()->Count(), 0);
  for (int32_t i = 0; i < d.Discarded()->Count(); ++i) {
    const auto& data = d.Discarded()->GetUnknownWord(i)->Data();
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], nullptr);
  }
  d.ProcessEnd();
}

TEST_F(QaFunction, SwitchingTheModeSavesTheNewModeAndTheOtherList) {
  fs::create_directories(StateFolder());
  WriteFileBytes(WordFile(), MakeWordFile({u"TCP"}));  // saved misspelling (mode 1 by default)
  log.user = [](TModel& model) {
    // The words keep their meaning: TCP stays a misspelling, now on the left, and the other
    // words, no errors so far, become false alarms on the right.
    model.SetWorkingMode(TModel::wmDiscard);
    return 1;
  };
  EXPECT_EQ(Run({u"TCP gamma beta"}), std::vector<std::string>{"TCP@1"});
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(0, 0xFC7));
  EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFile())),
            (std::vector<std::u16string>{u"beta", u"gamma"}));
}

TEST_F(QaFunction, ExclusionOptionsSavedAndRestored) {
  log.user = [](TModel& model) {
    TOptions options = model.Options();
    options.Speller = TVtSpellerOptions{CVtsoExcludeAbbreviations};
    model.SetOptions(options);
    return 1;
  };
  Run({u"beta"});
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(1, 1 << CVtsoExcludeAbbreviations));
  log.user = [](TModel&) { return 2; };
  Run({u"beta"});
  EXPECT_EQ(speller->optionsSeen.back(), TVtSpellerOptions{CVtsoExcludeAbbreviations});
}

TEST_F(QaFunction, WhichStateFilesAreUsed) {
  struct Row {
    const char* name;
    std::string bytes;
    uint8_t mode;
    int32_t options;
  };
  std::string otherSignature = MakeStateRecord(0, 0x21);
  otherSignature[0] = 0x12;
  otherSignature[1] = 0x34;
  std::string noOptionCount = MakeStateRecord(0, 0x3F);
  noOptionCount[8] = 0;
  // Written by a version with fewer options: its bits are taken, the newer options keep
  // their defaults.
  std::string sixBits = MakeStateRecord(0, 0x21);
  sixBits[8] = 6;
  std::string sixBitsStray = MakeStateRecord(1, 0x60);
  sixBitsStray[8] = 6;
  std::string sevenBits = MakeStateRecord(0, 0x21);
  sevenBits[8] = 7;
  std::string eightBits = MakeStateRecord(0, 0x21);
  eightBits[8] = 8;
  std::string tenBits = MakeStateRecord(0, 0x21);
  tenBits[8] = 10;
  const Row rows[] = {
      {"255 bytes ignored", MakeStateRecord(0, 0x3F).substr(0, 255), 1, 0xFC7},
      {"257 bytes ignored", MakeStateRecord(0, 0x3F) + '\0', 1, 0xFC7},
      {"another signature used", otherSignature, 0, 0x21},
      {"option count 0 keeps options, takes mode", noOptionCount, 0, 0xFC7},
      {"six bits keep the newer options' defaults", sixBits, 0, 0xFE1},
      {"six bits ignore a seventh bit in the file", sixBitsStray, 1, 0xFE0},
      {"seven bits keep the later options' defaults", sevenBits, 0, 0xFA1},
      {"eight bits keep the Latin-word and prefix options' defaults", eightBits, 0, 0xF21},
      {"ten bits keep the source-spelling and derived-form options' defaults", tenBits, 0, 0xC21},
      {"twelve bits turn the newer options off", MakeStateRecord(0, 0x21), 0, 0x21},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fs::create_directories(StateFolder());
    WriteFileBytes(StateFile(), row.bytes);
    TDeclareSpeller::THooks hooks;
    hooks.CreateWindows = [this] { return std::make_unique<FakeWindows>(log); };
    hooks.CreateSpeller = [](TNxAddendumFilesList*) {
      return std::make_shared<FakeSpeller>(std::set<std::u16string>{});
    };
    TDeclareSpeller d(std::move(hooks));
    d.ProcessBegin(nullptr);
    EXPECT_EQ(static_cast<int>(d.Options().WorkingMode), row.mode);
    EXPECT_EQ(OptionsToInteger(d.Options().Speller), row.options);
    d.ProcessEnd();
  }
}

TEST_F(QaFunction, SettingsOfAnEarlierRunStayWhenTheFileGoes) {
  log.user = [](TModel& model) {
    model.SetWorkingMode(TModel::wmDiscard);
    return 1;
  };
  Run({u"beta"});
  fs::remove(StateFile());
  Declaration().ProcessBegin(nullptr);
  EXPECT_EQ(Declaration().Options().WorkingMode, TModel::wmDiscard);
  Declaration().ProcessEnd();
}

TEST_F(QaFunction, CancelWhileSegmentsArrive) {
  log.cancelAfterSegments = 2;
  TDeclareSpeller& d = Declaration();
  d.ProcessBegin(nullptr);
  fs::remove(ListFile());
  const std::u16string target = u"beta";
  for (intptr_t i = 1; i <= 5; ++i) {
    TQASegmentInfo info{};
    info.WTarget = target.c_str();
    info.SegId = Id(i);
    d.ProcessSegment(info);
  }
  EXPECT_EQ(d.Data()->size(), 2u) << "segments after the cancel are dropped";
  EXPECT_EQ(d.GetFirstResult(), nullptr);
  EXPECT_EQ(d.GetNextResult(), nullptr);
  EXPECT_EQ(log.reviews, 0);
  EXPECT_TRUE(log.progressExists) << "the hidden window stays until ProcessEnd";
  d.ProcessEnd();
  EXPECT_FALSE(log.progressExists);
  EXPECT_FALSE(fs::exists(ListFile())) << "addendums not saved";
  EXPECT_FALSE(fs::exists(StateFile()));
  EXPECT_FALSE(fs::exists(WordFile()));
}

TEST_F(QaFunction, CancelWhileSegmentsArriveAfterAnEarlierOk) {
  log.user = MoveRight({u"TCP"});
  Run({u"TCP"});
  ASSERT_EQ(Declaration().ModalResult(), 1);
  fs::remove(StateFile());
  fs::remove(WordFile());
  // Cancelled at the first segment: the files are written from what this run loaded.
  log.cancelAfterSegments = 1;
  EXPECT_TRUE(Run({u"beta"}).empty());
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(1, 0xFC7));
  EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFile())), std::vector<std::u16string>{});
}

TEST_F(QaFunction, CancelInTheReviewOrNoChecker) {
  struct Row {
    const char* name;
    bool enabled;
    int32_t modal;
  };
  const Row rows[] = {{"cancel in the review window", true, 2}, {"checker not enabled", false, 2}};
  log.closeWith = {700, 500, 150, false};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    checkerEnabled = row.enabled;
    declaration.reset();
    log.user = MoveRight({u"TCP"}, 2);
    TDeclareSpeller& d = Declaration();
    d.ProcessBegin(nullptr);
    fs::remove(ListFile());
    const std::u16string target = u"TCP";
    TQASegmentInfo info{};
    info.WTarget = target.c_str();
    info.SegId = Id(1);
    d.ProcessSegment(info);
    EXPECT_EQ(d.GetFirstResult(), nullptr);
    EXPECT_EQ(d.GetNextResult(), nullptr);
    EXPECT_EQ(d.ModalResult(), row.modal);
    EXPECT_TRUE(fs::exists(ListFile())) << "the addendum list is saved after any review";
    EXPECT_FALSE(log.progressExists);
    d.ProcessEnd();
    // The window that closed keeps its layout, with the mode and options this run began with.
    if (row.enabled)
      EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(1, 0xFC7, log.closeWith));
    else
      EXPECT_FALSE(fs::exists(StateFile())) << "no window was shown";
    EXPECT_FALSE(fs::exists(WordFile()));
    fs::remove(StateFile());
  }
}

// The review window opens with the layout it last closed with, after OK as after Cancel; a
// Cancel saves that layout and none of its decisions, in either mode.
TEST_F(QaFunction, TheWindowLayoutIsKeptAfterOkAndAfterCancel) {
  const TWindowLayout first{700, 500, 150, false}, second{900, 650, 260, true};
  for (const TModel::TWorkingMode mode : {TModel::wmAccept, TModel::wmDiscard}) {
    SCOPED_TRACE(mode == TModel::wmAccept ? "Real Misspellings" : "False Alarms");
    const uint8_t modeByte = mode == TModel::wmAccept ? 1 : 0;
    fs::create_directories(StateFolder());
    WriteFileBytes(StateFile(), MakeStateRecord(modeByte, 0x3C7));
    declaration.reset();
    log.closeWith = first;
    log.user = MoveRight({u"TCP"});
    Run({u"TCP beta"});
    EXPECT_EQ(log.openedWith, TWindowLayout{}) << "none kept yet";
    EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(modeByte, 0x3C7, first));
    const std::string words = ReadFileBytes(WordFile());

    // Another library instance reads it from the file; this review changes the mode, moves a
    // word and is cancelled.
    declaration.reset();
    log.closeWith = second;
    log.user = [](TModel& model) {
      model.ToggleWorkingMode();
      model.DiscardWord(u"beta");
      return 2;
    };
    Run({u"TCP beta"});
    EXPECT_EQ(log.openedWith, first);
    EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(modeByte, 0x3C7, second));
    EXPECT_EQ(ReadFileBytes(WordFile()), words) << "the decisions of the first review stay";

    log.user = nullptr;
    Run({u"TCP beta"});
    EXPECT_EQ(log.openedWith, second);
    EXPECT_EQ(Declaration().Options().WorkingMode, mode);
  }
}

TEST_F(QaFunction, ReviewErrorIsShownAndCountsAsCancel) {
  log.throwInReview = true;
  EXPECT_TRUE(Run({u"TCP"}, false).empty());
  TDeclareSpeller& d = Declaration();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
  EXPECT_NE(boxes.shown[0].text.find(u"review window failed"), std::u16string::npos);
  EXPECT_EQ(d.ModalResult(), 2);
  EXPECT_FALSE(log.progressExists);
  EXPECT_TRUE(fs::exists(ListFile()));
  d.ProcessEnd();
  EXPECT_FALSE(fs::exists(StateFile()));
}

TEST_F(QaFunction, UnreadableAddendumKeepsTheListFileAndTheRunGoesOn) {
  // The second addendum's word file exists but cannot be read.
  const std::string listBytes = [] {
    std::string bytes;
    for (char16_t c : std::u16string(u"1Names\r\n1Broken\r\n0Places\r\n")) {
      bytes.push_back(static_cast<char>(c));
      bytes.push_back(0);
    }
    return bytes;
  }();
  WriteFileBytes(ListFile(), listBytes);
  if (!MakeUnreadableFile(addendumDir / (BaseName() + "Broken.txt")))
    GTEST_SKIP() << "no way to make a file unreadable here";
  log.user = MoveRight({u"TCP"});
  EXPECT_EQ(Run({u"TCP"}), std::vector<std::string>{"TCP@1"});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(u"addendums could not be loaded"), std::u16string::npos);
  EXPECT_EQ(ReadFileBytes(ListFile()), listBytes) << "the list file keeps every addendum";
  EXPECT_TRUE(fs::exists(StateFile())) << "the rest of the run went on";
}

TEST_F(QaFunction, UnsavableAddendumIsShownAndTheFilesAreStillWritten) {
  const fs::path names = addendumDir / (BaseName() + "Names.txt");
  log.user = [&](TModel& model) {
    // A word added to an addendum whose file then cannot be written.
    model.Options().Addendums->AddAddendum(u"Names").Add(u"TCP");
    fs::create_directories(names);
    model.DiscardWord(u"TCP");
    return 1;
  };
  TDeclareSpeller& d = Declaration();
  d.ProcessBegin(nullptr);
  const std::u16string target = u"TCP";
  TQASegmentInfo info{};
  info.WTarget = target.c_str();
  info.SegId = Id(7);
  d.ProcessSegment(info);
  auto* result = static_cast<TQAPluginResult*>(d.GetFirstResult());
  ASSERT_NE(result, nullptr) << "the result survives the failed save";
  EXPECT_EQ(result->SegId, Id(7));
  EXPECT_EQ(boxes.shown.size(), 1u);
  d.ProcessEnd();
  EXPECT_EQ(boxes.shown.size(), 2u) << "the save at the end fails again and is shown again";
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(1, 0xFC7));
  EXPECT_EQ(ParseWordFile(ReadFileBytes(WordFile())), std::vector<std::u16string>{u"TCP"});
}

TEST_F(QaFunction, AddendumSettingOfAnotherTypeLeavesARunWithoutAddendums) {
  platform::SettingsStore(platform::SettingsHive::CurrentUser)
      .WriteInteger(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue, 5);
  log.user = MoveRight({u"TCP"});
  TDeclareSpeller& d = Declaration();  // the library still loads
  EXPECT_EQ(d.Addendums(), nullptr);
  EXPECT_EQ(Run({u"TCP"}), std::vector<std::string>{"TCP@1"});
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(u"without addendums"), std::u16string::npos);
  EXPECT_EQ(addendumsSeenByChecker, nullptr);
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(1, 0xFC7));
}

TEST_F(QaFunction, HostOutOfOrderGetsNothing) {
  TDeclareSpeller& d = Declaration();
  EXPECT_EQ(d.GetNextResult(), nullptr) << "before any run";
  fs::create_directories(StateFolder());
  WriteFileBytes(WordFile(), MakeWordFile({u"TCP"}));  // loaded with a null instance
  d.ProcessBegin(nullptr);
  EXPECT_EQ(d.GetNextResult(), nullptr) << "before GetFirstResult";
  d.ProcessEnd();
  const std::u16string target = u"TCP";
  TQASegmentInfo info{};
  info.WTarget = target.c_str();
  EXPECT_EQ(d.ProcessSegment(info), nullptr) << "after ProcessEnd";
  EXPECT_EQ(d.GetNextResult(), nullptr);
}

TEST_F(QaFunction, BatchRunWritesNothingAndShowsNothing) {
  ScopedEnv batch(kReviewModeVariable, kReviewModeBatch);
  fs::create_directories(StateFolder());
  WriteFileBytes(StateFile(), MakeStateRecord(0, 7));
  WriteFileBytes(WordFile(), MakeWordFile({u"gamma", u"absent"}));
  const std::string list = std::string("1\0N\0a\0m\0e\0s\0\r\0\n\0", 16);
  WriteFileBytes(ListFile(), list);
  const fs::path names = addendumDir / (BaseName() + "Names.txt");
  WriteFileBytes(names, "\xEF\xBB\xBFword\r\n");
  const auto before = fs::last_write_time(StateFile());

  EXPECT_EQ(Run({u"beta gamma", u"TCP beta"}), InKeyOrder({{"beta@1", "beta@2"}, {"TCP@2"}}));
  EXPECT_EQ(log.created, 0) << "no window object at all";
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(ReadFileBytes(StateFile()), MakeStateRecord(0, 7));
  EXPECT_EQ(ReadFileBytes(WordFile()), MakeWordFile({u"gamma", u"absent"}));
  EXPECT_EQ(ReadFileBytes(ListFile()), list);
  EXPECT_EQ(ReadFileBytes(names), "\xEF\xBB\xBFword\r\n");
  EXPECT_EQ(fs::last_write_time(StateFile()), before);
  EXPECT_EQ(std::distance(fs::directory_iterator(StateFolder()), fs::directory_iterator()), 2);
}

// A host that needs the memory after the run asks for the checker (and its dictionary) to go at
// ProcessEnd; otherwise it stays until the next run.
TEST_F(QaFunction, AnUnattendedRunFreesItsCheckerAtTheEndWhenAsked) {
  ScopedEnv batch(kReviewModeVariable, kReviewModeBatch);
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    ScopedEnv free(kFreeCheckerVariable, asked ? "1" : nullptr);
    EXPECT_EQ(Run({u"beta gamma"}), InKeyOrder({{"beta@1"}, {"gamma@1"}}));
    EXPECT_EQ(speller.use_count(), asked ? 1 : 2);
  }
}

TEST_F(QaFunction, WindowsThatCannotOpenLeaveAnUnattendedRun) {
  int attempts = 0;
  TDeclareSpeller::THooks hooks;
  hooks.CreateWindows = [&]() -> std::unique_ptr<IQaRunWindows> {
    ++attempts;
    throw std::runtime_error("no display");
  };
  hooks.CreateSpeller = [](TNxAddendumFilesList*) {
    return std::make_shared<FakeSpeller>(std::set<std::u16string>{u"TCP"});
  };
  declaration = std::make_unique<TDeclareSpeller>(std::move(hooks));
  EXPECT_EQ(Run({u"TCP"}), std::vector<std::string>{"TCP@1"});
  EXPECT_TRUE(declaration->BatchRun());
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_NE(boxes.shown[0].text.find(u"no display"), std::u16string::npos);
  EXPECT_FALSE(fs::exists(StateFile()));
  EXPECT_FALSE(fs::exists(ListFile()));
  Run({u"TCP"});
  EXPECT_EQ(attempts, 2) << "every interactive run tries again";
}

TEST_F(QaFunction, BatchRunCreatesNoStateFolderAndKeepsAnEarlierOk) {
  {
    log.user = MoveRight({u"TCP"});
    Run({u"TCP"});
  }
  fs::remove_all(StateFolder());
  ScopedEnv batch(kReviewModeVariable, kReviewModeBatch);
  // Saved mode Real Misspellings: no saved false alarms, so every unknown word is reported.
  EXPECT_EQ(Run({u"TCP beta"}), InKeyOrder({{"beta@1"}, {"TCP@1"}}));
  EXPECT_FALSE(fs::exists(StateFolder()));
  EXPECT_EQ(Declaration().ModalResult(), 1) << "the batch run leaves the last review's outcome";
}

}  // namespace
}  // namespace vettra

namespace vettra {
namespace {

// The records a host that asks is told of a run, "|" between them.
std::string OutcomeRecords(FILE* aChannel) {
  std::string text;
  std::rewind(aChannel);
  for (int c = std::fgetc(aChannel); c != EOF; c = std::fgetc(aChannel))
    text += c == '\n' ? '|' : static_cast<char>(c);
  return text;
}

// The review sees where each segment stands when an interactive host tells it; a host that
// does not leaves the segments without a place.
TEST_F(QaFunction, TheReviewGetsThePlacesTheHostTells) {
  std::unique_ptr<FILE, int (*)(FILE*)> channel(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(channel);
  const std::string text = TSegmentPlaces::FileLine("a.po") + TSegmentPlaces::FileLine("b.xlf") +
                           TSegmentPlaces::SegmentLine(0, 7, "") +
                           TSegmentPlaces::SegmentLine(1, 30, "u1 [s2]");
  ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), channel.get()), text.size());
  std::fflush(channel.get());
  {
    ScopedEnv told(kPlacesChannelVariable, std::to_string(fileno(channel.get())).c_str());
    Run({u"TCP", u"TCP"});
  }
  EXPECT_EQ(log.places, "a.po:7:|b.xlf:30:u1 [s2]|");
  log.places.clear();
  Run({u"TCP"});
  EXPECT_EQ(log.places, "|");
}

// A host cannot tell a failed or cancelled run from a clean one by its results: it is told.
// Errors of an unattended run are told too; an interactive run's were seen by the user.
TEST_F(QaFunction, TheHostIsToldOfARunThatFailedOrWasCancelled) {
  struct Row {
    const char* name;
    bool batch;
    std::function<void()> prepare;
    std::vector<std::string> results;
    std::string records;
  };
  const Row rows[] = {
      {"batch run ends well", true, [] {}, {"TCP@1"}, ""},
      // Real Misspellings mode reports only the words moved: the host hears how many were not.
      {"interactive OK",
       false,
       [this] { log.user = MoveRight({u"TCP"}); },
       {"TCP@1"},
       "unreviewed 0|"},
      {"interactive OK without moves", false, [] {}, {}, "unreviewed 1|"},
      {"interactive OK in False Alarms mode",
       false,
       [this] {
         fs::create_directories(StateFolder());
         WriteFileBytes(StateFile(), MakeStateRecord(0, 7));
       },
       {"TCP@1"},
       ""},
      {"check fails",
       true,
       [this] { prepareChecker = [](FakeSpeller& s) { s.throwOn = u"TCP"; }; },
       {},
       "error The spell check failed; no result is reported.  checker failed|outcome failed|"},
      {"dictionary missing",
       true,
       [this] {
         prepareChecker = [](FakeSpeller& s) {
           s.dictionaryProblem = u"The dictionary /x/bg_BG.dic cannot be loaded.";
         };
       },
       {},
       "error The spell check failed; no result is reported.  The dictionary /x/bg_BG.dic "
       "cannot be loaded.|outcome failed|"},
      {"addendums unreadable",
       true,
       [this] { prepareChecker = [](FakeSpeller& s) { s.throwOnReload = true; }; },
       {"TCP@1"},
       "error The addendums could not all be loaded for the check; it goes on with the others.  "
       "addendum file unreadable|"},
      {"no checker",
       true,
       [this] { prepareChecker = [](FakeSpeller& s) { s.enabled = false; }; },
       {},
       "outcome failed|"},
      {"cancel in the review",
       false,
       [this] { log.user = MoveRight({u"TCP"}, 2); },
       {},
       "outcome cancelled|"},
      {"cancel while segments arrive",
       false,
       [this] { log.cancelAfterSegments = 1; },
       {},
       "outcome cancelled|"},
      {"review fails", false, [this] { log.throwInReview = true; }, {}, "outcome failed|"},
      {"interactive without a checker",
       false,
       [this] { checkerEnabled = false; },
       {},
       "outcome failed|"},
  };
  // An unattended run checks while the segments arrive: a checker that does so on threads of
  // its own, its errors raised there, must tell the host the same.
  for (const Row& row : rows) {
    for (const size_t threads : {size_t{0}, size_t{3}}) {
      if (threads > 0 && !row.batch) continue;
      SCOPED_TRACE(std::string(row.name) + (threads > 0 ? ", checked on threads" : ""));
      declaration.reset();
      log = WindowsLog{};
      prepareChecker = {};
      checkerEnabled = true;
      fs::remove_all(StateFolder());
      row.prepare();
      if (threads > 0) {
        prepareChecker = [threads, prepare = prepareChecker](FakeSpeller& s) {
          s.threads = threads;
          if (prepare) prepare(s);
        };
      }
      std::unique_ptr<FILE, int (*)(FILE*)> channel(std::tmpfile(), &std::fclose);
      ASSERT_TRUE(channel);
      ScopedEnv told(kOutcomeChannelVariable, std::to_string(fileno(channel.get())).c_str());
      ScopedEnv batch(kReviewModeVariable, row.batch ? kReviewModeBatch : nullptr);
      EXPECT_EQ(Run({u"TCP"}), row.results);
      EXPECT_EQ(OutcomeRecords(channel.get()), row.records);
    }
  }
}

// Segments checked on threads while more arrive, each taking its own time, report in the order
// of a check one segment after another, also when the dictionary was still loading when the
// first ones came; a failing segment in the middle fails the whole run.
TEST_F(QaFunction, AnUnattendedRunCheckedWhileSegmentsArriveReportsInSegmentOrder) {
  ScopedEnv batch(kReviewModeVariable, kReviewModeBatch);
  std::vector<std::u16string> targets;
  for (int i = 0; i < 600; ++i)
    targets.push_back(i % 3 == 0 ? u"beta gamma" : (i % 3 == 1 ? u"TCP x" : u"x beta"));
  const std::vector<std::string> inOrder = Run(targets);
  ASSERT_EQ(inOrder.size(), 800u);
  for (const size_t threads : {size_t{1}, size_t{4}}) {
    SCOPED_TRACE(threads);
    declaration.reset();
    prepareChecker = [threads](FakeSpeller& s) {
      s.threads = threads;
      if (threads > 1) s.delayPerSegment = std::chrono::milliseconds(1);
    };
    EXPECT_EQ(Run(targets), inOrder);
    prepareChecker = [threads](FakeSpeller& s) {
      s.threads = threads;
      s.loadingPolls = 1;  // the first segment finds it loading, the 257th loaded
    };
    EXPECT_EQ(Run(targets), inOrder);
    EXPECT_EQ(speller->loadingPolls, 0);
    std::vector<std::u16string> failing = targets;
    failing[31] = u"boom";
    prepareChecker = [threads](FakeSpeller& s) {
      s.threads = threads;
      s.throwOn = u"boom";
    };
    EXPECT_TRUE(Run(failing).empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(u"The spell check failed; no result is reported."),
              std::u16string::npos);
    boxes.shown.clear();
  }
}

// A large run's segments are freed on a thread of their own after ProcessEnd: the next run and
// the end of the library find only their own.
TEST_F(QaFunction, ALargeRunFreedAsideLeavesTheNextRunItsOwnSegments) {
  ScopedEnv batch(kReviewModeVariable, kReviewModeBatch);
  prepareChecker = [](FakeSpeller& s) { s.threads = 3; };
  std::vector<std::u16string> large(12000, u"x");
  large.back() = u"x beta";
  EXPECT_EQ(Run(large), (std::vector<std::string>{"beta@12000"}));
  EXPECT_EQ(Declaration().Data(), nullptr);
  EXPECT_EQ(Run({u"gamma", u"beta"}), (std::vector<std::string>{"beta@2", "gamma@1"}));
  EXPECT_EQ(Run(large), (std::vector<std::string>{"beta@12000"}));
  declaration.reset();  // while the segments may still be being freed
  EXPECT_TRUE(boxes.shown.empty());
}

// A host that ends the run without asking for its results: the check still running on its
// threads stops at once, and the next run checks its own segments only.
TEST_F(QaFunction, EndingAnUnattendedRunBeforeItsResultsStopsItsCheck) {
  ScopedEnv batch(kReviewModeVariable, kReviewModeBatch);
  prepareChecker = [](FakeSpeller& s) {
    s.threads = 2;
    s.delayPerSegment = std::chrono::milliseconds(20);
  };
  TDeclareSpeller& d = Declaration();
  d.ProcessBegin(nullptr);
  const std::u16string target = u"beta";
  for (intptr_t id = 1; id <= 200; ++id) {
    TQASegmentInfo info{};
    info.WTarget = target.c_str();
    info.WSource = u"";
    info.SegId = Id(id);
    d.ProcessSegment(info);
  }
  const auto ending = std::chrono::steady_clock::now();
  d.ProcessEnd();
  // Checking all 200 would take two seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - ending, std::chrono::milliseconds(500));
  const size_t checked = speller->optionsSeen.size();
  EXPECT_LT(checked, 200u);
  std::this_thread::sleep_for(std::chrono::milliseconds(60));
  EXPECT_EQ(speller->optionsSeen.size(), checked) << "nothing checked after the end";
  prepareChecker = {};
  EXPECT_EQ(Run({u"gamma"}), (std::vector<std::string>{"gamma@1"}));
  EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace vettra
