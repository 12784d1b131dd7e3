/*
 * Runs the modal review of a check's unknown words. Execute has the model check the segments,
 * opens the window only if that succeeded, and hands options and decisions back only on OK. Menu
 * and button actions lead to handlers here, to the export or to TReviewCommands, which work on the
 * shared model; the window registers as the model's view, so changes come back to it as view
 * calls. Enabled states, column widths and the instance panel are brought up to date by an idle
 * update hooked to the event dispatcher, which stands still while the window is hidden or its
 * lists are being rebuilt.
 */
#include "review/speller_confirm_dialog.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QUrl>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <tuple>
#include <utility>

#include "about/base_about_dialog.h"
#include "about/version_info.h"
#include "addendum/addendums_dir_dialog.h"
#include "addendum/manage_addendums_dialog.h"
#include "engine/addendum_files.h"
#include "gui/desktop_open.h"
#include "gui/guarded.h"
#include "gui/qt_text.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "platform/text.h"
#include "review/instance_panel.h"
#include "review/menu_item.h"
#include "review/progress_dialog.h"
#include "review/review_commands.h"
#include "review/speller_confirm_options_frame.h"
#include "review/word_list_export.h"
#include "review/word_list_item_models.h"
#include "review/word_list_view.h"

namespace vettra {
namespace {

// Whether no row or a single one is selected; read from the selection's ranges, since the idle
// update asks very often and a large selection holds many rows.
bool AtMostOneRowSelected(const QItemSelectionModel& aSelection) {
  // One row may be covered by several ranges, so counting ranges would not do. Ranges 3-3 and 3-3
  // still mean one row, 3-3 and 5-5 mean two, and 3-4 alone is already two. An empty selection
  // skips the loop and gives true.
  const QItemSelection ranges = aSelection.selection();
  for (const QItemSelectionRange& range : ranges) {
    if (range.top() != range.bottom() || range.top() != ranges.first().top()) return false;
  }
  return true;
}

// Limits in points for Enlarge and Reduce Font. ApplyFontSize does not clamp; the range is kept by
// UpdateActionStates, which disables the action that would step past a limit. A new caller of
// ApplyFontSize has to keep to it itself.
constexpr int kMinFontSize = 8;
constexpr int kMaxFontSize = 14;

// The caption from the plug-in's version block, or the form's own when none can be read.
QString WindowCaption() {
  const TVersionStrings* version = ModuleVersionStrings();
  if (version == nullptr || version->FileDescription.empty())
    return QStringLiteral("Norlith Vettra Spell Checker");
  return ToQString(version->FileDescription);
}

}  // namespace

int TSpellerConfirmDialog::Execute(QWidget* aOwner, TOptions& aOptions,
                                   const TSegmentDataList& aSegments, TUnknownWordList& aConfirmed,
                                   TUnknownWordList& aDiscarded,
                                   std::shared_ptr<IVtSpeller> aSpeller, int32_t* aUnreviewed,
                                   const TWindowLayout& aLayout,
                                   std::optional<TWindowLayout>* aClosedLayout) {
  // Declared ahead of the dialog, so this reference is released only after the dialog and its
  // model are destroyed.
  std::shared_ptr<IVtSpeller> speller = std::move(aSpeller);  // held for the whole review
  auto dialog = std::make_unique<TSpellerConfirmDialog>(aOwner);
  dialog->FModel.Prepare(aOptions, aSegments, aConfirmed, aDiscarded, speller);
  bool checked;
  {
    // Later check runs inside the window use the window's own progress bar.
    struct TFreeProgress {
      // A destructor does the freeing, so that it happens on every way out of the block, also when
      // the check throws and the error passes on to the caller.
      ~TFreeProgress() { TProgressDialog::FreeGlobal(); }
    } freeProgress;
    checked = dialog->FModel.RunSpellCheck(false);
  }
  // Returns before the window was ever shown, so aClosedLayout keeps what the caller put in it.
  if (!checked) return kModalResultCancel;
  dialog->RestoreLayout(aLayout);
  int result = dialog->exec();
  // A layout is no decision: kept after Cancel too.
  if (aClosedLayout != nullptr) *aClosedLayout = dialog->Layout();
  if (result == kModalResultOk) {
    aOptions = dialog->FModel.Options();
    dialog->FModel.CollectResults();
    if (aUnreviewed != nullptr) *aUnreviewed = dialog->FModel.UnreviewedCount();
  }
  return result;
}

TSpellerConfirmDialog::TSpellerConfirmDialog(QWidget* aOwner)
    : QDialog(aOwner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
  setObjectName("SpellerConfirmDialog");
  setWindowTitle("Norlith Vettra Spell Checker");
  setMinimumSize(540, 360);
  setSizeGripEnabled(false);
  CreateActions();
  CreateControls();
  CreateMenus();
  // ConnectActions copies the pointers to controls, menus and actions into TReviewCommands, so it
  // has to come after all three Create calls. FormCreate follows, because it measures and labels
  // what they made.
  ConnectActions();
  FModel.SetView(this);
  FormCreate();
  // The idle update: before the event loop waits, and on every pass of a loop that does not
  // wait (processEvents), as an idle handler sees them.
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
            [this] { MainActionListUpdate(); });
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, [this] { MainActionListUpdate(); });
  }
}

TSpellerConfirmDialog::~TSpellerConfirmDialog() {
  // The commands go while the controls they watch are whole.
  delete FCommands;
  FCommands = nullptr;
  // The base destructor moves the focus away, and neither the application nor the event loop
  // must report to a dialog that is no longer one.
  disconnect(qApp, nullptr, this, nullptr);
  if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
    disconnect(dispatcher, nullptr, this, nullptr);
  // FModel is a member and so is destroyed only after this body has run. Without a view it can no
  // longer call into a window that is partly gone.
  FModel.SetView(nullptr);
}

// Sorts the actions by who carries them out: handlers of the window, the word list export, or
// TReviewCommands. The two selection moves go to handlers of the window that only pass the call on
// to FCommands, so they too need the object created further down before they can fire.
void TSpellerConfirmDialog::ConnectActions() {
  auto on = [this](QAction* aAction, void (TSpellerConfirmDialog::*aHandler)()) {
    connect(aAction, &QAction::triggered, this,
            [this, aHandler] { Guarded(this, [this, aHandler] { (this->*aHandler)(); }); });
  };
  on(ActionDiscardSelection, &TSpellerConfirmDialog::ActionDiscardSelectionExecute);
  on(ActionAcceptSelection, &TSpellerConfirmDialog::ActionAcceptSelectionExecute);
  on(ActionInstancePrevious, &TSpellerConfirmDialog::ActionInstancePreviousExecute);
  on(ActionInstanceNext, &TSpellerConfirmDialog::ActionInstanceNextExecute);
  on(ActionLayoutIncFontSize, &TSpellerConfirmDialog::ActionLayoutIncFontSizeExecute);
  on(ActionLayoutDecFontSize, &TSpellerConfirmDialog::ActionLayoutDecFontSizeExecute);
  on(ActionLayoutSwapWorkingMode, &TSpellerConfirmDialog::ActionLayoutSwapWorkingModeExecute);
  on(ActionSpellerCheck, &TSpellerConfirmDialog::ActionSpellerCheckExecute);
  on(ActionManageAddendums, &TSpellerConfirmDialog::ActionManageAddendumsExecute);
  on(ActionAddendumsDir, &TSpellerConfirmDialog::ActionAddendumsDirExecute);
  on(ActionHelpHelp, &TSpellerConfirmDialog::ActionHelpHelpExecute);
  on(ActionHelpAbout, &TSpellerConfirmDialog::ActionHelpAboutExecute);
  // The export reports its own failures and never changes the lists.
  const std::tuple<QAction*, TExportList, TExportTarget> exports[] = {
      {ActionDiscardCopy, elLeft, etClipboard},    {ActionDiscardOpenMSWord, elLeft, etWord},
      {ActionDiscardOpenMSExcel, elLeft, etExcel}, {ActionAcceptCopy, elRight, etClipboard},
      {ActionAcceptOpenMSWord, elRight, etWord},   {ActionAcceptOpenMSExcel, elRight, etExcel}};
  // The list and the target are captured by value, because the table is gone once this method
  // returns while the connections last as long as the window.
  for (const auto& [action, list, target] : exports) {
    connect(action, &QAction::triggered, this,
            [this, list, target] { ExportWordList(*this, FModel, list, target); });
  }
  TReviewCommands::TControls controls;
  controls.Window = this;
  controls.WordListPanel = WordListPanel;
  controls.WordListView = WordListView;
  controls.ExcludedListBox = ExcludedListBox;
  controls.DiscardButton = DiscardButton;
  controls.AcceptButton = AcceptButton;
  controls.DiscardPopup = DiscardPopup;
  controls.AcceptPopup = AcceptPopup;
  controls.WordListPopup = WordListPopup;
  controls.ExcludedPopup = ExcludedPopup;
  controls.miWordListManageAddendums = miWordListManageAddendums;
  controls.miExcludedManageAddendums = miExcludedManageAddendums;
  controls.ActionDiscardSelection = ActionDiscardSelection;
  controls.ActionDiscardAll = ActionDiscardAll;
  controls.ActionAcceptSelection = ActionAcceptSelection;
  controls.ActionAcceptAll = ActionAcceptAll;
  controls.ActionDiscardOpenMSWord = ActionDiscardOpenMSWord;
  controls.ActionDiscardOpenMSExcel = ActionDiscardOpenMSExcel;
  controls.ActionDiscardCopy = ActionDiscardCopy;
  controls.ActionAcceptOpenMSWord = ActionAcceptOpenMSWord;
  controls.ActionAcceptOpenMSExcel = ActionAcceptOpenMSExcel;
  controls.ActionAcceptCopy = ActionAcceptCopy;
  // Passed as a function because the active list changes with the focus; a pointer copied here
  // would stay at its value of this moment.
  controls.ActiveList = [this] { return FActiveList; };
  // Released explicitly in the destructor, ahead of the controls whose pointers it has been given.
  FCommands = new TReviewCommands(FModel, controls);
  auto command = [this](QAction* aAction, void (TReviewCommands::*aHandler)()) {
    // Turns the member pointer into a callable that takes the command object. FCommands is read
    // when the action fires, not when it is connected.
    const auto handler = std::mem_fn(aHandler);
    connect(aAction, &QAction::triggered, this,
            [this, handler] { Guarded(this, [this, &handler] { handler(*FCommands); }); });
  };
  command(ActionDiscardAll, &TReviewCommands::ActionDiscardAllExecute);
  command(ActionDiscardUpper, &TReviewCommands::ActionDiscardUpperExecute);
  command(ActionDiscardUpperInSource, &TReviewCommands::ActionDiscardUpperInSourceExecute);
  command(ActionDiscardAbbreviations, &TReviewCommands::ActionDiscardAbbreviationsExecute);
  command(ActionAcceptAll, &TReviewCommands::ActionAcceptAllExecute);
  command(ActionAcceptUpper, &TReviewCommands::ActionAcceptUpperExecute);
  command(ActionAcceptUpperInSource, &TReviewCommands::ActionAcceptUpperInSourceExecute);
  command(ActionAcceptAbbreviations, &TReviewCommands::ActionAcceptAbbreviationsExecute);
  command(ActionDiscardMenu, &TReviewCommands::ActionDiscardMenuExecute);
  command(ActionAcceptMenu, &TReviewCommands::ActionAcceptMenuExecute);
  // The focused row's counter and sample follow the instance selector.
  WordListView->SetInstancePosition([this] { return SegmentPanel->CurrentSegmentEdit->value(); });
  OptionsFrame->SetOnApply(
      [this](TSpellerConfirmOptionsFrame*) { Guarded(this, [this] { OptionsFrameApply(); }); });
}

// Gives the window its first look while it is still hidden. The font comes first because the
// layout methods measure with it; resizing the window later sends the word list panel through its
// layout again by way of eventFilter.
void TSpellerConfirmDialog::FormCreate() {
  // The desktop's own UI font.
  QFont uiFont = font();
  uiFont.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  setFont(uiFont);
  // A starting size for measuring; the first show replaces it with 10 points through FormActivate.
  ApplyFontSize(9);
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect desktop = screen->virtualGeometry();
    // Four fifths of the desktop, but not below the window's minimum. A desktop of 1920 by 1080
    // gives 1536 by 864; one of 640 by 400 would give 512 by 320 and is raised to 540 by 360.
    // Multiplying before dividing keeps the integer result exact to the pixel.
    resize(std::max(540, desktop.width() * 8 / 10), std::max(360, desktop.height() * 8 / 10));
    FBitsPerPixel = screen->depth();
  } else {
    resize(675, 483);
  }
  setWindowTitle(WindowCaption());
  ActionInstancePrevious->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
  ActionInstanceNext->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
  UpdateModeLabel();
  UpdateModeMenus();
  // The idle update passes over a hidden window, so the first states have to be set here.
  UpdateActionStates();
}

void TSpellerConfirmDialog::reject() {
  // Cancel, Escape and the close box throw the moves away: not without asking.
  if (FModel.MovesMade() &&
      platform::ShowMessage(platform::MessageKind::Question, ToU16(windowTitle()),
                            u"Discard the decisions of this review?",
                            platform::MessageButtons::YesNo) != platform::MessageResult::Yes) {
    return;
  }
  // Calls done with the window's own cancel code, since QDialog::reject would end with 0, and
  // callers of Execute are promised 2. When the question above is not answered with Yes, done is
  // not reached and the window stays open.
  done(kModalResultCancel);
}

void TSpellerConfirmDialog::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  // Comes after the base call, and before FormActivate lays the panels out again: the kept panel
  // height can be applied only once the splitter has a real size.
  PlaceKeptSplitter();
  FormActivate();
}

bool TSpellerConfirmDialog::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The panel's children are placed by hand and not by a Qt layout, so each change of its size has
  // to repeat the placement. The event is passed on, not consumed, so the panel still handles it
  // itself.
  if (aWatched == WordListPanel && aEvent->type() == QEvent::Resize) LayoutWordListPanel();
  return QDialog::eventFilter(aWatched, aEvent);
}

void TSpellerConfirmDialog::RunChildDialog(const std::function<void()>& aShow) {
  aShow();
  // The window is the active one again; not every environment makes it so (no window manager,
  // the offscreen platform), so the window asks for it and does what activation does itself.
  activateWindow();
  FormActivate();
}

// Reached from showEvent and after every child dialog. Each time it sets 10 points and goes back
// to the first row of each list that has one, whatever was selected before.
void TSpellerConfirmDialog::FormActivate() {
  ApplyFontSize(10);
  // First rows selected; the focus goes to the word list, or to the right-hand list when the
  // word list is empty.
  QItemSelectionModel* left = WordListView->selectionModel();
  QItemSelectionModel* right = ExcludedListBox->selectionModel();
  if (FWordListModel->rowCount(QModelIndex()) > 0) {
    // Sets the current row as well as the selection, because RefreshInstance goes by the current
    // row and not by the selected ones.
    left->setCurrentIndex(FWordListModel->index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    WordListView->setFocus();
  }
  right->clearSelection();
  if (FExcludedModel->rowCount(QModelIndex()) > 0) {
    // Neither clearSelection nor select moves the current entry, so FollowSelection has to bring
    // it to the selected row; otherwise the instance panel could show a word other than the
    // highlighted one.
    right->select(FExcludedModel->index(0, 0), QItemSelectionModel::Select);
    FollowSelection(*right);
    // The window's focus control, which is set before the window is active.
    if (focusWidget() != WordListView) ExcludedListBox->setFocus();
  } else {
    // Also reached when both lists are empty: the word list then takes the focus although it has
    // no rows.
    WordListView->setFocus();
  }
}

void TSpellerConfirmDialog::ApplyFontSize(int aSize) {
  FFontSize = aSize;
  QFont f = font();
  f.setPointSize(aSize);
  setFont(f);
  // The frame and the label take the new font before LayoutWordListPanel runs, since that method
  // stacks the lists below them by their heights.
  OptionsFrame->SetFontSize(aSize);
  Label1->adjustSize();
  LayoutWordListPanel();
  SegmentPanel->ApplyFont(f);
  LayoutRightPanel();
  // The status line stays readable at every size.
  MainStatusBar->setFixedHeight(std::max(19, QFontMetrics(f).height() + 4));
}

void TSpellerConfirmDialog::LayoutRightPanel() {
  // The buttons keep their designed size unless their captions need more at a larger font.
  const QFontMetrics metrics(font());
  const std::array<QPushButton*, 4> buttons = {CloseButton, CancelButton, HelpButton, AboutButton};
  // Each caption gets 16 pixels beyond its text, so one up to 49 wide keeps the 65 and one of 70
  // widens all four buttons to 86.
  int width = 65;
  for (QPushButton* button : buttons)
    width = std::max(width, metrics.horizontalAdvance(button->text()) + 16);
  const int height = std::max(25, metrics.height() + 10);
  // The first gap is one pixel larger than the others: at the height of 25 the tops are 8, 40, 71
  // and 102. The panel is then made 15 wider than the buttons, 8 on the left and 7 on the right.
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
    buttons[i]->setGeometry(8, 8 + i * (height + 6) + (i > 0 ? 1 : 0), width, height);
  RightPanel->setFixedWidth(width + 15);
}

// Places the panel's children from its current size. At a width of 600 the word list covers 5 to
// 403, the move buttons start at 409 and the right-hand list covers 453 to 593, leaving 7 at the
// edge. Sizes are held at zero or more, since a panel narrower than 202 would give the word list a
// negative width.
void TSpellerConfirmDialog::LayoutWordListPanel() {
  const int w = WordListPanel->width();
  const int h = WordListPanel->height();
  // Only a collapsed frame is stretched to the panel's width; an expanded one keeps the geometry
  // it has.
  if (!OptionsFrame->Expanded()) {
    OptionsFrame->setGeometry(5, 8, std::max(0, w - 11), OptionsFrame->height());
  }
  const int labelTop = OptionsFrame->y() + OptionsFrame->height() + 8;
  Label1->move(8, labelTop);
  const int listTop = labelTop + Label1->height() + 3;
  const int listHeight = std::max(0, h - listTop - 6);
  // The word list stretches; the buttons and the right-hand list keep to the right edge.
  WordListView->setGeometry(5, listTop, std::max(0, w - 197 - 5), listHeight);
  DiscardButton->setGeometry(w - 191, listTop, 25, 25);
  DiscardMenuButton->setGeometry(w - 167, listTop, 17, 25);
  AcceptButton->setGeometry(w - 191, listTop + 32, 25, 25);
  AcceptMenuButton->setGeometry(w - 167, listTop + 32, 17, 25);
  ExcludedListBox->setGeometry(w - 147, listTop, 140, listHeight);
  ExcludedLabel->move(w - 147, labelTop);
  // Called after the right-hand list has its width, because the choice of caption depends on it.
  UpdateModeLabel();
  // Keeps the frame above its siblings, so that it stays usable wherever they overlap.
  OptionsFrame->raise();
}

void TSpellerConfirmDialog::UpdateModeLabel() {
  const bool accept = FModel.WorkingMode() == wmAccept;
  ExcludedLabel->setText(accept ? "Real &Misspellings" : "&False Alarms");
  ExcludedLabel->adjustSize();
  // A large font can make the full caption wider than the list, which the layout sets to 140, and
  // the short form then replaces it. Since each call starts again from the full caption, it comes
  // back when the font shrinks.
  if (ExcludedLabel->width() > ExcludedListBox->width()) {
    ExcludedLabel->setText(accept ? "&Misspellings" : "&False Al.");
    ExcludedLabel->adjustSize();
  }
}

// Words the menus for the current mode. The verb for moving right is Confirm where the right-hand
// list gathers misspellings and Discard where it gathers false alarms; the verb for moving left
// undoes it. Captions are built from the action's text, not from the item's last caption, so a
// change of mode replaces the verb and does not add a second one.
void TSpellerConfirmDialog::UpdateModeMenus() {
  const bool accept = FModel.WorkingMode() == wmAccept;
  const QString right = accept ? "Confirm" : "Discard";
  const QString left = accept ? "Unconfirm" : "Accept";
  for (TMenuItem* item : {miWordListDiscardSelection, miWordListDiscardAll})
    item->SetCaption(right + ' ' + item->Action()->text());
  miWordListDiscard->setTitle(right);
  for (TMenuItem* item : {miExcludedAcceptSelection, miExcludedAcceptAll})
    item->SetCaption(left + ' ' + item->Action()->text());
  miExcludedAccept->setTitle(left);
  // The rules that move words right exist only in False Alarms mode.
  for (QAction* action : {ActionDiscardUpper, ActionDiscardUpperInSource,
                          ActionDiscardAbbreviations, miWordListDiscard->menuAction()}) {
    // Visibility depends on the mode alone. Whether these actions are enabled is decided
    // separately, in UpdateActionStates.
    action->setVisible(!accept);
  }
}

// Runs on nearly every turn of the event loop, so it has to stay cheap when nothing has changed:
// the refit waits for a flag. New steps should keep to this.
void TSpellerConfirmDialog::MainActionListUpdate() {
  // Like an idle handler: only while the window is shown and its lists are not being rebuilt.
  if (!isVisible() || FUpdateDepth > 0) return;
  Guarded(this, [this] {
    // An expanded options frame left without Apply collapses and forgets its edits.
    QWidget* focused = focusWidget();
    // The frame collapses only when some other widget holds the focus; with no focus widget at all
    // it stays open.
    if (OptionsFrame->Expanded() && focused != nullptr && focused != OptionsFrame &&
        !OptionsFrame->isAncestorOf(focused)) {
      OptionsFrame->Undo();
      OptionsFrame->SetExpanded(false);
    }
    // With a single selection the focused row is the selected one.
    QItemSelectionModel* left = WordListView->selectionModel();
    const QModelIndex current = left->currentIndex();
    // The current row can part from the selection, for example when the selection is cleared. This
    // joins them again, but leaves a selection of several rows alone, since selecting the current
    // row would throw it away.
    if (FWordListModel->rowCount(QModelIndex()) > 0 && current.isValid() &&
        AtMostOneRowSelected(*left) && !left->isRowSelected(current.row(), QModelIndex())) {
      left->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    const int clientWidth = WordListView->viewport()->width();
    // The stored width starts at -1, so the first pass always asks for a refit. Measuring the
    // viewport also catches a vertical scroll bar that appears or goes while the window keeps its
    // size.
    if (clientWidth != FListClientWidth) {
      FListClientWidth = clientWidth;
      FDoListResize = true;
    }
    // A divider dragged or double-clicked asks for a refit too.
    if (WordListView->FDoListResize) {
      WordListView->FDoListResize = false;
      FDoListResize = true;
    }
    if (FDoListResize) {
      // Cleared before the call, so that a request raised during the refit is kept for the next
      // pass.
      FDoListResize = false;
      RefitColumns();
    }
    UpdateActionStates();
    RefreshInstance();
  });
}

// Sets the enabled states from what the lists hold now. The moves out of the word list ask the
// item model, which is what the view shows, while the exports ask the review model, which is what
// they are given to read.
void TSpellerConfirmDialog::UpdateActionStates() {
  const bool leftRows = FWordListModel->rowCount(QModelIndex()) > 0;
  const bool rightEntries = FModel.Excluded().Count() > 0;
  ActionDiscardSelection->setEnabled(WordListView->selectionModel()->hasSelection());
  for (QAction* action : {ActionDiscardMenu, ActionDiscardAll, ActionDiscardUpper,
                          ActionDiscardUpperInSource, ActionDiscardAbbreviations}) {
    action->setEnabled(leftRows);
  }
  for (QAction* action : {ActionDiscardCopy, ActionDiscardOpenMSWord, ActionDiscardOpenMSExcel})
    action->setEnabled(FModel.UnknownWords().Count() > 0);
  ActionAcceptSelection->setEnabled(ExcludedListBox->selectionModel()->hasSelection());
  for (QAction* action : {ActionAcceptAll, ActionAcceptMenu, ActionAcceptUpper,
                          ActionAcceptUpperInSource, ActionAcceptAbbreviations, ActionAcceptCopy,
                          ActionAcceptOpenMSWord, ActionAcceptOpenMSExcel}) {
    action->setEnabled(rightEntries);
  }
  ActionLayoutIncFontSize->setEnabled(FFontSize < kMaxFontSize);
  ActionLayoutDecFontSize->setEnabled(FFontSize > kMinFontSize);
  // The submenus copy the states of actions set above, so these lines have to stay last.
  miWordListDiscard->menuAction()->setEnabled(ActionDiscardMenu->isEnabled());
  miWordListExport->menuAction()->setEnabled(ActionDiscardCopy->isEnabled());
  miExcludedAccept->menuAction()->setEnabled(ActionAcceptMenu->isEnabled());
  miExcludedExport->menuAction()->setEnabled(ActionAcceptCopy->isEnabled());
}

// Finds the word behind the active list's current row and hands it to the instance panel. With no
// active list, no current row or a row past the end of the model's list, the word stays null and
// the text empty.
void TSpellerConfirmDialog::RefreshInstance() {
  const TUnknownWord* word = nullptr;
  std::u16string text;
  if (FActiveList == WordListView) {
    const QModelIndex current = WordListView->selectionModel()->currentIndex();
    if (current.isValid() && current.row() < FModel.UnknownWords().Count()) {
      word = FModel.UnknownWords()[current.row()];
      text = word->Text();
    }
  } else if (FActiveList == ExcludedListBox) {
    const QModelIndex current = ExcludedListBox->selectionModel()->currentIndex();
    if (current.isValid() && current.row() < FModel.Excluded().Count()) {
      word = FModel.Excluded().Word(current.row());
      // The right-hand list gives its own text for a row, where the word list takes the text from
      // the word itself.
      text = FModel.Excluded().Text(current.row());
    }
  }
  // The focused row shows the instance number (in its Instances cell).
  if (SegmentPanel->Refresh(word, std::move(text)) && WordListView->hasFocus())
    WordListView->viewport()->update();
}

void TSpellerConfirmDialog::WordListViewEnter() {
  FActiveList = WordListView;
}

void TSpellerConfirmDialog::ExcludedListBoxEnter() {
  FActiveList = ExcludedListBox;
}

// Focus on any other widget leaves the active list as it was, so the instance panel keeps its word
// while its own controls are in use.
void TSpellerConfirmDialog::FocusChanged(QWidget* /*aOld*/, QWidget* aNow) {
  if (aNow == WordListView) WordListViewEnter();
  if (aNow == ExcludedListBox) ExcludedListBoxEnter();
}

void TSpellerConfirmDialog::ActionInstancePreviousExecute() {
  SegmentPanel->ActionInstancePreviousExecute();
}

void TSpellerConfirmDialog::ActionInstanceNextExecute() {
  SegmentPanel->ActionInstanceNextExecute();
}

void TSpellerConfirmDialog::ActionLayoutIncFontSizeExecute() {
  ApplyFontSize(FFontSize + 1);
}

void TSpellerConfirmDialog::ActionLayoutDecFontSizeExecute() {
  ApplyFontSize(FFontSize - 1);
}

void TSpellerConfirmDialog::ActionLayoutSwapWorkingModeExecute() {
  // The call in the condition performs the switch and returns the new mode, so the message
  // describes the mode just entered.
  const char* message =
      FModel.ToggleWorkingMode() == wmDiscard
          ? "You are now in False Alarms mode.\nPlease move to the False Alarms list box all "
            "words that are not spelling errors."
          : "You are now in Real Misspellings mode.\nPlease move to the Real Misspellings list "
            "box all words that are spelling errors.";
  platform::ShowMessage(platform::MessageKind::Information, platform::Utf8ToUtf16(kMessageTitle),
                        platform::Utf8ToUtf16(message));
}

void TSpellerConfirmDialog::ActionSpellerCheckExecute() {
  // True marks a re-check inside the open window, where Execute passes false for the first run.
  // The result is not needed here: the window stays open either way.
  FModel.RunSpellCheck(true);
}

void TSpellerConfirmDialog::OptionsFrameApply() {
  // Starts from a copy of the model's options, so that only the speller part changes and the rest,
  // such as the addendum list, is kept. They are set before the check, which is to run with them.
  TOptions options = FModel.Options();
  options.Speller = OptionsFrame->Options();
  FModel.SetOptions(options);
  FModel.RunSpellCheck(true);
  WordListView->setFocus();
}

void TSpellerConfirmDialog::ActionManageAddendumsExecute() {
  TNxAddendumFilesList* addendums = FModel.Options().Addendums;
  // The options may carry no addendum list; the command then does nothing.
  if (addendums == nullptr) return;
  // The changes take effect at the next check, whose speller reloads its special words.
  RunChildDialog([this, addendums] {
    // Lives inside the function, so the dialog is destroyed before RunChildDialog activates this
    // window and moves the focus.
    TManageAddendumsDialog dialog(this);
    dialog.ShowModal(*addendums);
  });
  addendums->Refresh();
}

void TSpellerConfirmDialog::ActionAddendumsDirExecute() {
  TNxAddendumFilesList* addendums = FModel.Options().Addendums;
  if (addendums == nullptr) return;
  RunChildDialog([this, addendums] {
    TAddendumsDirDialog dialog(this);
    dialog.AddendumsDir = addendums->BaseDir();
    // The field carries the directory both ways: it is preset with the current one and read back
    // only on OK, so Cancel leaves the list's directory unchanged.
    if (dialog.ShowModal() == kModalResultOk) addendums->SetBaseDir(dialog.AddendumsDir);
  });
}

void TSpellerConfirmDialog::ActionHelpHelpExecute() {
  const std::filesystem::path page = platform::OwnModuleDir() / kHelpFileName;
  std::error_code error;
  // The overload with an error code reports a failed lookup as false and does not throw. A missing
  // page then skips the desktop call, and both failures end in the same message.
  const bool opened = std::filesystem::is_regular_file(page, error) &&
                      OpenWithDesktop(QUrl::fromLocalFile(ToQString(page.u16string())));
  if (!opened) {
    platform::ShowMessage(platform::MessageKind::Error, ToU16(windowTitle()),
                          u"The help page " + page.u16string() + u" could not be opened.");
  }
}

void TSpellerConfirmDialog::ActionHelpAboutExecute() {
  RunChildDialog([this] { TBaseAboutDialog::Execute(this); });
}

void TSpellerConfirmDialog::ActionDiscardSelectionExecute() {
  // FCommands exists from ConnectActions until the destructor, so this call needs a fully
  // constructed window.
  FCommands->ActionDiscardSelectionExecute();
}

void TSpellerConfirmDialog::ActionAcceptSelectionExecute() {
  FCommands->ActionAcceptSelectionExecute();
}

}  // namespace vettra
