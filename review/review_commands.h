#pragma once

// The commands by which the user sorts the unknown words: moving the selected words, all words
// or the words a rule picks between the two lists, with the focus and selection that follow;
// double clicks and the drop-down buttons; the shortcuts that follow the focused list; and
// adding words to an addendum, which removes the instances the addendum now covers.

#include <QObject>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addendum/addendum_words_select_dialog.h"
#include "review/review_model.h"

class QAbstractButton;
class QAction;
class QListView;
class QMenu;
class QWidget;

namespace vettra {

class TNxAddendumFile;
class TWordListView;

// The spellings of a word among its instances, and the instances an addendum now covers.
// Toolkit-free, so the rules are tested without windows.
namespace addendum_spellings {

// Every whole-word occurrence of the word in its instances' targets (compared in lower case,
// neighbours neither letters nor digits), as written there; sorted by the user's collation,
// case-sensitive, without duplicates, all marked 1. The word's own text when there is none.
TMarkedStringList CollectSpellings(const TUnknownWord& aWord);
// Removes, from the last to the first, every instance whose target holds no spelling marked 0
// as a whole word (case-sensitive).
void RemoveCoveredInstances(TUnknownWord& aWord, const TMarkedStringList& aSpellings);

}  // namespace addendum_spellings

class TReviewCommands : public QObject {
 public:
  // A word test: the text of a row or entry, and its word.
  using TWordTest = std::function<bool(std::u16string_view aText, const TUnknownWord& aWord)>;
  // Lets the user untick spellings not to add; false for Cancel.
  using TSelectSpellings = std::function<bool(QWidget* aOwner, TMarkedStringList& aSpellings)>;

  // The window's controls the commands work on; borrowed, owned by the window.
  struct TControls {
    QWidget* Window = nullptr;
    QWidget* WordListPanel = nullptr;
    TWordListView* WordListView = nullptr;
    QListView* ExcludedListBox = nullptr;
    QAbstractButton* DiscardButton = nullptr;
    QAbstractButton* AcceptButton = nullptr;
    QMenu* DiscardPopup = nullptr;
    QMenu* AcceptPopup = nullptr;
    QMenu* WordListPopup = nullptr;
    QMenu* ExcludedPopup = nullptr;
    QAction* miWordListManageAddendums = nullptr;
    QAction* miExcludedManageAddendums = nullptr;
    // The actions whose shortcuts follow the focused list; any may be missing.
    QAction* ActionDiscardSelection = nullptr;
    QAction* ActionDiscardAll = nullptr;
    QAction* ActionAcceptSelection = nullptr;
    QAction* ActionAcceptAll = nullptr;
    QAction* ActionDiscardOpenMSWord = nullptr;
    QAction* ActionDiscardOpenMSExcel = nullptr;
    QAction* ActionDiscardCopy = nullptr;
    QAction* ActionAcceptOpenMSWord = nullptr;
    QAction* ActionAcceptOpenMSExcel = nullptr;
    QAction* ActionAcceptCopy = nullptr;
    // The list that last received the focus (the window keeps it), or null.
    std::function<QWidget*()> ActiveList;
  };

  TReviewCommands(TSpellerConfirmModel& aModel, const TControls& aControls);
  // Detaches from the lists; the window frees the commands before its controls.
  ~TReviewCommands() override;

  // Word tests.
  static bool IsUpperCaseWord(std::u16string_view aText);
  // aWord stands in aText, case-sensitive, with no letter right before or after it.
  static bool OccursAsWord(std::u16string_view aWord, std::u16string_view aText);
  static bool IsUpperCaseInSource(std::u16string_view aText, const TUnknownWord& aWord);
  static bool IsAbbreviation(std::u16string_view aText);

  void ActionDiscardSelectionExecute();
  void ActionDiscardAllExecute();
  void ActionDiscardUpperExecute();
  void ActionDiscardUpperInSourceExecute();
  void ActionDiscardAbbreviationsExecute();
  void ActionAcceptSelectionExecute();
  void ActionAcceptAllExecute();
  void ActionAcceptUpperExecute();
  void ActionAcceptUpperInSourceExecute();
  void ActionAcceptAbbreviationsExecute();
  void ActionDiscardMenuExecute();
  void ActionAcceptMenuExecute();

  void DiscardWhere(const TWordTest& aTest);
  void AcceptWhere(const TWordTest& aTest);

  void WordListViewEnter();
  void WordListViewExit();
  void WordListViewDblClick();
  void ExcludedListBoxEnter();
  void ExcludedListBoxExit();
  void ExcludedListBoxDblClick();

  // Rebuild the popups' addendum entries as they open.
  void WordListPopupPopup();
  void ExcludedPopupPopup();
  void miWordAddToAddendumClick(QAction* aSender);
  void miExcludedAddToAddendumClick(QAction* aSender);
  // Asks for the spellings to add when there are several, adds them and removes the covered
  // instances; false when the user cancelled.
  bool AddToAddendum(TUnknownWord& aWord, TNxAddendumFile& aAddendum);

  // The selection window by default; tests answer for the user.
  void SetSelectSpellings(TSelectSpellings aSelect) { FSelectSpellings = std::move(aSelect); }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  struct TPendingAddendumWord {
    TUnknownWord* Word;
    TMarkedStringList Spellings;
  };
  // The spellings of each word to add, asked for before the lists change; cancelled words left
  // out.
  std::vector<TPendingAddendumWord> AskSpellings(const std::vector<TUnknownWord*>& aWords);
  static void ApplySpellings(TPendingAddendumWord& aPending, TNxAddendumFile& aAddendum);
  TNxAddendumFile* AddendumOf(QAction* aSender) const;
  void RebuildAddendumEntries(QMenu* aPopup, QAction* aBefore, bool aWordList);
  void SetShortcuts(bool aWordList, bool aOn);
  void FocusActiveList(QWidget* aFallback);
  void FocusLeftRow(int32_t aRow, bool aSelect);
  void SelectRightEntry(int32_t aIndex);

  TSpellerConfirmModel& FModel;
  TControls FControls;
  TSelectSpellings FSelectSpellings;
};

}  // namespace vettra
