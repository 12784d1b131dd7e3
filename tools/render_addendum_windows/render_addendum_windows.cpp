// Renders each addendum window and the About box offscreen to a PNG file, as the user sees it
// when it opens:
//   render_addendum_windows OUTPUT_FOLDER [dir|manage|select|about|about-plain]...
// Without window names every window is rendered. The per-user folders are pointed at a
// temporary folder first, so the user's own settings and addendums are never touched.

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "about/base_about_dialog.h"
#include "addendum/addendum_words_select_dialog.h"
#include "addendum/addendums_dir_dialog.h"
#include "addendum/manage_addendums_dialog.h"
#include "engine/addendum_files.h"
#include "platform/folders.h"

namespace fs = std::filesystem;
using namespace vettra;

namespace {

// Set by main before the first window is rendered; the timer callback in GrabNextModal reads it.
fs::path gOutput;

// Grabs the modal window once it is shown (after aPrepare, if given), saves it as NAME.png and
// closes it.
void GrabNextModal(const std::string& aName, int aResult,
                   std::function<void(QDialog*)> aPrepare = {}) {
  // Must be called before the window opens, because opening it blocks the caller. The timer then
  // fires inside the window's own event loop. The captures are copies, as this function has
  // returned by then.
  QTimer::singleShot(200, [aName, aResult, aPrepare] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      std::fprintf(stderr, "no window for %s\n", aName.c_str());
      return;
    }
    // Runs before the grab, so its changes show in the picture.
    if (aPrepare) aPrepare(dialog);
    const fs::path file = gOutput / (aName + ".png");
    if (!dialog->grab().save(QString::fromStdString(file.string())))
      std::fprintf(stderr, "cannot write %s\n", file.c_str());
    else
      std::printf("%s\n", file.c_str());
    // Closes the window even when saving failed; otherwise the blocking call that opened it would
    // not return.
    dialog->done(aResult);
  });
}

void RenderDir(const fs::path& aScratch) {
  TAddendumsDirDialog dialog;
  dialog.AddendumsDir = platform::FromPath(aScratch / "Addendums");
  GrabNextModal("addendums_dir_dialog", 2);
  dialog.ShowModal();
}

void RenderManage(const fs::path& aScratch) {
  const fs::path folder = aScratch / "Addendums";
  fs::create_directories(folder);
  TNxAddendumFilesList list(u"VettraQASpellerH_bg_BG.");
  list.SetBaseDir(platform::FromPath(folder));
  list.AddAddendum(u"Names");
  // One inactive entry among active ones, so the picture shows both states.
  list.AddAddendum(u"IT Terms").SetIsActive(false);
  list.AddAddendum(u"Имена на места");
  TManageAddendumsDialog dialog;
  // 100 ms is earlier than the 200 ms of the grab, so the second row is already selected in the
  // picture. The reference stays valid, since the dialog lives until ShowModal returns.
  QTimer::singleShot(100, [&dialog] {
    dialog.AddendumList->setCurrentItem(dialog.AddendumList->topLevelItem(1));
  });
  GrabNextModal("manage_addendums_dialog", 1);
  dialog.ShowModal(list);
}

void RenderSelect() {
  // Declared before the dialog, which gets a pointer to it, so it is destroyed after the dialog.
  TMarkedStringList words = {{u"Sofia", 1}, {u"SOFIA", 1}, {u"sofia", 1}};
  TAddendumWordsSelectDialog dialog;
  dialog.SetWordList(&words);
  QTimer::singleShot(
      100, [&dialog] { dialog.ListView->topLevelItem(2)->setCheckState(0, Qt::Unchecked); });
  GrabNextModal("addendum_words_select_dialog", 2);
  dialog.exec();
}

void RenderAbout(const fs::path& aFile, const std::string& aName,
                 QWidget* TBaseAboutDialog::*aSheet) {
  // The dialog is created inside Execute, so the caller names the page by a pointer to member,
  // which is applied once the window exists.
  GrabNextModal(aName, 1, [aSheet](QDialog* aDialog) {
    auto* about = static_cast<TBaseAboutDialog*>(aDialog);
    about->InfoPageControl->setCurrentWidget(about->*aSheet);
  });
  TBaseAboutDialog::Execute(nullptr, 0, aFile);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [dir|manage|select|about|about-plain]...\n",
                 argv[0]);
    return 2;
  }
  gOutput = argv[1];
  fs::create_directories(gOutput);
  // The process id keeps runs at the same time in separate folders.
  const fs::path scratch =
      fs::temp_directory_path() / ("vettra-render-" + std::to_string(getpid()));
  // Set before QApplication exists and before any window opens, so that no folder is looked up
  // with the old values.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
    fs::create_directories(scratch / variable);
    setenv(variable, (scratch / variable).c_str(), 1);
  }
  // This folder is not created here, so no system-wide settings are found through it.
  setenv("XDG_CONFIG_DIRS", (scratch / "etc").c_str(), 1);
  // Qt picks its platform plugin in the QApplication constructor, so this must come first. A value
  // set by the user is kept.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  app.setApplicationDisplayName("Norlith Vettra Spell Checker");

  // The check of argc above ensures that argv + 2 does not pass the end.
  std::vector<std::string> names(argv + 2, argv + argc);
  if (names.empty()) names = {"dir", "manage", "select", "about", "about-plain"};
  int status = 0;
  for (const std::string& name : names) {
    if (name == "dir") {
      RenderDir(scratch);
    } else if (name == "manage") {
      RenderManage(scratch);
    } else if (name == "select") {
      RenderSelect();
    } else if (name == "about") {
      RenderAbout(VETTRA_PLUGIN_FILE, "about_dialog", &TBaseAboutDialog::NorlithSheet);
      RenderAbout(VETTRA_PLUGIN_FILE, "about_dialog_system", &TBaseAboutDialog::SystemSheet);
    } else if (name == "about-plain") {
      // Nothing here creates this file, so the box is shown for a path without version data.
      RenderAbout(scratch / "no-version-block", "about_dialog_without_version_block",
                  &TBaseAboutDialog::NorlithSheet);
    } else {
      std::fprintf(stderr, "unknown window %s\n", name.c_str());
      // The remaining names are still rendered; only the exit status reports the unknown one.
      status = 2;
    }
  }
  std::error_code ec;
  // With the error code, a failed cleanup neither throws nor changes the exit status.
  fs::remove_all(scratch, ec);
  return status;
}
