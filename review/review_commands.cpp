/*
 * Moves words between the unknown words on the left and the excluded list on the right, and adds
 * words to addendum files. The discard and accept commands run one of two loops, DiscardWhere and
 * AcceptWhere, with a test that picks the words; discarding the selection has a loop of its own.
 * The lists change inside a TListsUpdate block, and since row numbers shift, selection and focus
 * are remembered as texts or counted along, then set again. Addendum commands ask which spellings
 * to add, then drop the instances those cover, and remove a word once it has none left.
 */
#include "review/review_commands.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

#include "engine/addendum_files.h"
#include "gui/guarded.h"
#include "gui/qt_text.h"
#include "platform/collation.h"
#include "platform/text.h"
#include "platform/whole_word.h"
#include "review/word_list_view.h"

namespace vettra {
namespace {

// A spelling stands whole between neighbours that are neither letters nor digits, as the sample
// underlines it: "abc1" holds no spelling "abc" to add or to keep an instance for.
constexpr auto kSpellingJoins = platform::TWordJoins::LettersAndDigits;

// Texts in the user's collation, case-sensitive, as the commands remember them.
class TCollatedTexts {
 public:
  void Add(const std::u16string& aText) {
    FTexts.emplace(platform::CollationSortKey(aText), aText);
  }
  void Remove(const std::u16string& aText) {
    // Different texts can share a sort key, so the range of equal keys is searched for the exact
    // text. One copy goes at most, and a text that is not there changes nothing.
    auto range = FTexts.equal_range(platform::CollationSortKey(aText));
    for (auto it = range.first; it != range.second; ++it) {
      if (it->second == aText) {
        FTexts.erase(it);
        return;
      }
    }
  }
  bool Empty() const { return FTexts.empty(); }
  template <typename F>
  void ForEach(F aVisit) const {
    for (const auto& [key, text] : FTexts) aVisit(text);
  }

 private:
  // Sort key to text. The order of the keys is what makes ForEach visit the texts in collation
  // order.
  std::multimap<std::string, std::u16string> FTexts;
};

QItemSelectionModel& LeftSelection(const TReviewCommands::TControls& aControls) {
  return *aControls.WordListView->selectionModel();
}

QItemSelectionModel& RightSelection(const TReviewCommands::TControls& aControls) {
  return *aControls.ExcludedListBox->selectionModel();
}

}  // namespace

// --- spellings --------------------------------------------------------------------------------

namespace addendum_spellings {

// Finds the word in each target without regard to case and cuts the spelling out of the original
// text. For the word "abc" and the target "Abc abc1 ABC" the result is "Abc" and "ABC", each once
// and marked 1, in collation order. The result is never empty: with no hit it holds the word's own
// text.
TMarkedStringList CollectSpellings(const TUnknownWord& aWord) {
  TCollatedTexts collected;
  std::set<std::u16string> seen;
  const std::u16string lower = platform::ToLowerInvariant(aWord.Text());
  const std::size_t n = lower.size();
  for (const TSegmentData* segment : aWord.Data()) {
    // An empty word has nothing to look for, and a null segment has no target.
    if (segment == nullptr || n == 0) continue;
    const std::u16string& target = segment->Target();
    const std::u16string lowerTarget = platform::ToLowerInvariant(target);
    for (std::size_t at = platform::FindWholeWord(lowerTarget, lower, kSpellingJoins);
         at != std::u16string::npos;
         at = platform::FindWholeWord(lowerTarget, lower, kSpellingJoins, at + 1)) {
      // The position was found in the lowered copy and is used on the original, so lowering must
      // leave every character at its place.
      std::u16string spelling = target.substr(at, n);
      if (seen.insert(spelling).second) collected.Add(spelling);
    }
  }
  TMarkedStringList result;
  collected.ForEach([&result](const std::u16string& aText) { result.push_back({aText, 1}); });
  if (result.empty()) result.push_back({aWord.Text(), 1});
  return result;
}

// Keeps an instance only if its target holds, as a whole word, a spelling marked 0, that is, one
// not being added. With "Abc" marked 1 and "ABC" marked 0, a target with only "Abc" goes, while
// one with both stays. When every spelling is marked 1, all instances go.
void RemoveCoveredInstances(TUnknownWord& aWord, const TMarkedStringList& aSpellings) {
  // From the last to the first, so a deletion does not shift the instances still to be looked at.
  for (std::size_t i = aWord.Data().size(); i-- > 0;) {
    const TSegmentData* segment = aWord.Data()[i];
    // A null segment counts as an empty target.
    const std::u16string_view target =
        segment != nullptr ? std::u16string_view(segment->Target()) : std::u16string_view();
    const bool keeps =
        std::any_of(aSpellings.begin(), aSpellings.end(), [&](const TMarkedString& aSpelling) {
          return aSpelling.Mark == 0 &&
                 platform::FindWholeWord(target, aSpelling.Text, kSpellingJoins) !=
                     std::u16string_view::npos;
        });
    if (!keeps) aWord.DeleteInstance(i);
  }
}

}  // namespace addendum_spellings

// --- word tests -------------------------------------------------------------------------------

bool TReviewCommands::IsUpperCaseWord(std::u16string_view aText) {
  // The empty text is refused explicitly, because all_of over no characters would be true.
  return !aText.empty() && std::all_of(aText.begin(), aText.end(),
                                       [](char16_t c) { return platform::IsUpperLetter(c); });
}

bool TReviewCommands::OccursAsWord(std::u16string_view aWord, std::u16string_view aText) {
  // Only letters join, as in the checker's source search: digits and punctuation may touch.
  return platform::FindWholeWord(aText, aWord, platform::TWordJoins::Letters) !=
         std::u16string_view::npos;
}

bool TReviewCommands::IsUpperCaseInSource(std::u16string_view aText, const TUnknownWord& aWord) {
  if (!IsUpperCaseWord(aText)) return false;
  // Every instance must have the word in its source: one null segment or one source without it
  // fails the test. A word with no instances passes.
  return std::all_of(aWord.Data().begin(), aWord.Data().end(), [&](const TSegmentData* s) {
    return s != nullptr && OccursAsWord(aText, s->Source());
  });
}

bool TReviewCommands::IsAbbreviation(std::u16string_view aText) {
  // The final full stop alone decides: "etc." passes, "e.g" does not.
  return !aText.empty() && aText.back() == u'.';
}

// --- moves ------------------------------------------------------------------------------------

TReviewCommands::TReviewCommands(TSpellerConfirmModel& aModel, const TControls& aControls)
    : QObject(aControls.Window), FModel(aModel), FControls(aControls) {
  // The window works on the caller's own list, so the marks set there come back in aSpellings. A
  // result of 2 turns the word down; any other lets it go ahead.
  FSelectSpellings = [](QWidget* aOwner, TMarkedStringList& aSpellings) {
    TAddendumWordsSelectDialog dialog(aOwner);
    dialog.SetWordList(&aSpellings);
    return dialog.exec() != 2;
  };
  TWordListView* view = FControls.WordListView;
  view->OnEnter = [this] { WordListViewEnter(); };
  view->OnExit = [this] { WordListViewExit(); };
  view->OnDblClick = [this] { Guarded(FControls.Window, [this] { WordListViewDblClick(); }); };
  // Focus events go to the list itself but mouse events to its viewport, so eventFilter has to
  // watch both.
  FControls.ExcludedListBox->installEventFilter(this);
  FControls.ExcludedListBox->viewport()->installEventFilter(this);
  if (FControls.WordListPopup != nullptr) {
    connect(FControls.WordListPopup, &QMenu::aboutToShow, this, [this] { WordListPopupPopup(); });
  }
  if (FControls.ExcludedPopup != nullptr) {
    connect(FControls.ExcludedPopup, &QMenu::aboutToShow, this, [this] { ExcludedPopupPopup(); });
  }
  // Shortcuts reach actions only through a widget of the active window.
  for (QAction* action : {FControls.ActionDiscardSelection, FControls.ActionDiscardAll,
                          FControls.ActionAcceptSelection, FControls.ActionAcceptAll,
                          FControls.ActionDiscardOpenMSWord, FControls.ActionDiscardOpenMSExcel,
                          FControls.ActionDiscardCopy, FControls.ActionAcceptOpenMSWord,
                          FControls.ActionAcceptOpenMSExcel, FControls.ActionAcceptCopy}) {
    // The null checks allow a host that supplies only some of the actions.
    if (action != nullptr && FControls.Window != nullptr) FControls.Window->addAction(action);
  }
}

TReviewCommands::~TReviewCommands() {
  // The callbacks hold a pointer to this object and would outlive it. The two lists must therefore
  // still exist at this point.
  TWordListView* view = FControls.WordListView;
  view->OnEnter = nullptr;
  view->OnExit = nullptr;
  view->OnDblClick = nullptr;
  FControls.ExcludedListBox->removeEventFilter(this);
  FControls.ExcludedListBox->viewport()->removeEventFilter(this);
}

// Makes the row current and scrolls to it. No flag clears the selection, so with aSelect the row
// is added to what is selected, and without it the selection stays as it is. Callers that want a
// single row clear first.
void TReviewCommands::FocusLeftRow(int32_t aRow, bool aSelect) {
  TWordListView* view = FControls.WordListView;
  const QModelIndex index = view->ItemModel()->index(aRow, 0);
  LeftSelection(FControls).setCurrentIndex(
      index, aSelect ? QItemSelectionModel::Select | QItemSelectionModel::Rows
                     : QItemSelectionModel::NoUpdate);
  view->scrollTo(index);
}

void TReviewCommands::SelectRightEntry(int32_t aIndex) {
  QListView* list = FControls.ExcludedListBox;
  const QModelIndex index = list->model()->index(aIndex, 0);
  // Added to the entries already selected, which AcceptWhere has just restored.
  RightSelection(FControls).setCurrentIndex(index, QItemSelectionModel::Select);
  list->scrollTo(index);
}

void TReviewCommands::FocusActiveList(QWidget* aFallback) {
  // The host's choice of list comes first and the fallback is used when it gives none. A hidden
  // target is not given the focus.
  QWidget* active = FControls.ActiveList ? FControls.ActiveList() : nullptr;
  QWidget* target = active != nullptr ? active : aFallback;
  if (target != nullptr && target->isVisible()) target->setFocus();
}

void TReviewCommands::ActionDiscardSelectionExecute() {
  const std::vector<int32_t> selected = SelectedRows(LeftSelection(FControls));
  if (selected.empty()) return;
  // Read before the lists change, since p below is followed from this row number.
  const int focused = FControls.WordListView->FocusedRow();
  RightSelection(FControls).clearSelection();
  int32_t p = -1;
  {
    TSpellerConfirmModel::TListsUpdate update(FModel);
    std::size_t next = selected.size();
    // Walks upwards from the last row, which keeps the rows still ahead in place, and takes the
    // selected rows off the end of their list; this needs them in ascending order.
    for (int32_t i = FModel.UnknownWords().Count() - 1; i >= 0; --i) {
      if (next > 0 && selected[next - 1] == i) {
        --next;
        FModel.DiscardAt(i);
        // A row removed above the focused one moves it up by one. With rows 0 to 4, rows 1 and 3
        // selected and the focus on 3, p becomes 3 at row 3 and 2 at row 1, where the old row 4
        // now stands.
        if (p >= 0) --p;
      }
      // Comes after the decrement, so that removing the focused row itself does not shift p.
      if (i == focused) p = i;
    }
  }
  if (p >= 0) {
    // The focus stays on the focused row if it remained, or goes to the one that followed it.
    LeftSelection(FControls).clearSelection();
    // If the last rows went, the focus falls back to the new last row; an empty list gives -1 and
    // no focus row.
    p = std::min(p, FModel.UnknownWords().Count() - 1);
    if (p >= 0) FocusLeftRow(p, true);
  }
  FocusActiveList(FControls.WordListView);
}

void TReviewCommands::DiscardWhere(const TWordTest& aTest) {
  const TUnknownWordSortedList& words = FModel.UnknownWords();
  TCollatedTexts selected;
  // Texts rather than rows, because the rows change while words are taken out.
  for (int32_t row : SelectedRows(LeftSelection(FControls))) selected.Add(words[row]->Text());
  const int focused = FControls.WordListView->FocusedRow();
  const std::u16string focusedText =
      focused >= 0 && focused < words.Count() ? words[focused]->Text() : std::u16string();
  RightSelection(FControls).clearSelection();
  {
    TSpellerConfirmModel::TListsUpdate update(FModel);
    for (int32_t i = words.Count() - 1; i >= 0; --i) {
      const TUnknownWord* word = words[i];
      if (!aTest(word->Text(), *word)) continue;
      // A word that leaves must not be looked for when the selection is restored.
      if (!selected.Empty()) selected.Remove(word->Text());
      FModel.DiscardAt(i);
    }
  }
  LeftSelection(FControls).clearSelection();
  if (words.Count() > 0) {
    std::vector<int32_t> rows;
    int32_t candidate = -1;
    // Visited in collation order, so candidate becomes the first selected word that is still
    // listed.
    selected.ForEach([&](const std::u16string& aText) {
      const int32_t row = words.IndexOfText(aText);
      if (row < 0) return;
      rows.push_back(row);
      if (candidate < 0) candidate = row;
    });
    SelectRows(LeftSelection(FControls), rows);
    if (candidate < 0) candidate = 0;
    // The word that had the focus keeps it if it remained. Otherwise the focus goes to the first
    // restored word, and failing that to row 0.
    if (!focusedText.empty()) {
      const int32_t row = words.IndexOfText(focusedText);
      if (row >= 0) candidate = row;
    }
    // The focus row is selected only when no earlier selection could be restored.
    FocusLeftRow(candidate, rows.empty());
  }
  FocusActiveList(FControls.WordListView);
}

void TReviewCommands::AcceptWhere(const TWordTest& aTest) {
  const TExcludedList& entries = FModel.Excluded();
  // Must be in ascending order: the loop below compares its end with the entries from the last one
  // up.
  const std::vector<int32_t> selected = SelectedRows(RightSelection(FControls));
  std::vector<std::u16string> keptSelected;
  std::vector<std::u16string> moved;
  int32_t p = -1;
  {
    TSpellerConfirmModel::TListsUpdate update(FModel);
    std::size_t next = selected.size();
    for (int32_t i = entries.Count() - 1; i >= 0; --i) {
      const bool wasSelected = next > 0 && selected[next - 1] == i;
      if (wasSelected) --next;
      if (!aTest(entries.Text(i), *entries.Word(i))) {
        // Remembered as text, since the entry's index may drop when entries before it are
        // accepted.
        if (wasSelected) keptSelected.push_back(entries.Text(i));
        continue;
      }
      moved.push_back(entries.Text(i));
      FModel.AcceptAt(i);
      // Ends as the lowest index accepted, with nothing removed before it. If entries 2 and 4 of
      // six are accepted, p is 2, where the old entry 3 now stands.
      p = i;
    }
    // Sorted once after all the moves, so the rows looked up below are final.
    FModel.SortUnknownWords();
  }
  QItemSelectionModel& right = RightSelection(FControls);
  right.clearSelection();
  std::vector<int32_t> keep;
  for (const std::u16string& text : keptSelected) {
    const int32_t index = entries.FindExact(text);
    if (index >= 0) keep.push_back(index);
  }
  SelectRows(right, keep);
  // Only when something was accepted; the entry that moved up into the gap joins the restored
  // selection.
  if (p >= 0 && entries.Count() > 0) SelectRightEntry(std::min(p, entries.Count() - 1));

  const TUnknownWordSortedList& words = FModel.UnknownWords();
  LeftSelection(FControls).clearSelection();
  std::vector<int32_t> rows;
  int32_t candidate = -1;
  // The moved words are selected; the first of them in the user's collation takes the focus,
  // found with one comparison per word rather than a sort.
  const std::u16string* first = nullptr;
  for (const std::u16string& text : moved) {
    const int32_t row = words.IndexOfText(text);
    if (row < 0) continue;
    rows.push_back(row);
    if (first == nullptr || platform::CollateCompare(text, *first) < 0) {
      first = &text;
      candidate = row;
    }
  }
  SelectRows(LeftSelection(FControls), rows);
  // With nothing moved, the first row becomes current but is not selected.
  if (candidate < 0 && words.Count() > 0) candidate = 0;
  if (candidate >= 0) FocusLeftRow(candidate, false);
  FocusActiveList(FControls.ExcludedListBox);
}

void TReviewCommands::ActionAcceptSelectionExecute() {
  const std::vector<int32_t> selected = SelectedRows(RightSelection(FControls));
  if (selected.empty()) return;
  // Every selected entry moves, so none of them stays selected.
  std::unordered_set<const TUnknownWord*> words;
  // Collected as word pointers, because indexes would no longer fit once AcceptWhere starts
  // removing entries.
  for (int32_t i : selected) words.insert(FModel.Excluded().Word(i));
  AcceptWhere([&words](std::u16string_view, const TUnknownWord& aWord) {
    return words.count(&aWord) != 0;
  });
}

// The word tests of the commands, on a row's or entry's text.
namespace {

bool AnyWord(std::u16string_view, const TUnknownWord&) {
  return true;
}

bool UpperCaseText(std::u16string_view aText, const TUnknownWord&) {
  return TReviewCommands::IsUpperCaseWord(aText);
}

bool AbbreviationText(std::u16string_view aText, const TUnknownWord&) {
  return TReviewCommands::IsAbbreviation(aText);
}

// Drops a menu just under the arrow button to the left of the drop-down button.
void DropDown(QMenu* aPopup, QAbstractButton* aButton, QWidget* aPanel) {
  if (aPopup == nullptr || aButton == nullptr) return;
  // The button's position is relative to its parent, so aPanel must be that parent. A button at
  // (10, 4) with height 20 puts the menu at (11, 25) in the panel.
  aPopup->popup(
      aPanel->mapToGlobal(QPoint(aButton->x() + 1, aButton->y() + aButton->height() + 1)));
}

}  // namespace

void TReviewCommands::ActionDiscardAllExecute() {
  DiscardWhere(AnyWord);
}

void TReviewCommands::ActionDiscardUpperExecute() {
  DiscardWhere(UpperCaseText);
}

void TReviewCommands::ActionDiscardUpperInSourceExecute() {
  DiscardWhere(IsUpperCaseInSource);
}

void TReviewCommands::ActionDiscardAbbreviationsExecute() {
  DiscardWhere(AbbreviationText);
}

void TReviewCommands::ActionAcceptAllExecute() {
  AcceptWhere(AnyWord);
  // AcceptWhere leaves all the moved words selected; here only the first row is to be.
  LeftSelection(FControls).clearSelection();
  if (FModel.UnknownWords().Count() > 0) FocusLeftRow(0, true);
}

void TReviewCommands::ActionAcceptUpperExecute() {
  AcceptWhere(UpperCaseText);
}

void TReviewCommands::ActionAcceptUpperInSourceExecute() {
  AcceptWhere(IsUpperCaseInSource);
}

void TReviewCommands::ActionAcceptAbbreviationsExecute() {
  AcceptWhere(AbbreviationText);
}

void TReviewCommands::ActionDiscardMenuExecute() {
  DropDown(FControls.DiscardPopup, FControls.DiscardButton, FControls.WordListPanel);
}

void TReviewCommands::ActionAcceptMenuExecute() {
  DropDown(FControls.AcceptPopup, FControls.AcceptButton, FControls.WordListPanel);
}

// --- focus, double clicks, shortcuts ----------------------------------------------------------

void TReviewCommands::SetShortcuts(bool aWordList, bool aOn) {
  const TControls& c = FControls;
  const std::pair<QAction*, QKeySequence> shortcuts[] = {
      {c.ActionDiscardSelection, QKeySequence(Qt::CTRL | Qt::Key_Right)},
      {c.ActionDiscardAll, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)},
      {c.ActionAcceptSelection, QKeySequence(Qt::CTRL | Qt::Key_Left)},
      {c.ActionAcceptAll, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left)},
      {aWordList ? c.ActionDiscardOpenMSWord : c.ActionAcceptOpenMSWord,
       QKeySequence(Qt::CTRL | Qt::Key_W)},
      {aWordList ? c.ActionDiscardOpenMSExcel : c.ActionAcceptOpenMSExcel,
       QKeySequence(Qt::CTRL | Qt::Key_E)},
      {aWordList ? c.ActionDiscardCopy : c.ActionAcceptCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},
  };
  // The four move actions get their keys from either list, while Ctrl+W, Ctrl+E and Ctrl+C go to
  // the actions of the list named by aWordList. Qt treats a key held by two enabled actions of a
  // window as ambiguous, so the list being left must be cleared. That has to happen before the
  // other list is entered, or the clearing would take away the move keys just set.
  for (const auto& [action, keys] : shortcuts) {
    if (action != nullptr) action->setShortcut(aOn ? keys : QKeySequence());
  }
}

void TReviewCommands::WordListViewEnter() {
  SetShortcuts(true, true);
}

void TReviewCommands::WordListViewExit() {
  SetShortcuts(true, false);
}

void TReviewCommands::WordListViewDblClick() {
  ActionDiscardSelectionExecute();
}

void TReviewCommands::ExcludedListBoxEnter() {
  SetShortcuts(false, true);
}

void TReviewCommands::ExcludedListBoxExit() {
  SetShortcuts(false, false);
}

void TReviewCommands::ExcludedListBoxDblClick() {
  ActionAcceptSelectionExecute();
}

bool TReviewCommands::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == FControls.ExcludedListBox) {
    // A popup menu over the list leaves it the focused control.
    const bool popup = (aEvent->type() == QEvent::FocusIn || aEvent->type() == QEvent::FocusOut) &&
                       static_cast<QFocusEvent*>(aEvent)->reason() == Qt::PopupFocusReason;
    if (aEvent->type() == QEvent::FocusIn && !popup) ExcludedListBoxEnter();
    if (aEvent->type() == QEvent::FocusOut && !popup) ExcludedListBoxExit();
  } else if (aWatched == FControls.ExcludedListBox->viewport() &&
             aEvent->type() == QEvent::MouseButtonDblClick) {
    // After the list's own handling, which selects the entry under the pointer.
    const bool handled = QObject::eventFilter(aWatched, aEvent);
    // Queued, because the filter sees the double click before the list does. The call runs from
    // the event loop, once the list has dealt with the event.
    QMetaObject::invokeMethod(
        this, [this] { Guarded(FControls.Window, [this] { ExcludedListBoxDblClick(); }); },
        Qt::QueuedConnection);
    return handled;
  }
  return QObject::eventFilter(aWatched, aEvent);
}

// --- addendums --------------------------------------------------------------------------------

void TReviewCommands::RebuildAddendumEntries(QMenu* aPopup, QAction* aBefore, bool aWordList) {
  // actions() returns a list of its own, so removing from the menu does not disturb the loop.
  // Non-zero data marks the entries added by an earlier opening; the fixed items have none and
  // stay.
  for (QAction* action : aPopup->actions()) {
    if (action->data().toInt() != 0) {
      aPopup->removeAction(action);
      action->deleteLater();
    }
  }
  TNxAddendumFilesList* addendums = FModel.Options().Addendums;
  if (addendums == nullptr) return;
  for (int32_t i = 0; i < addendums->AddendumCount(); ++i) {
    TNxAddendumFile* addendum = addendums->GetAddendum(i);
    if (addendum == nullptr || !addendum->IsActive()) continue;
    auto* item =
        new QAction(QStringLiteral("Add to addendum: ") + ToQString(addendum->Name()), aPopup);
    // The index counts inactive addendums too, and the 1 added keeps 0 free for the fixed items.
    // If only the addendum at index 1 is active, its entry carries 2 and AddendumOf turns that
    // back into 1.
    item->setData(i + 1);
    connect(item, &QAction::triggered, this, [this, item, aWordList] {
      Guarded(FControls.Window, [this, item, aWordList] {
        if (aWordList) {
          miWordAddToAddendumClick(item);
        } else {
          miExcludedAddToAddendumClick(item);
        }
      });
    });
    // Each entry goes directly before aBefore, so they keep the order of the addendum list.
    aPopup->insertAction(aBefore, item);
  }
}

void TReviewCommands::WordListPopupPopup() {
  RebuildAddendumEntries(FControls.WordListPopup, FControls.miWordListManageAddendums, true);
}

void TReviewCommands::ExcludedPopupPopup() {
  RebuildAddendumEntries(FControls.ExcludedPopup, FControls.miExcludedManageAddendums, false);
}

TNxAddendumFile* TReviewCommands::AddendumOf(QAction* aSender) const {
  const int tag = aSender != nullptr ? aSender->data().toInt() : 0;
  TNxAddendumFilesList* addendums = FModel.Options().Addendums;
  // Null for no sender, an item without a tag or no addendum list; the click handlers then do
  // nothing.
  if (tag < 1 || addendums == nullptr) return nullptr;
  return addendums->GetAddendum(tag - 1);
}

std::vector<TReviewCommands::TPendingAddendumWord> TReviewCommands::AskSpellings(
    const std::vector<TUnknownWord*>& aWords) {
  std::vector<TPendingAddendumWord> pending;
  for (TUnknownWord* word : aWords) {
    TMarkedStringList spellings = addendum_spellings::CollectSpellings(*word);
    // A single spelling needs no question. A word turned down is left out and stays unchanged,
    // while the others go on.
    if (spellings.size() > 1 && !FSelectSpellings(FControls.Window, spellings)) continue;
    pending.push_back({word, std::move(spellings)});
  }
  return pending;
}

void TReviewCommands::ApplySpellings(TPendingAddendumWord& aPending, TNxAddendumFile& aAddendum) {
  for (const TMarkedString& spelling : aPending.Spellings) {
    if (spelling.Mark == 1) aAddendum.Add(spelling.Text);
  }
  // Instances go even if the word ends up with none; taking an empty word out of its list is left
  // to the caller.
  addendum_spellings::RemoveCoveredInstances(*aPending.Word, aPending.Spellings);
}

// Does the asking and applying for one word, and returns false when its spellings were turned
// down. It neither removes an emptied word from the lists nor saves the addendum.
bool TReviewCommands::AddToAddendum(TUnknownWord& aWord, TNxAddendumFile& aAddendum) {
  std::vector<TPendingAddendumWord> pending = AskSpellings({&aWord});
  if (pending.empty()) return false;
  ApplySpellings(pending.front(), aAddendum);
  return true;
}

void TReviewCommands::miWordAddToAddendumClick(QAction* aSender) {
  TNxAddendumFile* addendum = AddendumOf(aSender);
  const std::vector<int32_t> selected = SelectedRows(LeftSelection(FControls));
  if (addendum == nullptr || selected.empty()) return;
  const TUnknownWordSortedList& words = FModel.UnknownWords();
  // Every word's spellings are asked for before the list changes, so that no selection window
  // opens while repainting is suspended.
  std::vector<TUnknownWord*> chosen;
  // From the bottom up, so that the last word removed is the topmost one and p needs no correction
  // for removals above it.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) chosen.push_back(words[*it]);
  std::vector<TPendingAddendumWord> pending = AskSpellings(chosen);
  int32_t p = -1;
  {
    TSpellerConfirmModel::TListsUpdate update(FModel);
    for (TPendingAddendumWord& word : pending) {
      ApplySpellings(word, *addendum);
      // Instances with a spelling that was not added keep the word in the list.
      if (!word.Word->Data().empty()) continue;
      // Looked up anew for each word, as earlier removals may have changed the rows.
      const int32_t row = words.IndexOfText(word.Word->Text());
      FModel.RemoveWordAt(row);
      p = row;
    }
  }
  LeftSelection(FControls).clearSelection();
  // The row that moved into the topmost gap, or the last row if the gap was at the end. It stays
  // -1 when no word was removed.
  p = std::min(p, words.Count() - 1);
  if (p >= 0) FocusLeftRow(p, true);
  FControls.WordListView->viewport()->update();
  // Saved once, after all the words have been applied.
  addendum->SaveToDisk();
}

void TReviewCommands::miExcludedAddToAddendumClick(QAction* aSender) {
  TNxAddendumFile* addendum = AddendumOf(aSender);
  const std::vector<int32_t> selected = SelectedRows(RightSelection(FControls));
  if (addendum == nullptr || selected.empty()) return;
  const TExcludedList& entries = FModel.Excluded();
  std::vector<TUnknownWord*> chosen;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    chosen.push_back(entries.Word(*it));
  std::vector<TPendingAddendumWord> pending = AskSpellings(chosen);
  std::vector<std::u16string> keptSelected;
  // Taken before the update, while the indexes in selected still fit the entries.
  for (int32_t i : selected) keptSelected.push_back(entries.Text(i));
  int32_t p = -1;
  {
    TSpellerConfirmModel::TListsUpdate update(FModel);
    for (TPendingAddendumWord& word : pending) {
      ApplySpellings(word, *addendum);
      if (!word.Word->Data().empty()) continue;
      const int32_t index = entries.FindExact(word.Word->Text());
      FModel.RemoveExcludedAt(index);
      // As the words come from the bottom up, this ends as the topmost gap: with entries 1 and 3
      // of five removed, p is 1, where the old entry 2 now stands.
      p = index;
    }
  }
  // The entries that remain stay selected; the one at p becomes the current entry.
  QItemSelectionModel& right = RightSelection(FControls);
  right.clearSelection();
  std::vector<int32_t> keep;
  for (const std::u16string& text : keptSelected) {
    const int32_t index = entries.FindExact(text);
    if (index >= 0) keep.push_back(index);
  }
  SelectRows(right, keep);
  if (p >= 0) {
    p = std::min(p, entries.Count() - 1);
    if (p >= 0) {
      const QModelIndex index = FControls.ExcludedListBox->model()->index(p, 0);
      // NoUpdate moves only the current entry, so the selection just restored stays as it is.
      right.setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    }
  }
  addendum->SaveToDisk();
}

}  // namespace vettra
