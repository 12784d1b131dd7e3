// Renders the review window on a bilingual file (the bundled sample unless one is named) to PNG
// pictures: in both working modes, at 8 and at 14 points, each with some words on the right,
// the word with the most instances focused on the left and the instance panel showing its last
// instance; and in False Alarms mode at 10 points opened with a kept layout, once as kept and
// once kept on a larger screen than this one.
//
//   render_review_window [--out FOLDER] [FILE]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.

#include <QAbstractItemModel>
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QSpinBox>
#include <QTimer>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/addendum_files.h"
#include "engine/speller_spanish.h"
#include "host/input.h"
#include "host/placeholders.h"
#include "model/unknown_word_list.h"
#include "platform/text.h"
#include "review/instance_panel.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_view.h"
#include "tools/render_support.h"

namespace {

using namespace vettra;
using tools::IdlePass;
using tools::ReadSegments;

// The unknown words of the file, for choosing the ones that start on the right.
std::vector<std::u16string> UnknownWords(const TSegmentDataList& aSegments, IVtSpeller& aSpeller) {
  TUnknownWordList words;
  aSpeller.ReloadSpecialWords();
  for (const auto& segment : aSegments) {
    int32_t total = 0;
    aSpeller.Check(*segment, kDefaultSpellerOptions, total,
                   [&](const std::u16string& aWord) { words.Add(aWord, segment.get()); });
  }
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < words.Count(); ++i) texts.push_back(words.GetUnknownWord(i)->Text());
  return texts;
}

bool Render(const TSegmentDataList& aSegments, const std::shared_ptr<IVtSpeller>& aSpeller,
            const std::vector<std::u16string>& aRight, TSpellerConfirmDialog::TWorkingMode aMode,
            int aFontSize, const std::filesystem::path& aFile, const TWindowLayout& aLayout = {}) {
  TNxAddendumFilesList addendums(u"VettraQASpellerH_bg_BG.");
  TSpellerConfirmDialog::TOptions options;
  options.WorkingMode = aMode;
  options.Addendums = &addendums;
  TUnknownWordList confirmed;
  TUnknownWordList discarded;
  // The words saved on the right by an earlier run of this mode.
  TUnknownWordList& saved = aMode == TSpellerConfirmDialog::wmAccept ? confirmed : discarded;
  for (const std::u16string& word : aRight) saved.Add(word, nullptr);

  TSpellerConfirmDialog dialog;
  dialog.Model().Prepare(options, aSegments, confirmed, discarded, aSpeller);
  if (!dialog.Model().RunSpellCheck(false)) return false;
  dialog.RestoreLayout(aLayout);
  dialog.show();
  IdlePass();
  QAction* step = aFontSize > dialog.FontSize() ? dialog.ActionLayoutIncFontSize
                                                : dialog.ActionLayoutDecFontSize;
  while (dialog.FontSize() != aFontSize && step->isEnabled()) {
    step->trigger();
    IdlePass();
  }
  // The first row (the most instances in False Alarms mode) at its last instance.
  QTreeView* list = dialog.WordListView;
  if (list->model()->rowCount() > 0) {
    list->setFocus();
    list->setCurrentIndex(list->model()->index(0, 0));
    IdlePass();
    dialog.SegmentPanel->CurrentSegmentEdit->setValue(
        dialog.SegmentPanel->CurrentSegmentEdit->maximum());
    IdlePass();
  }
  const bool saved_ok = tools::SavePicture(dialog.grab(), aFile);
  dialog.hide();
  return saved_ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  std::filesystem::path file = VETTRA_SAMPLE_FILE;
  if (!tools::ReadArguments(argc, argv, "render_review_window", out, file)) return 2;
  QApplication app(argc, argv);
  try {
    const TSegmentDataList segments = ReadSegments(file);
    TNxAddendumFilesList addendums(u"VettraQASpellerH_bg_BG.");
    auto speller = std::make_shared<TSpellerSpanish>(addendums);
    // Every other unknown word starts on the right, so that both lists hold words.
    std::vector<std::u16string> right;
    const std::vector<std::u16string> words = UnknownWords(segments, *speller);
    for (std::size_t i = 0; i < words.size(); i += 2) right.push_back(words[i]);

    std::filesystem::create_directories(out);
    bool ok = true;
    for (auto [mode, name] : {std::pair{TSpellerConfirmDialog::wmDiscard, "false_alarms"},
                              std::pair{TSpellerConfirmDialog::wmAccept, "real_misspellings"}}) {
      for (int size : {8, 14}) {
        const std::string picture =
            "review_" + std::string(name) + "_" + std::to_string(size) + "pt.png";
        ok = Render(segments, speller, right, mode, size, out / picture) && ok;
      }
    }
    const std::pair<TWindowLayout, const char*> kept[] = {
        {{700, 460, 260, false}, "review_kept_700x460_panel260.png"},
        {{5000, 4000, 300, false}, "review_kept_5000x4000_panel300.png"}};
    for (const auto& [layout, picture] : kept)
      ok = Render(segments, speller, right, TSpellerConfirmDialog::wmDiscard, 10, out / picture,
                  layout) &&
           ok;
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "render_review_window: " << e.what() << "\n";
    return 1;
  }
}
