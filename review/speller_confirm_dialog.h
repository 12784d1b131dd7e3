#pragma once

// The modal window in which the user sorts the unknown words of a check run into two lists.
// The rules live in TSpellerConfirmModel; this window shows the model's two lists, the
// exclusion options frame, the instance panel, the status line and the progress bar of
// re-checks, and holds every command of the review as an action with its menus.

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "review/review_model.h"
#include "review/window_layout.h"

class QAction;
class QItemSelectionModel;
class QLabel;
class QListView;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStatusBar;

namespace vettra {

class TInstancePanel;
class TMenuItem;
class TReviewCommands;
class TSpellerConfirmOptionsFrame;
class TWordListItemModel;
class TExcludedItemModel;
class TWordListView;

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
  // aOptions untouched. aOwner may be null. Errors of the check reach the caller. After OK,
  // aUnreviewed (when given) receives the model's UnreviewedCount. The window opens with the
  // kept aLayout (see RestoreLayout); once it was shown, aClosedLayout (when given) receives
  // the layout it closed with, whatever the result.
  static int Execute(QWidget* aOwner, TOptions& aOptions, const TSegmentDataList& aSegments,
                     TUnknownWordList& aConfirmed, TUnknownWordList& aDiscarded,
                     std::shared_ptr<IVtSpeller> aSpeller, int32_t* aUnreviewed = nullptr,
                     const TWindowLayout& aLayout = {},
                     std::optional<TWindowLayout>* aClosedLayout = nullptr);

  explicit TSpellerConfirmDialog(QWidget* aOwner = nullptr);
  ~TSpellerConfirmDialog() override;

  TSpellerConfirmModel& Model() { return FModel; }
  // The move and addendum commands.
  TReviewCommands& Commands() { return *FCommands; }
  const TOptions& Options() const { return FModel.Options(); }
  void SetOptions(const TOptions& aValue) { FModel.SetOptions(aValue); }
  TWorkingMode WorkingMode() const { return FModel.WorkingMode(); }
  void SetWorkingMode(TWorkingMode aValue) { FModel.SetWorkingMode(aValue); }

  // The window's font size in points (8 to 14 through Enlarge and Reduce Font).
  int FontSize() const { return FFontSize; }
  // Before the window is shown: its kept size, fitted to the screen it opens on, and its
  // splitter, placed when it is shown. A value out of range leaves that part at its default.
  void RestoreLayout(const TWindowLayout& aLayout);
  // The size (when not maximized), the splitter and whether the window is maximized, as now.
  TWindowLayout Layout() const;

  // The list that last received the focus (WordListView or ExcludedListBox), or null.
  QWidget* ActiveList() const { return FActiveList; }

  // The action list's idle update: the options frame, the single selection, the column
  // refit, every action's enabled state and the instance panel. Runs whenever the event loop
  // is about to wait.
  void MainActionListUpdate();

  // Shows one of the window's own dialogs (aShow runs it modally) and then does what the
  // window does when it becomes active again.
  void RunChildDialog(const std::function<void()>& aShow);

  // The action handlers of the window itself.
  void ActionDiscardSelectionExecute();
  void ActionAcceptSelectionExecute();
  void ActionInstancePreviousExecute();
  void ActionInstanceNextExecute();
  void ActionLayoutIncFontSizeExecute();
  void ActionLayoutDecFontSizeExecute();
  void ActionLayoutSwapWorkingModeExecute();
  void ActionSpellerCheckExecute();
  void ActionManageAddendumsExecute();
  void ActionAddendumsDirExecute();
  void ActionHelpHelpExecute();
  void ActionHelpAboutExecute();
  void OptionsFrameApply();

  // The help page beside the plug-in.
  static constexpr const char* kHelpFileName = "VettraSpellerOLH.html";
  // The caption of the working-mode messages.
  static constexpr const char* kMessageTitle = "Norlith Vettra SpellChecker";

  QWidget* RightPanel;
  QPushButton* CloseButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
  QPushButton* AboutButton;
  QWidget* MainPanel;
  QSplitter* MainSplitter;
  QWidget* WordListPanel;
  TSpellerConfirmOptionsFrame* OptionsFrame;
  QLabel* Label1;
  QLabel* ExcludedLabel;
  TWordListView* WordListView;
  QPushButton* DiscardButton;
  QPushButton* DiscardMenuButton;
  QPushButton* AcceptButton;
  QPushButton* AcceptMenuButton;
  QListView* ExcludedListBox;
  TInstancePanel* SegmentPanel;
  QStatusBar* MainStatusBar;
  QLabel* StatusPanel;
  QProgressBar* MainProgressBar;

  // MainActionList, in its order. Each action carries its category as the property
  // "category". The commands of the moves by rule, the drop-down menus, the export and the
  // addendum entries are connected in ConnectActions.
  QAction* ActionDiscardSelection;
  QAction* ActionDiscardMenu;
  QAction* ActionDiscardAll;
  QAction* ActionDiscardUpper;
  QAction* ActionDiscardUpperInSource;
  QAction* ActionDiscardAbbreviations;
  QAction* ActionDiscardCopy;
  QAction* ActionDiscardOpenMSWord;
  QAction* ActionDiscardOpenMSExcel;
  QAction* ActionAcceptSelection;
  QAction* ActionAcceptAll;
  QAction* ActionAcceptMenu;
  QAction* ActionAcceptUpper;
  QAction* ActionAcceptUpperInSource;
  QAction* ActionAcceptAbbreviations;
  QAction* ActionAcceptCopy;
  QAction* ActionAcceptOpenMSWord;
  QAction* ActionAcceptOpenMSExcel;
  QAction* ActionInstancePrevious;
  QAction* ActionInstanceNext;
  QAction* ActionLayoutIncFontSize;
  QAction* ActionLayoutDecFontSize;
  QAction* ActionLayoutSwapWorkingMode;
  QAction* ActionSpellerCheck;
  QAction* ActionManageAddendums;
  QAction* ActionAddendumsDir;
  QAction* ActionHelpHelp;
  QAction* ActionHelpAbout;
  // All of them, in that order.
  const std::vector<QAction*>& Actions() const { return FActions; }
  static QString Category(const QAction* aAction);

  // Menus. The items that carry a caption of their own (the mode's verb before the action's
  // caption) stand in for their action: they follow its enabled state and visibility and
  // trigger it.
  QMenuBar* MainMenu;
  QMenu* MainPopup;
  QMenu* WordListPopup;
  TMenuItem* miWordListDiscardSelection;
  TMenuItem* miWordListDiscardAll;
  QMenu* miWordListDiscard;
  QMenu* miWordListExport;
  TMenuItem* miWordListManageAddendums;
  QMenu* ExcludedPopup;
  TMenuItem* miExcludedAcceptSelection;
  TMenuItem* miExcludedAcceptAll;
  QMenu* miExcludedAccept;
  QMenu* miExcludedExport;
  TMenuItem* miExcludedManageAddendums;
  QMenu* DiscardPopup;
  QMenu* AcceptPopup;

  // Cancel, Escape and the window's close button all end with modal result 2.
  void reject() override;

 protected:
  void showEvent(QShowEvent* aEvent) override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  static constexpr int kModalResultOk = 1;
  static constexpr int kModalResultCancel = 2;
  // The property of each action that names its category.
  static constexpr char kCategoryProperty[] = "category";

  // IReviewView (speller_confirm_review_view.cpp)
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

  // speller_confirm_dialog_controls.cpp
  void CreateControls();
  void CreateActions();
  void CreateMenus();
  // Every action meets its command here.
  void ConnectActions();
  void FormCreate();
  void FormActivate();
  void ApplyFontSize(int aSize);
  // speller_confirm_dialog_layout.cpp: the kept instance panel height, once the splitter has
  // its size.
  void PlaceKeptSplitter();
  void UpdateModeLabel();
  void UpdateModeMenus();
  void LayoutWordListPanel();
  void LayoutRightPanel();
  // Step 4 of the idle update.
  void UpdateActionStates();
  // The instance of the active list's current word, shown when it changed.
  void RefreshInstance();
  void WordListViewEnter();
  void ExcludedListBoxEnter();
  void FocusChanged(QWidget* aOld, QWidget* aNow);

  enum class TSelectRequest { None, Cleared, FirstItems, FirstAfterSwap };
  void ApplySelectFirst(bool aAfterSwap);
  // Makes the first selected entry the current one when the current entry is not selected.
  static void FollowSelection(QItemSelectionModel& aSelection);
  void SelectRightRow(int32_t aIndex);

  TSpellerConfirmModel FModel;
  TWordListItemModel* FWordListModel;
  TExcludedItemModel* FExcludedModel;
  TReviewCommands* FCommands = nullptr;
  std::vector<QAction*> FActions;
  int FFontSize = 9;
  QWidget* FActiveList = nullptr;
  bool FDoListResize = false;
  int FListClientWidth = -1;
  int FBitsPerPixel = 0;
  int32_t FKeptPanelHeight = 0;  // placed at the first show; 0 when none is kept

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
