#include "review/speller_confirm_dialog.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

#include "common/qt_text.h"
#include "platform/message_boxes.h"
#include "platform/text.h"
#include "review/action_button.h"
#include "review/progress_dialog.h"
#include "review/review_commands.h"
#include "review/speller_confirm_options_frame.h"
#include "review/word_list_view.h"

namespace vettra {
namespace {

constexpr int kModalResultOk = 1;
constexpr int kModalResultCancel = 2;

// Runs a handler of the window; an error it raises is shown in an error box instead of
// reaching the toolkit's event loop.
template <typename F>
void Guarded(QWidget* aWindow, F aHandler) {
  try {
    aHandler();
  } catch (const std::exception& e) {
    platform::ShowMessage(platform::MessageKind::Error, ToU16(aWindow->windowTitle()),
                          platform::Utf8ToUtf16(e.what()));
  }
}

}  // namespace

// The right-hand list: the entries' texts.
class TExcludedItemModel : public TListItemModelBase {
 public:
  TExcludedItemModel(const TSpellerConfirmModel& aModel, QObject* aParent)
      : TListItemModelBase(aParent), FModel(aModel) {}

  int rowCount(const QModelIndex& aParent) const override {
    return aParent.isValid() ? 0 : FModel.Excluded().Count();
  }
  int columnCount(const QModelIndex& aParent) const override { return aParent.isValid() ? 0 : 1; }
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (!aIndex.isValid() || aIndex.row() >= FModel.Excluded().Count()) return {};
    if (aRole == Qt::DisplayRole) return ToQString(FModel.Excluded().Text(aIndex.row()));
    return {};
  }

 private:
  const TSpellerConfirmModel& FModel;
};

int TSpellerConfirmDialog::Execute(QWidget* aOwner, TOptions& aOptions,
                                   const TSegmentDataList& aSegments, TUnknownWordList& aConfirmed,
                                   TUnknownWordList& aDiscarded,
                                   std::shared_ptr<IVtSpeller> aSpeller) {
  std::shared_ptr<IVtSpeller> speller = std::move(aSpeller);  // held for the whole review
  auto dialog = std::make_unique<TSpellerConfirmDialog>(aOwner);
  dialog->FModel.Prepare(aOptions, aSegments, aConfirmed, aDiscarded, speller);
  bool checked;
  {
    // Later check runs inside the window use the window's own progress bar.
    struct TFreeProgress {
      ~TFreeProgress() { TProgressDialog::FreeGlobal(); }
    } freeProgress;
    checked = dialog->FModel.RunSpellCheck(false);
  }
  if (!checked) return kModalResultCancel;
  int result = dialog->exec();
  if (result == kModalResultOk) {
    aOptions = dialog->FModel.Options();
    dialog->FModel.CollectResults();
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

  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);

  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* mainLayout = new QVBoxLayout(MainPanel);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  WordListPanel = new QWidget(MainPanel);
  WordListPanel->setObjectName("WordListPanel");
  WordListPanel->installEventFilter(this);
  mainLayout->addWidget(WordListPanel);
  grid->addWidget(MainPanel, 0, 0);

  auto* rightFrame = new QFrame(this);
  rightFrame->setFrameShape(QFrame::Panel);
  rightFrame->setFrameShadow(QFrame::Raised);
  RightPanel = rightFrame;
  RightPanel->setObjectName("RightPanel");
  RightPanel->setFixedWidth(80);
  grid->addWidget(RightPanel, 0, 1);
  CloseButton = new QPushButton("OK", RightPanel);
  CloseButton->setObjectName("CloseButton");
  CloseButton->setGeometry(8, 8, 65, 25);
  CloseButton->setDefault(true);
  connect(CloseButton, &QPushButton::clicked, this, [this] { done(kModalResultOk); });
  CancelButton = new QPushButton("Cancel", RightPanel);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(8, 40, 65, 25);
  connect(CancelButton, &QPushButton::clicked, this, [this] { done(kModalResultCancel); });

  MainStatusBar = new QStatusBar(this);
  MainStatusBar->setObjectName("MainStatusBar");
  MainStatusBar->setFixedHeight(19);
  MainStatusBar->setSizeGripEnabled(true);
  StatusPanel = new QLabel(MainStatusBar);
  StatusPanel->setObjectName("StatusPanel");
  StatusPanel->setTextFormat(Qt::PlainText);
  MainStatusBar->addWidget(StatusPanel, 1);
  grid->addWidget(MainStatusBar, 1, 0, 1, 2);

  MainProgressBar = new QProgressBar(this);
  MainProgressBar->setObjectName("MainProgressBar");
  MainProgressBar->resize(150, 17);
  MainProgressBar->setTextVisible(false);
  MainProgressBar->hide();

  OptionsFrame = new TSpellerConfirmOptionsFrame(WordListPanel);
  OptionsFrame->setObjectName("OptionsFrame");
  OptionsFrame->setGeometry(5, 8, 584, 23);

  FExcludedModel = new TExcludedItemModel(FModel, this);

  Label1 = new QLabel("&Unknown Words", WordListPanel);
  Label1->setObjectName("Label1");
  WordListView = new TWordListView(FModel, WordListPanel);
  WordListView->setObjectName("WordListView");
  FWordListModel = WordListView->ItemModel();
  Label1->setBuddy(WordListView);

  ExcludedLabel = new QLabel(WordListPanel);
  ExcludedLabel->setObjectName("ExcludedLabel");
  ExcludedListBox = new QListView(WordListPanel);
  ExcludedListBox->setObjectName("ExcludedListBox");
  ExcludedListBox->setModel(FExcludedModel);
  ExcludedListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ExcludedListBox->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ExcludedListBox->setUniformItemSizes(true);
  ExcludedLabel->setBuddy(ExcludedListBox);

  ActionDiscardSelection = new QAction("Selected Words", this);
  ActionDiscardSelection->setObjectName("ActionDiscardSelection");
  connect(ActionDiscardSelection, &QAction::triggered, this,
          [this] { Guarded(this, [this] { ActionDiscardSelectionExecute(); }); });
  ActionAcceptSelection = new QAction("Selected Words", this);
  ActionAcceptSelection->setObjectName("ActionAcceptSelection");
  connect(ActionAcceptSelection, &QAction::triggered, this,
          [this] { Guarded(this, [this] { ActionAcceptSelectionExecute(); }); });
  ActionSpellerCheck = new QAction("Check", this);
  ActionSpellerCheck->setObjectName("ActionSpellerCheck");
  ActionSpellerCheck->setShortcut(Qt::Key_F5);
  connect(ActionSpellerCheck, &QAction::triggered, this,
          [this] { Guarded(this, [this] { ActionSpellerCheckExecute(); }); });
  addAction(ActionSpellerCheck);

  QFont arrowFont("Arial");
  arrowFont.setPixelSize(19);
  DiscardButton = new QPushButton(WordListPanel);
  DiscardButton->setObjectName("DiscardButton");
  DiscardButton->setFocusPolicy(Qt::NoFocus);
  AcceptButton = new QPushButton(WordListPanel);
  AcceptButton->setObjectName("AcceptButton");
  AcceptButton->setFocusPolicy(Qt::NoFocus);
  BindButtonToAction(DiscardButton, ActionDiscardSelection);
  BindButtonToAction(AcceptButton, ActionAcceptSelection);
  // The buttons show arrows, not the actions' captions.
  DiscardButton->setText(QString::fromUtf8("\u25BA"));
  AcceptButton->setText(QString::fromUtf8("\u25C4"));
  connect(ActionDiscardSelection, &QAction::changed, DiscardButton,
          [this] { DiscardButton->setText(QString::fromUtf8("\u25BA")); });
  connect(ActionAcceptSelection, &QAction::changed, AcceptButton,
          [this] { AcceptButton->setText(QString::fromUtf8("\u25C4")); });
  DiscardButton->setFont(arrowFont);
  AcceptButton->setFont(arrowFont);

  connect(WordListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActions(); });
  connect(ExcludedListBox->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { UpdateActions(); });
  connect(qApp, &QApplication::focusChanged, this,
          [this](QWidget* aOld, QWidget* aNow) { FocusChanged(aOld, aNow); });

  OptionsFrame->SetOnApply(
      [this](TSpellerConfirmOptionsFrame*) { Guarded(this, [this] { OptionsFrameApply(); }); });

  ApplyFontSize(9);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect desktop = screen->virtualGeometry();
    resize(std::max(540, desktop.width() * 8 / 10), std::max(360, desktop.height() * 8 / 10));
  } else {
    resize(675, 483);
  }

  TReviewCommands::TControls controls;
  controls.Window = this;
  controls.WordListPanel = WordListPanel;
  controls.WordListView = WordListView;
  controls.ExcludedListBox = ExcludedListBox;
  controls.DiscardButton = DiscardButton;
  controls.AcceptButton = AcceptButton;
  controls.ActionDiscardSelection = ActionDiscardSelection;
  controls.ActionAcceptSelection = ActionAcceptSelection;
  FCommands = new TReviewCommands(FModel, controls);

  FModel.SetView(this);
  UpdateModeLabel();
  UpdateActions();
}

TSpellerConfirmDialog::~TSpellerConfirmDialog() {
  // The base destructor moves the focus away, and the application must not report that to a
  // dialog that is no longer one.
  disconnect(qApp, nullptr, this, nullptr);
  FModel.SetView(nullptr);
}

void TSpellerConfirmDialog::reject() {
  done(kModalResultCancel);
}

void TSpellerConfirmDialog::showEvent(QShowEvent* aEvent) {
  QDialog::showEvent(aEvent);
  FormActivate();
}

bool TSpellerConfirmDialog::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == WordListPanel && aEvent->type() == QEvent::Resize) LayoutWordListPanel();
  return QDialog::eventFilter(aWatched, aEvent);
}

void TSpellerConfirmDialog::FormActivate() {
  ApplyFontSize(10);
  // First rows selected; the focus goes to the word list, or to the right-hand list when the
  // word list is empty.
  QItemSelectionModel* left = WordListView->selectionModel();
  QItemSelectionModel* right = ExcludedListBox->selectionModel();
  if (FWordListModel->rowCount(QModelIndex()) > 0) {
    left->setCurrentIndex(FWordListModel->index(0, 0),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    WordListView->setFocus();
  }
  right->clearSelection();
  if (FExcludedModel->rowCount(QModelIndex()) > 0) {
    right->select(FExcludedModel->index(0, 0), QItemSelectionModel::Select);
    if (!WordListView->hasFocus()) ExcludedListBox->setFocus();
  } else {
    WordListView->setFocus();
  }
}

void TSpellerConfirmDialog::ApplyFontSize(int aSize) {
  FFontSize = aSize;
  QFont f = font();
  f.setPointSize(aSize);
  setFont(f);
  OptionsFrame->SetFontSize(aSize);
  Label1->adjustSize();
  LayoutWordListPanel();
}

void TSpellerConfirmDialog::LayoutWordListPanel() {
  const int w = WordListPanel->width();
  const int h = WordListPanel->height();
  if (!OptionsFrame->Expanded()) {
    OptionsFrame->setGeometry(5, 8, std::max(0, w - 11), OptionsFrame->height());
  }
  const int labelTop = OptionsFrame->y() + OptionsFrame->height() + 8;
  Label1->move(8, labelTop);
  const int listTop = labelTop + Label1->height() + 3;
  const int listHeight = std::max(0, h - listTop - 6);
  WordListView->setGeometry(5, listTop, std::max(0, w - 197 - 5), listHeight);
  DiscardButton->setGeometry(w - 191, listTop, 25, 25);
  AcceptButton->setGeometry(w - 191, listTop + 32, 25, 25);
  ExcludedListBox->setGeometry(w - 147, listTop, 140, listHeight);
  ExcludedLabel->move(w - 147, labelTop);
  UpdateModeLabel();
  OptionsFrame->raise();
}

void TSpellerConfirmDialog::UpdateModeLabel() {
  const bool accept = FModel.WorkingMode() == wmAccept;
  ExcludedLabel->setText(accept ? "Real &Misspellings" : "&False Alarms");
  ExcludedLabel->adjustSize();
  if (ExcludedLabel->width() > ExcludedListBox->width()) {
    ExcludedLabel->setText(accept ? "&Misspellings" : "&False Al.");
    ExcludedLabel->adjustSize();
  }
}

void TSpellerConfirmDialog::UpdateActions() {
  ActionDiscardSelection->setEnabled(WordListView->selectionModel()->hasSelection());
  ActionAcceptSelection->setEnabled(ExcludedListBox->selectionModel()->hasSelection());
}

void TSpellerConfirmDialog::FocusChanged(QWidget* /*aOld*/, QWidget* aNow) {
  if (!OptionsFrame->Expanded() || aNow == nullptr || aNow->window() != this) return;
  if (OptionsFrame->isAncestorOf(aNow)) return;
  OptionsFrame->Undo();
  OptionsFrame->SetExpanded(false);
}

void TSpellerConfirmDialog::ActionSpellerCheckExecute() {
  FModel.RunSpellCheck(true);
}

void TSpellerConfirmDialog::OptionsFrameApply() {
  TOptions options = FModel.Options();
  options.Speller = OptionsFrame->Options();
  FModel.SetOptions(options);
  FModel.RunSpellCheck(true);
  WordListView->setFocus();
}

void TSpellerConfirmDialog::ActionDiscardSelectionExecute() {
  FCommands->ActionDiscardSelectionExecute();
}

void TSpellerConfirmDialog::ActionAcceptSelectionExecute() {
  FCommands->ActionAcceptSelectionExecute();
}

// --- IReviewView ------------------------------------------------------------------------------

IReviewProgress* TSpellerConfirmDialog::ProgressWindow() {
  return TProgressDialog::Global();
}

void TSpellerConfirmDialog::BeginUpdate() {
  if (FUpdateDepth++ > 0) return;
  FSelectRequest = TSelectRequest::None;
  FKeepLeft.clear();
  FKeepRight.clear();
  FKeepCurrentLeft.clear();
  for (const QModelIndex& index : WordListView->selectionModel()->selectedRows()) {
    FKeepLeft.push_back(ToU16(index.data().toString()));
  }
  QModelIndex current = WordListView->selectionModel()->currentIndex();
  if (current.isValid()) FKeepCurrentLeft = ToU16(current.siblingAtColumn(0).data().toString());
  for (const QModelIndex& index : ExcludedListBox->selectionModel()->selectedRows()) {
    FKeepRight.push_back(ToU16(index.data().toString()));
  }
  WordListView->setUpdatesEnabled(false);
  ExcludedListBox->setUpdatesEnabled(false);
}

void TSpellerConfirmDialog::EndUpdate() {
  if (--FUpdateDepth > 0) return;
  FUpdateDepth = 0;
  const bool reset = FResetting[lsLeft] || FResetting[lsRight];
  if (FResetting[lsLeft]) FWordListModel->After(lcReset);
  if (FResetting[lsRight]) FExcludedModel->After(lcReset);
  FResetting[lsLeft] = FResetting[lsRight] = false;

  switch (FSelectRequest) {
    case TSelectRequest::FirstItems:
      ApplySelectFirst(false);
      break;
    case TSelectRequest::FirstAfterSwap:
      ApplySelectFirst(true);
      break;
    case TSelectRequest::Cleared:
    case TSelectRequest::None:
      if (reset || FSelectRequest == TSelectRequest::Cleared) {
        // Selections follow their words across the reset.
        QItemSelectionModel* left = WordListView->selectionModel();
        QItemSelectionModel* right = ExcludedListBox->selectionModel();
        left->clearSelection();
        right->clearSelection();
        const TUnknownWordSortedList& words = FModel.UnknownWords();
        if (!FKeepCurrentLeft.empty()) {
          int32_t row = words.IndexOfText(FKeepCurrentLeft);
          if (row >= 0)
            left->setCurrentIndex(FWordListModel->index(row, 0), QItemSelectionModel::NoUpdate);
        }
        std::vector<int32_t> rows;
        for (const std::u16string& text : FKeepLeft) {
          int32_t row = words.IndexOfText(text);
          if (row >= 0) rows.push_back(row);
        }
        vettra::SelectRows(*left, rows);
        rows.clear();
        for (const std::u16string& text : FKeepRight) {
          int32_t row = FModel.Excluded().FindExact(text);
          if (row >= 0) rows.push_back(row);
        }
        vettra::SelectRows(*right, rows);
      }
      break;
  }
  FSelectRequest = TSelectRequest::None;
  FKeepLeft.clear();
  FKeepRight.clear();
  FKeepCurrentLeft.clear();
  WordListView->setUpdatesEnabled(true);
  ExcludedListBox->setUpdatesEnabled(true);
  UpdateActions();
}

void TSpellerConfirmDialog::ListAboutToChange(TListSide aSide, TListChange aChange,
                                              int32_t aIndex) {
  TListItemModelBase* model = aSide == lsLeft ? static_cast<TListItemModelBase*>(FWordListModel)
                                              : static_cast<TListItemModelBase*>(FExcludedModel);
  if (FUpdateDepth > 0) {
    if (!FResetting[aSide]) {
      FResetting[aSide] = true;
      model->Before(lcReset, -1);
    }
    return;
  }
  model->Before(aChange, aIndex);
}

void TSpellerConfirmDialog::ListChanged(TListSide aSide, TListChange aChange, int32_t /*aIndex*/) {
  if (FUpdateDepth > 0) return;
  TListItemModelBase* model = aSide == lsLeft ? static_cast<TListItemModelBase*>(FWordListModel)
                                              : static_cast<TListItemModelBase*>(FExcludedModel);
  model->After(aChange);
}

void TSpellerConfirmDialog::SelectExcluded(int32_t aIndex) {
  if (FUpdateDepth > 0) {
    FKeepRight.push_back(FModel.Excluded().Text(aIndex));
    return;
  }
  SelectRightRow(aIndex);
}

void TSpellerConfirmDialog::SelectRightRow(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FExcludedModel->rowCount(QModelIndex())) return;
  ExcludedListBox->selectionModel()->select(FExcludedModel->index(aIndex, 0),
                                            QItemSelectionModel::Select);
}

void TSpellerConfirmDialog::SelectFirstItems() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::FirstItems;
    return;
  }
  ApplySelectFirst(false);
}

void TSpellerConfirmDialog::ClearSelections() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::Cleared;
    return;
  }
  WordListView->selectionModel()->clearSelection();
  ExcludedListBox->selectionModel()->clearSelection();
}

void TSpellerConfirmDialog::SelectFirstAfterSwap() {
  if (FUpdateDepth > 0) {
    FKeepLeft.clear();
    FKeepRight.clear();
    FKeepCurrentLeft.clear();
    FSelectRequest = TSelectRequest::FirstAfterSwap;
    return;
  }
  ApplySelectFirst(true);
}

void TSpellerConfirmDialog::ApplySelectFirst(bool aAfterSwap) {
  QItemSelectionModel* left = WordListView->selectionModel();
  QItemSelectionModel* right = ExcludedListBox->selectionModel();
  left->clearSelection();
  if (FWordListModel->rowCount(QModelIndex()) > 0) {
    QModelIndex first = FWordListModel->index(0, 0);
    left->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (aAfterSwap) WordListView->scrollTo(first);
  }
  right->clearSelection();
  if (FExcludedModel->rowCount(QModelIndex()) > 0) {
    QModelIndex first = FExcludedModel->index(0, 0);
    if (aAfterSwap) {
      right->setCurrentIndex(first, QItemSelectionModel::Select);
    } else {
      right->select(first, QItemSelectionModel::Select);
    }
  }
}

void TSpellerConfirmDialog::RefitColumns() {
  WordListView->RefitColumns();
}

void TSpellerConfirmDialog::ShowProgressBar(int32_t aMax) {
  QRect bar = MainStatusBar->geometry();
  MainProgressBar->setGeometry(bar.left() + 1, bar.top() + 2, bar.width() * 2 / 3,
                               bar.height() - 2);
  // A range of 0 to 0 would make the bar a busy indicator.
  MainProgressBar->setRange(0, std::max(1, aMax));
  MainProgressBar->setValue(0);
  MainProgressBar->show();
  MainProgressBar->raise();
}

void TSpellerConfirmDialog::SetProgressPosition(int32_t aPosition) {
  MainProgressBar->setValue(aPosition);
}

void TSpellerConfirmDialog::HideProgressBar() {
  MainProgressBar->hide();
}

void TSpellerConfirmDialog::StatusLineChanged(const std::u16string& aText) {
  StatusPanel->setText(ToQString(aText));
}

void TSpellerConfirmDialog::WorkingModeChanged() {
  UpdateModeLabel();
}

void TSpellerConfirmDialog::SpellerOptionsChanged(TVtSpellerOptions aOptions) {
  OptionsFrame->SetOptions(aOptions);
}

}  // namespace vettra
