// Renders the review window's word list on a bilingual file (the bundled sample unless one is
// named) to PNG pictures: the focused row's instance counter (also in a narrow column), samples
// cut to the column with "...", the suggestion tip of an underlined word (the dictionary's own
// suggestions, asked for on the tip's thread) and each of the four popups, the list popups
// with two active addendums.
//
//   render_word_list [--out FOLDER] [FILE]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.

#include <QApplication>
#include <QEventLoop>
#include <QHeaderView>
#include <QHelpEvent>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <tuple>

#include "engine/addendum_files.h"
#include "engine/speller_spanish.h"
#include "gui/qt_text.h"
#include "host/input.h"
#include "host/placeholders.h"
#include "review/instance_panel.h"
#include "review/review_commands.h"
#include "review/speller_confirm_dialog.h"
#include "review/word_list_view.h"
#include "tools/render_support.h"

namespace {

using namespace vettra;
using tools::IdlePass;
using tools::ReadSegments;
using tools::SavePicture;

// The list and the controls beside it.
QPixmap ListArea(TSpellerConfirmDialog& aDialog) {
  return aDialog.WordListPanel->grab();
}

// A popup as it opens at aWhere.
bool RenderPopup(QMenu* aPopup, const QPoint& aWhere, const std::filesystem::path& aFile) {
  aPopup->popup(aWhere);
  IdlePass();
  const bool saved = SavePicture(aPopup->grab(), aFile);
  aPopup->close();
  IdlePass();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path out = ".";
  std::filesystem::path file = VETTRA_SAMPLE_FILE;
  if (!tools::ReadArguments(argc, argv, "render_word_list", out, file)) return 2;
  QApplication app(argc, argv);
  try {
    std::filesystem::create_directories(out);
    const TSegmentDataList segments = ReadSegments(file);
    // Two active addendums and an inactive one, in a folder of their own.
    const std::filesystem::path folder = out / "addendums";
    std::filesystem::create_directories(folder);
    TNxAddendumFilesList addendums(u"VettraQASpellerH_bg_BG.");
    addendums.SetBaseDir(folder.u16string());
    addendums.AddAddendum(u"Имена");
    addendums.AddAddendum(u"Стари").SetIsActive(false);
    addendums.AddAddendum(u"Марки");
    auto speller = std::make_shared<TSpellerSpanish>(addendums);

    TSpellerConfirmDialog::TOptions options;
    options.Addendums = &addendums;
    TUnknownWordList confirmed;
    TUnknownWordList discarded;
    TSpellerConfirmDialog dialog;
    dialog.Model().Prepare(options, segments, confirmed, discarded, speller);
    if (!dialog.Model().RunSpellCheck(false)) return 1;
    dialog.setGeometry(0, 0, 900, 620);
    dialog.show();
    IdlePass();
    TWordListView& list = *dialog.WordListView;
    bool ok = true;

    // The focused row at its second instance.
    list.setFocus();
    list.setCurrentIndex(list.model()->index(0, 0));
    IdlePass();
    dialog.SegmentPanel->CurrentSegmentEdit->setValue(2);
    IdlePass();
    ok = SavePicture(ListArea(dialog), out / "word_list_counter.png") && ok;
    list.header()->resizeSection(1, 40);
    list.RefitColumns();
    IdlePass();
    ok = SavePicture(list.grab(QRect(0, 0, list.width(), 140)),
                     out / "word_list_counter_narrow.png") &&
         ok;
    list.header()->resizeSection(1, 68);

    // Samples cut to the column: long targets with the unknown word in their middle, at two
    // widths, "..." on the cut sides.
    {
      TSegmentDataList longSegments;
      for (const char16_t* target :
           {u"След като инсталацията завърши успешно, рестартирайте компютъра си и отворете "
            u"програмата отново, за да видите новите настройки на дириктория с документите, "
            u"които сте избрали в предишната стъпка на съветника за настройка.",
            u"Ако файлът не може да бъде отворен, проверете дали имате права за четене в "
            u"папката и дали друга програма не го държи заключен в момента, след което "
            u"опитайте пак с неуспешнно зададения път или изберете друг файл от списъка."}) {
        longSegments.push_back(std::make_unique<TSegmentData>(nullptr, u"", target));
      }
      TUnknownWordList longConfirmed;
      TUnknownWordList longDiscarded;
      TSpellerConfirmDialog wide;
      wide.Model().Prepare(options, longSegments, longConfirmed, longDiscarded, speller);
      wide.Model().RunSpellCheck(false);
      for (int width : {1000, 700}) {
        wide.setGeometry(0, 0, width, 420);
        wide.show();
        IdlePass();
        ok = SavePicture(wide.WordListView->grab(QRect(0, 0, wide.WordListView->width(), 80)),
                         out / ("word_list_samples_cut_" + std::to_string(width) + ".png")) &&
             ok;
      }
    }

    // The tip of the underlined word in the second row.
    list.viewport()->repaint();
    const TWordListView::THotRect& hot = list.HotRects()[1];
    const QPoint word((hot.Left + hot.Right) / 2, (hot.Top + hot.Bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, word, list.viewport()->mapToGlobal(word), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    QHelpEvent ask(QEvent::ToolTip, word, list.viewport()->mapToGlobal(word));
    QApplication::sendEvent(list.viewport(), &ask);
    for (int i = 0; i < 200 && list.TipStatus() != TWordListView::tsShown; ++i) IdlePass(10);
    QPixmap shot = dialog.grab();
    {
      QPainter painter(&shot);
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QTipLabel") && widget->isVisible()) {
          painter.drawPixmap(dialog.mapFromGlobal(widget->pos()), widget->grab());
        }
      }
    }
    std::cout << "tip: " << ToQString(list.TipContent()).toStdString() << "\n";
    ok = SavePicture(shot, out / "word_list_tip.png") && ok;

    // The popups: the list popups with their addendum entries, the drop-down menus.
    ok = RenderPopup(dialog.WordListPopup, list.viewport()->mapToGlobal(QPoint(40, 40)),
                     out / "popup_word_list.png") &&
         ok;
    dialog.Commands().ActionDiscardSelectionExecute();
    IdlePass();
    ok = RenderPopup(dialog.ExcludedPopup,
                     dialog.ExcludedListBox->viewport()->mapToGlobal(QPoint(20, 20)),
                     out / "popup_excluded.png") &&
         ok;
    for (auto [button, popup, name] :
         {std::tuple{dialog.DiscardButton, dialog.DiscardPopup, "popup_discard.png"},
          std::tuple{dialog.AcceptButton, dialog.AcceptPopup, "popup_accept.png"}}) {
      ok = RenderPopup(popup, button->mapToGlobal(QPoint(1, button->height() + 1)), out / name) &&
           ok;
    }
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::cerr << "render_word_list: " << e.what() << "\n";
    return 1;
  }
}
