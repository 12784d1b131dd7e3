// The plug-in's loader of its windows library, against a stand-in library beside the test: the
// windows come from it, the plug-in's messages show in its boxes while they live (unless boxes
// of a host's or a test's own are in force), and its failures reach the caller.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "base/norlith_error.h"
#include "model/unknown_word_list.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "plugin/run_windows_library.h"

namespace vettra {
namespace {

// The stand-in's own records, which live in its copy of the shared code.
struct TFake {
  TFake() {
    const std::string file = (platform::OwnModuleDir() / kRunWindowsLibrary).string();
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr) << file;
    if (!library) return;
    using TBoxes = const platform::RecordingMessageBoxes* (*)();
    using TTold = const char* (*)();
    Boxes = reinterpret_cast<TBoxes>(dlsym(library, "FakeRecordedBoxes"))();
    Told = reinterpret_cast<TTold>(dlsym(library, "FakeToldPluginFile"))();
    dlclose(library);
  }
  const platform::RecordingMessageBoxes* Boxes = nullptr;
  std::string Told;
};

platform::MessageRecord Shown(const TFake& fake) {
  return fake.Boxes && !fake.Boxes->shown.empty() ? fake.Boxes->shown.back()
                                                  : platform::MessageRecord{};
}

TEST(RunWindowsLoader, TheLibrarysWindowsShowThePlugInsMessagesWhileTheyLive) {
  std::unique_ptr<IQaRunWindows> windows = CreateQtRunWindows();
  ASSERT_NE(windows, nullptr);
  const TFake fake;
  ASSERT_NE(fake.Boxes, nullptr);
  EXPECT_EQ(fake.Told, platform::OwnModuleFile().string());  // the "plug-in" is this program

  const size_t before = fake.Boxes->shown.size();
  platform::ShowMessage(platform::MessageKind::Error, u"Spellcheck", u"while the windows live");
  ASSERT_EQ(fake.Boxes->shown.size(), before + 1);
  EXPECT_EQ(Shown(fake).text, u"while the windows live");

  TSpellerConfirmModel::TOptions options;
  TUnknownWordList confirmed, discarded;
  int32_t unreviewed = 0;
  std::optional<TWindowLayout> closed;
  EXPECT_EQ(windows->Execute(options, {}, confirmed, discarded, nullptr, unreviewed, {}, closed),
            7);

  windows.reset();
  platform::ShowMessage(platform::MessageKind::Error, u"Spellcheck", u"after them");
  EXPECT_EQ(fake.Boxes->shown.size(), before + 1);
}

TEST(RunWindowsLoader, BoxesOfTheHostsOwnStayInForce) {
  platform::ScopedRecordingMessageBoxes own;
  std::unique_ptr<IQaRunWindows> windows = CreateQtRunWindows();
  const TFake fake;
  ASSERT_NE(fake.Boxes, nullptr);
  const size_t before = fake.Boxes->shown.size();
  platform::ShowMessage(platform::MessageKind::Warning, u"Spellcheck", u"to the host's boxes");
  ASSERT_EQ(own.shown.size(), 1u);
  EXPECT_EQ(own.shown[0].text, u"to the host's boxes");
  EXPECT_EQ(fake.Boxes->shown.size(), before);
}

TEST(RunWindowsLoader, WindowsThatCannotBeShownAreTheCallersError) {
  setenv("VETTRA_FAKE_WINDOWS_FAIL", "1", 1);
  EXPECT_THROW(
      {
        try {
          CreateQtRunWindows();
        } catch (const ENorlith& e) {
          EXPECT_STREQ(e.what(), "no display answers");
          throw;
        }
      },
      ENorlith);
  unsetenv("VETTRA_FAKE_WINDOWS_FAIL");
  // The boxes in force are the ones before.
  EXPECT_EQ(typeid(platform::CurrentMessageBoxes()), typeid(platform::StderrMessageBoxes));
}

}  // namespace
}  // namespace vettra
