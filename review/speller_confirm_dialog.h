#pragma once

// The modal window in which the user sorts the unknown words of a check run into two lists.
// The rules live in TSpellerConfirmModel; this window shows the model's two lists, the
// exclusion options frame, OK and Cancel, the status line and the progress bar of re-checks.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "review/review_model.h"

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QAction;

namespace vettra {

class TReviewCommands;
class TSpellerConfirmOptionsFrame;
class TWordListItemModel;
class TWordListView;
class TExcludedItemModel;

class TSpellerConfirmDialog : public QDialog, private IReviewView {
  Q_OBJECT

 public:
  using TOptions = TSpellerConfirmModel::TOptions;
  using TWorkingMode = TSpellerConfirmModel::TWorkingMode;
  static constexpr TWorkingMode wmDiscard = TSpellerConfirmModel::wmDiscard;
  static constexpr TWorkingMode wmAccept = TSpellerConfirmModel::wmAccept;
  using TUnknownWordSortedList = vettra::TUnknownWordSortedList;

  // The review's one entry point. Checks every segment (reporting to the global progress
  // window while one exists, which is then freed), and unless the check was cancelled or no
  // speller is usable shows the window modally. Returns 1 for OK, after which aOptions holds
  // the window's options and aConfirmed / aDiscarded the user's decisions; 2 otherwise, with
  // aOptions untouched. aOwner may be null. Errors of the check reach the caller.
  static int Execute(QWidget* aOwner, TOptions& aOptions, const TSegmentDataList& aSegments,
                     TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                     std::shared_ptr<IVtSpeller> aSpeller);

  explicit TSpellerConfirmDialog(QWidget* aOwner = nullptr);
  ~TSpellerConfirmDialog() override;

  TSpellerConfirmModel& Model() { return FModel; }
  TReviewCommands& Commands() { return *FCommands; }
  const TOptions& Options() const { return FModel.Options(); }
  void SetOptions(const TOptions& aValue) { FModel.SetOptions(aValue); }
  TWorkingMode WorkingMode() const { return FModel.WorkingMode(); }
  void SetWorkingMode(TWorkingMode aValue) { FModel.SetWorkingMode(aValue); }

  // Re-check (F5) and the options frame's Apply.
  void ActionSpellerCheckExecute();
  void OptionsFrameApply();
  // Selected words right; selected entries left (then the left-hand list is sorted again).
  void ActionDiscardSelectionExecute();
  void ActionAcceptSelectionExecute();

  QWidget* RightPanel;
  QPushButton* CloseButton;
  QPushButton* CancelButton;
  QWidget* MainPanel;
  QWidget* WordListPanel;
  TSpellerConfirmOptionsFrame* OptionsFrame;
  QLabel* Label1;
  QLabel* ExcludedLabel;
  TWordListView* WordListView;
  QPushButton* DiscardButton;
  QPushButton* AcceptButton;
  QListView* ExcludedListBox;
  QStatusBar* MainStatusBar;
  QLabel* StatusPanel;
  QProgressBar* MainProgressBar;
  QAction* ActionSpellerCheck;
  QAction* ActionDiscardSelection;
  QAction* ActionAcceptSelection;

  // Cancel, Escape and the window's close button all end with modal result 2.
  void reject() override;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  // IReviewView
  IReviewProgress* ProgressWindow() override;
  void BeginUpdate() override;
  void EndUpdate() override;
  void ListAboutToChange(TListSide aSide, TListChange aChange, int32_t aIndex) override;
  void ListChanged(TListSide aSide, TListChange aChange, int32_t aIndex) override;
  void SelectExcluded(int32_t aIndex) override;
  void SelectFirstItems() override;
  void ClearSelections() override;
  void SelectFirstAfterSwap() override;
  void RefitColumns() override;
  void ShowProgressBar(int32_t aMax) override;
  void SetProgressPosition(int32_t aPosition) override;
  void HideProgressBar() override;
  void StatusLineChanged(const std::u16string& aText) override;
  void WorkingModeChanged() override;
  void SpellerOptionsChanged(TVtSpellerOptions aOptions) override;

  void FormActivate();
  void ApplyFontSize(int aSize);
  void UpdateModeLabel();
  void LayoutWordListPanel();
  void UpdateActions();
  // An expanded options frame that lost the focus forgets its edits and collapses.
  void FocusChanged(QWidget* aOld, QWidget* aNow);

  enum class TSelectRequest { None, Cleared, FirstItems, FirstAfterSwap };
  void ApplySelectFirst(bool aAfterSwap);
  void SelectRightRow(int32_t aIndex);

  TSpellerConfirmModel FModel;
  TWordListItemModel* FWordListModel;
  TReviewCommands* FCommands;
  TExcludedItemModel* FExcludedModel;
  int FFontSize = 9;

  // While repainting is suspended, list changes become one reset at the end and selections
  // are replayed by text then.
  int FUpdateDepth = 0;
  bool FResetting[2] = {false, false};
  TSelectRequest FSelectRequest = TSelectRequest::None;
  std::vector<std::u16string> FKeepLeft;
  std::vector<std::u16string> FKeepRight;
  std::u16string FKeepCurrentLeft;
};

}  // namespace vettra
