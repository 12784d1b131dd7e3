/*
 * Exercises the review model and its list containers without a window: a fake checker supplies
 * unknown words, a recording view stands in for the window, and a settable clock supplies the
 * time. Model tests follow one path, whole or in part: Prepare() hands over segments and saved
 * lists, RunSpellCheck() sorts the words into left and right, moves or mode changes follow, and
 * CollectResults() writes the caller's lists. A re-check reads the segment list again, so tests
 * may change it in between. Lists are compared as joined text, which makes their order part of the
 * expectation. The container tests replay repeatable random operations against plain vectors.
 */
#include "review/review_model.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/norlith_error.h"
#include "base/number_format.h"
#include "platform/number_locale.h"
#include "platform/text.h"
#include "tests/review/fake_speller.h"

namespace vettra {
namespace {

using testing::TFakeSpeller;
using Model = TSpellerConfirmModel;

std::string U8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}
std::u16string U16(std::string_view text) {
  return platform::Utf8ToUtf16(text);
}

// Checks what a list view relies on: brackets balance, every change is announced before and
// after with a valid index, and the counts announced match the model's.
class TCheckingView : public IReviewView {
 public:
  // Keeps a reference and reads the model's counts during notifications, so the model has to
  // outlive the view.
  explicit TCheckingView(const Model& aModel) : FModel(aModel) {}

  // Null unless a test sets it. With a progress window present, the model leaves the window's own
  // bar alone.
  IReviewProgress* ProgressWindow() override { return progress; }
  void BeginUpdate() override { ++depth; }
  // The depth is checked after the decrement, so an EndUpdate() without its BeginUpdate() fails at
  // once; the opposite imbalance is caught in the fixture's destructor.
  void EndUpdate() override {
    --depth;
    EXPECT_GE(depth, 0);
  }
  // Runs before the list changes, so the real count must still equal the shadow count; a model
  // that altered its list first would fail here. An insert may name the position just past the
  // end, a removal may not: with 3 rows, 0 to 3 are valid for an insert and 0 to 2 for a removal.
  void ListAboutToChange(TListSide aSide, TListChange aChange, int32_t aIndex) override {
    EXPECT_FALSE(pending) << "change announced inside another";
    pending = true;
    int32_t count = Count(aSide);
    EXPECT_EQ(count, shadow[aSide]);
    if (aChange == lcInsert) {
      EXPECT_TRUE(aIndex >= 0 && aIndex <= count) << aIndex;
    }
    if (aChange == lcRemove) {
      EXPECT_TRUE(aIndex >= 0 && aIndex < count) << aIndex;
    }
  }
  // Applies the announced change to the shadow count and compares it with the real one, so an
  // insert that added two rows, or none, fails. A reset announces no number of rows; the shadow
  // simply takes over the new count.
  void ListChanged(TListSide aSide, TListChange aChange, int32_t) override {
    EXPECT_TRUE(pending);
    pending = false;
    if (aChange == lcInsert) ++shadow[aSide];
    if (aChange == lcRemove) --shadow[aSide];
    if (aChange == lcReset) shadow[aSide] = Count(aSide);
    EXPECT_EQ(Count(aSide), shadow[aSide]);
  }
  void SelectExcluded(int32_t aIndex) override { selectedRight.push_back(aIndex); }
  void SelectFirstItems() override { ++selectFirst; }
  void ShowProgressBar(int32_t aMax) override {
    barVisible = true;
    barMax = aMax;
  }
  void SetProgressPosition(int32_t aPosition) override { barPositions.push_back(aPosition); }
  void HideProgressBar() override { barVisible = false; }
  void StatusLineChanged(const std::u16string& aText) override { status = aText; }
  void WorkingModeChanged() override { ++modeChanges; }
  void SpellerOptionsChanged(TVtSpellerOptions aOptions) override { frameOptions = aOptions; }

  int depth = 0;
  bool pending = false;
  // The row counts a list widget would believe in, built from the notifications. Indexed by
  // TListSide, whose values must therefore be 0 and 1.
  int32_t shadow[2] = {0, 0};
  std::vector<int32_t> selectedRight;
  int selectFirst = 0;
  bool barVisible = false;
  // Stays at -1 until ShowProgressBar() is called, which lets a test tell an unused bar from one
  // shown with a maximum of 0.
  int32_t barMax = -1;
  std::vector<int32_t> barPositions;
  std::u16string status;
  int modeChanges = 0;
  TVtSpellerOptions frameOptions;
  IReviewProgress* progress = nullptr;

 private:
  // Any side other than lsLeft is taken as the right-hand list.
  int32_t Count(TListSide aSide) const {
    return aSide == lsLeft ? FModel.UnknownWords().Count() : FModel.Excluded().Count();
  }
  const Model& FModel;
};

// A progress window that counts what the check tells it and cancels on request.
class TFakeProgress : public IReviewProgress {
 public:
  void BringToFront() override { ++fronts; }
  void UpdateData() override { ++updates; }
  // Records the call, then raises the cancel flag on the call numbered cancelAfter; 0 turns this
  // off. The return value is false even then, so the check learns of the cancel through
  // UserCancel().
  bool AddSegmentData(bool aWithErrors, int32_t aWordCount, int32_t aWordErrorCount) override {
    calls.push_back({aWithErrors, aWordCount, aWordErrorCount});
    if (cancelAfter > 0 && static_cast<int>(calls.size()) == cancelAfter) cancel = true;
    return false;
  }
  bool UserCancel() const override { return cancel; }
  void ShowAfterCheck() override { ++shows; }

  // The two numbers are running totals, while withErrors concerns the segment just checked: for
  // "a", "b c" and "" the third call carries 3, 3 and false.
  struct TCall {
    bool withErrors;
    int32_t words;
    int32_t unknown;
  };
  std::vector<TCall> calls;
  int fronts = 0, updates = 0, shows = 0;
  // Compared with the size of calls, so a test that reuses the object has to clear both calls and
  // cancel first.
  int cancelAfter = 0;
  bool cancel = false;
};

// Wires a model to the checking view and a hand-driven clock. The order of the members matters:
// they are constructed as declared, so the model exists when the view binds its reference to it,
// and the view is destroyed first.
class ReviewModelTest : public ::testing::Test {
 protected:
  ReviewModelTest() : model([this] { return now; }), view(model) { model.SetView(&view); }
  // Every BeginUpdate() must have been closed by the end of a test, on cancelled and failed runs
  // too; otherwise a real window would stay frozen.
  ~ReviewModelTest() override { EXPECT_EQ(view.depth, 0); }

  // Appends to the list with empty source texts. The segments are owned here, and the words found
  // in them refer to them by plain pointer.
  void Segments(std::initializer_list<const char*> targets) {
    for (const char* target : targets) {
      segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", U16(target)));
    }
  }
  // A saved word has no segment but still counts one instance, a null one. That is why Contents()
  // shows a freshly saved word as "gamma:1" and not "gamma:0".
  void Saved(TUnknownWordList& list, std::initializer_list<const char*> words) {
    for (const char* word : words) list.Add(U16(word), nullptr);
  }
  // Makes a first run, the kind that restores saved words to the right-hand list; passing true to
  // RunSpellCheck() makes a re-check instead. The result is false when the run is cancelled or the
  // checker cannot be used.
  bool Open(Model::TWorkingMode mode) {
    Model::TOptions options;
    options.WorkingMode = mode;
    model.Prepare(options, segments, confirmed, discarded, speller);
    return model.RunSpellCheck(false);
  }

  static std::string Texts(const TUnknownWordSortedList& list) {
    std::string out;
    for (TUnknownWord* w : list.ToVector()) out += (out.empty() ? "" : " ") + U8(w->Text());
    return out;
  }
  static std::string Texts(const TExcludedList& list) {
    std::string out;
    for (const auto& t : list.Texts()) out += (out.empty() ? "" : " ") + U8(t);
    return out;
  }
  // Words with their instance counts, "text:count", in key order.
  static std::string Contents(const TUnknownWordList& list) {
    std::string out;
    for (int32_t i = 0; i < list.Count(); ++i) {
      TUnknownWord* w = list.GetUnknownWord(i);
      // The count is that of stored instances, null ones included, so a word kept with none reads
      // "gone:0".
      out += (out.empty() ? "" : " ") + U8(w->Text()) + ":" + std::to_string(w->Data().size());
    }
    return out;
  }
  std::string Left() const { return Texts(model.UnknownWords()); }
  std::string Right() const { return Texts(model.Excluded()); }

  // The model's clock in milliseconds. It moves when a test changes it, mostly from the checker's
  // beforeCheck hook, so elapsed times come out exact.
  uint32_t now = 1000;
  Model model;
  TCheckingView view;
  TSegmentDataList segments;
  TUnknownWordList confirmed;
  TUnknownWordList discarded;
  std::shared_ptr<TFakeSpeller> speller = std::make_shared<TFakeSpeller>();
};

// The counts are beta 3, alpha 2, delta 1 and gamma 1. The saved "gamma" is found and goes right;
// the saved "missing" is not found and gets no row.
TEST_F(ReviewModelTest, FirstRunFillsLeftInCountOrderAndRestoresSavedWordsFoundAgain) {
  Segments({"beta alpha beta", "gamma beta alpha", "delta"});
  Saved(discarded, {"gamma", "missing"});
  Saved(confirmed, {"delta"});  // the other mode's list is not read
  ASSERT_TRUE(Open(Model::wmDiscard));

  EXPECT_EQ(Left(), "beta alpha delta");  // most frequent first in False Alarms mode
  EXPECT_EQ(Right(), "gamma");
  // Pending() holds the words of both sides, so "gamma" is here although it stands on the right.
  EXPECT_EQ(Contents(model.Pending()), "alpha:2 beta:3 delta:1 gamma:1");
  // The caller's lists are untouched by a first run.
  EXPECT_EQ(Contents(discarded), "gamma:1 missing:1");
  EXPECT_EQ(Contents(confirmed), "delta:1");
  // The checker is reloaded once for the whole run but called once for each of the three segments.
  EXPECT_EQ(speller->reloads, 1);
  EXPECT_EQ(speller->checks, 3);
  EXPECT_EQ(model.WordCount(), 7);
  EXPECT_EQ(view.selectFirst, 1);
  EXPECT_FALSE(view.barVisible);
  EXPECT_EQ(view.barMax, 3);
}

// The counts are the same as in the test before, but the order is rising: delta 1, gamma 1, beta
// 3. The saved "beta" stays on the left because this mode does not restore from the discarded
// list.
TEST_F(ReviewModelTest, FirstRunInRealMisspellingsModeRestoresFromConfirmedLeastFrequentFirst) {
  Segments({"beta alpha beta", "gamma beta alpha", "delta"});
  Saved(confirmed, {"alpha"});
  Saved(discarded, {"beta"});
  ASSERT_TRUE(Open(Model::wmAccept));
  EXPECT_EQ(Left(), "delta gamma beta");
  EXPECT_EQ(Right(), "alpha");
}

TEST_F(ReviewModelTest, RecheckCarriesTheRightHandWordsInEitherMode) {
  for (Model::TWorkingMode mode : {Model::wmDiscard, Model::wmAccept}) {
    SCOPED_TRACE(static_cast<int>(mode));
    TUnknownWordList c, d;
    Saved(c, {"old"});
    Saved(d, {"old2"});
    TSegmentDataList segs;
    segs.push_back(std::make_unique<TSegmentData>(nullptr, u"", u"one two three two"));
    // This model has no view attached, so the run and the moves also have to work without one.
    Model m;
    Model::TOptions options;
    options.WorkingMode = mode;
    m.Prepare(options, segs, c, d, speller);
    ASSERT_TRUE(m.RunSpellCheck(false));
    m.DiscardWord(u"two");
    m.DiscardWord(u"three");
    ASSERT_TRUE(m.RunSpellCheck(true));

    // Right-hand words belong to the discarded list in False Alarms mode and to the confirmed list
    // in Real Misspellings mode.
    TUnknownWordList& kept = mode == Model::wmDiscard ? d : c;
    TUnknownWordList& other = mode == Model::wmDiscard ? c : d;
    // The right-hand texts, and the saved word of the mode that the run did not find, without
    // instances (one empty instance each).
    EXPECT_EQ(Contents(kept),
              mode == Model::wmDiscard ? "old2:1 three:1 two:1" : "old:1 three:1 two:1");
    // The first key is the saved word that was not found; its one instance has no segment behind
    // it.
    EXPECT_EQ(kept.GetUnknownWord(0)->Data()[0], nullptr);
    // A re-check also empties the list of the mode not in force, so the word saved there at the
    // start is gone.
    EXPECT_EQ(other.Count(), 0);
    EXPECT_EQ(Texts(m.Excluded()), "three two");
    EXPECT_EQ(Texts(m.UnknownWords()), "one");
  }
}

// No word is moved by hand here: "two" is carried because the first run restored it to the right,
// "gone" because it was saved and never met.
TEST_F(ReviewModelTest, RecheckKeepsSavedWordsItDoesNotFind) {
  Segments({"one two"});
  Saved(discarded, {"gone", "two"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  ASSERT_TRUE(model.RunSpellCheck(true));
  EXPECT_EQ(Contents(discarded), "gone:1 two:1");
  EXPECT_EQ(Right(), "two");
}

// Decided words that a run does not find (hidden by an exclusion or an addendum, or standing in
// other files) keep their decision: a later run that finds them puts them back, and OK saves
// them again without instances. A mode change keeps them only for the mode they were decided
// in: in the other mode, a word that is not saved already counts as they said.
TEST_F(ReviewModelTest, DecisionsARunDoesNotMeetAreKeptForTheirMode) {
  // One opening mode, the mode changes made before OK, and the contents expected in the caller's
  // two lists afterwards.
  struct Row {
    const char* name;
    Model::TWorkingMode opening;
    std::vector<Model::TWorkingMode> switches;  // mode changes before OK
    const char* confirmed;
    const char* discarded;
  };
  // The last text checked is "one two three three", which gives one:1, two:1 and three:2; "gone"
  // is never found and can only come back as gone:0. After a single mode change the decided words
  // stand on the left. In Real Misspellings mode the left is saved nowhere, hence the empty list
  // in the third row; in False Alarms mode it is saved as confirmed, hence the fourth. Changing
  // back restores the first result, "gone" included.
  const Row rows[] = {
      {"false alarms", Model::wmDiscard, {}, "one:1", "gone:0 three:2 two:1"},
      {"real misspellings", Model::wmAccept, {}, "gone:0 three:2 two:1", ""},
      {"false alarms, then the other mode", Model::wmDiscard, {Model::wmAccept}, "one:1", ""},
      {"real misspellings, then the other mode",
       Model::wmAccept,
       {Model::wmDiscard},
       "three:2 two:1",
       "one:1"},
      {"false alarms, there and back",
       Model::wmDiscard,
       {Model::wmAccept, Model::wmDiscard},
       "one:1",
       "gone:0 three:2 two:1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TUnknownWordList c, d;
    // The saved words go into the list that the opening mode restores from.
    Saved(row.opening == Model::wmDiscard ? d : c, {"gone", "three"});
    TSegmentDataList segs;
    segs.push_back(std::make_unique<TSegmentData>(nullptr, u"", u"one two three"));
    // Replaces the single segment by a new one. The instances found by the run before still point
    // to the erased segment, so a new run has to follow before any results are collected.
    auto change = [&](const char* aTarget) {
      segs.push_back(std::make_unique<TSegmentData>(nullptr, u"", U16(aTarget)));
      segs.erase(segs.begin());
    };
    Model m;
    Model::TOptions options;
    options.WorkingMode = row.opening;
    m.Prepare(options, segs, c, d, speller);
    ASSERT_TRUE(m.RunSpellCheck(false));
    // "gone" is remembered but gets no row, since the right-hand list shows words the run has
    // found.
    EXPECT_EQ(Texts(m.Excluded()), "three");
    m.DiscardWord(u"two");
    // A re-check that no longer finds the decided words, and one that finds them again.
    change("one");
    ASSERT_TRUE(m.RunSpellCheck(true));
    // Both decided words have left the screen here, yet the model must still remember them for the
    // run that follows.
    EXPECT_EQ(Texts(m.Excluded()), "");
    change("one two three three");
    ASSERT_TRUE(m.RunSpellCheck(true));
    EXPECT_EQ(Texts(m.Excluded()), "three two");
    for (Model::TWorkingMode mode : row.switches) m.SetWorkingMode(mode);
    m.CollectResults();
    EXPECT_EQ(Contents(c), row.confirmed);
    EXPECT_EQ(Contents(d), row.discarded);
  }
}

// A decided word hidden while the other mode is in force, and found again there, stands on the
// left, which in that mode means what the decision said; it is not saved for the first mode.
TEST_F(ReviewModelTest, AWordFoundAgainInTheOtherModeTakesThatModesMeaning) {
  Segments({"one"});
  Saved(discarded, {"two"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  // The right-hand list is empty at this point, so the mode change leaves "one" on the left
  // instead of moving it across.
  model.SetWorkingMode(Model::wmAccept);
  segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", u"two"));
  ASSERT_TRUE(model.RunSpellCheck(true));
  EXPECT_EQ(Left(), "one two");  // neither is a misspelling in Real Misspellings mode
  model.DiscardWord(u"one");
  // Exchanges the sides: "one", just moved right, returns to the left, and "two" goes right. On OK
  // the left is then saved as confirmed and the right as discarded.
  model.SetWorkingMode(Model::wmDiscard);
  EXPECT_EQ(Right(), "two");
  EXPECT_EQ(Left(), "one");
  model.CollectResults();
  EXPECT_EQ(Contents(confirmed), "one:1");
  EXPECT_EQ(Contents(discarded), "two:1");
}

// The counts are d 4, c 3, b 2, a 1 and e 1, so the left starts as "d c b a e". A mode change
// exchanges the two sides; the right-hand list sorts what it receives, which is why the count
// order of the left does not survive two changes although the classification does.
TEST_F(ReviewModelTest, SwitchingModeTwiceRestoresTheClassification) {
  Segments({"a b b c c c d d d d", "e"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  model.DiscardWord(u"c");
  model.DiscardWord(u"a");
  ASSERT_EQ(Left(), "d b e");
  ASSERT_EQ(Right(), "a c");

  model.SetWorkingMode(Model::wmAccept);
  EXPECT_EQ(view.modeChanges, 1);
  // The former left-hand words are now on the right, in the right-hand list's order.
  EXPECT_EQ(Right(), "b d e");
  EXPECT_EQ(Left(), "a c");

  model.SetWorkingMode(Model::wmDiscard);
  EXPECT_EQ(Right(), "a c");
  EXPECT_EQ(Left(), "b d e");  // the classification is back; the order is the right list's
  EXPECT_EQ(view.modeChanges, 2);

  model.SetWorkingMode(Model::wmDiscard);  // same mode: nothing
  EXPECT_EQ(view.modeChanges, 2);
}

// Exchanging with an empty right side would move every word there, so the model leaves the words
// where they are. The order stays "b a", counts 2 and 1, although this mode lists the least
// frequent first on a run: a mode change does not sort the left again.
TEST_F(ReviewModelTest, SwitchingModeWithEmptyRightListKeepsEveryWordOnTheLeft) {
  Segments({"a b b"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  model.SetWorkingMode(Model::wmAccept);
  EXPECT_EQ(view.modeChanges, 1);
  EXPECT_EQ(Left(), "b a");
  EXPECT_EQ(Right(), "");
}

// With no moves, every found word is still on the left. That side is saved as confirmed in False
// Alarms mode and not saved at all in Real Misspellings mode.
TEST_F(ReviewModelTest, OkWithoutMovesConfirmsAllInFalseAlarmsModeAndNoneInRealMisspellingsMode) {
  struct Row {
    const char* name;
    Model::TWorkingMode mode;
    const char* confirmed;
  };
  for (const Row& row : {Row{"false alarms", Model::wmDiscard, "alpha:2 beta:1"},
                         Row{"real misspellings", Model::wmAccept, ""}}) {
    SCOPED_TRACE(row.name);
    TUnknownWordList c, d;
    Saved(d, {"stale"});
    TSegmentDataList segs;
    segs.push_back(std::make_unique<TSegmentData>(nullptr, u"", u"alpha beta alpha"));
    Model::TOptions options;
    options.WorkingMode = row.mode;
    options.Speller = TVtSpellerOptions{CVtsoExcludeAbbreviations};
    // Prepares, runs and collects in one call. The result 1 stands for a completed run; 2 is
    // returned when the run is cancelled or has no usable checker.
    EXPECT_EQ(Model::ExecuteUnattended(options, segs, c, d, speller), 1);
    EXPECT_EQ(Contents(c), row.confirmed);
    // The saved false alarm that the run did not find stays saved, without instances.
    EXPECT_EQ(Contents(d), row.mode == Model::wmDiscard ? "stale:0" : "");
    // The checker must have received the options of this call, not defaults.
    EXPECT_EQ(speller->lastOptions, TVtSpellerOptions{CVtsoExcludeAbbreviations});
  }
}

// Instances are kept in segment order as plain pointers to the caller's segments, so the segments
// have to live as long as the results are used.
TEST_F(ReviewModelTest, ResultsKeepEveryInstanceWithItsSegment) {
  Segments({"x y", "y"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  model.DiscardWord(u"x");
  model.CollectResults();
  ASSERT_EQ(Contents(confirmed), "y:2");
  EXPECT_EQ(confirmed.GetUnknownWord(0)->Data()[0], segments[0].get());
  EXPECT_EQ(confirmed.GetUnknownWord(0)->Data()[1], segments[1].get());
  ASSERT_EQ(Contents(discarded), "x:1");
  EXPECT_EQ(discarded.GetUnknownWord(0)->Data()[0], segments[0].get());
  // The lists no longer refer to the words handed over.
  EXPECT_EQ(model.UnknownWords().Count(), 0);
  EXPECT_EQ(model.Excluded().Count(), 0);
  EXPECT_EQ(model.Pending().Count(), 0);
}

// A word in capitals on the right and the same word in lower case on the left.
TEST_F(ReviewModelTest, CapitalAndLowerCasePairInEachMode) {
  struct Row {
    const char* name;
    Model::TWorkingMode mode;
    const char* confirmed;
    const char* discarded;
  };
  for (const Row& row : {Row{"real misspellings", Model::wmAccept, "СОФИЯ:1 софия:2", ""},
                         Row{"false alarms", Model::wmDiscard, "софия:2", "СОФИЯ:1"}}) {
    SCOPED_TRACE(row.name);
    TUnknownWordList c, d;
    TSegmentDataList segs;
    segs.push_back(std::make_unique<TSegmentData>(nullptr, u"", U16("софия СОФИЯ софия")));
    Model m;
    Model::TOptions options;
    options.WorkingMode = row.mode;
    m.Prepare(options, segs, c, d, speller);
    ASSERT_TRUE(m.RunSpellCheck(false));
    m.DiscardWord(U16("СОФИЯ"));
    ASSERT_EQ(Texts(m.Excluded()), "СОФИЯ");
    m.CollectResults();
    // Key order of the user's collation puts the lower-case key first or not; compare as sets.
    std::string got = Contents(c);
    for (std::string part : {std::string("СОФИЯ:1"), std::string("софия:2")}) {
      // A spelling must be present in the result exactly when the row lists it, so a word saved to
      // the wrong list fails as well as a lost one. The search compares bytes and therefore tells
      // the two cases apart.
      bool expected = std::string(row.confirmed).find(part) != std::string::npos;
      EXPECT_EQ(got.find(part) != std::string::npos, expected) << got;
    }
    EXPECT_EQ(Contents(d), row.discarded);
  }
}

// The right-hand list is ordered ignoring case, so both spellings of the name share one sort
// position. A lookup has to go on through the equal entries until the text matches exactly.
TEST_F(ReviewModelTest, IsDiscardedFindsEachOfTwoCaseVariantsExactly) {
  Segments({"СОФИЯ София Пловдив"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  model.DiscardWord(U16("София"));
  model.DiscardWord(U16("Пловдив"));
  model.DiscardWord(U16("СОФИЯ"));
  ASSERT_EQ(model.Excluded().Count(), 3);

  for (const char* word : {"СОФИЯ", "София", "Пловдив"}) {
    // Neither a valid row nor the -1 used for "not found", so a call that forgets to set the index
    // is noticed.
    int32_t index = -2;
    ASSERT_TRUE(model.IsDiscarded(U16(word), index)) << word;
    EXPECT_EQ(U8(model.Excluded().Text(index)), word);
  }
  int32_t index = 7;
  // Equal to two entries when case is ignored and to none exactly, so the answer is no, and the
  // index is overwritten with -1.
  EXPECT_FALSE(model.IsDiscarded(U16("софия"), index));
  EXPECT_EQ(index, -1);
  EXPECT_FALSE(model.IsDiscarded(u"", index));
  // A mere prefix of an entry does not count as a match.
  EXPECT_FALSE(model.IsDiscarded(U16("Софи")));

  model.AcceptWord(U16("СОФИЯ"));
  EXPECT_FALSE(model.IsDiscarded(U16("СОФИЯ")));
  EXPECT_TRUE(model.IsDiscarded(U16("София")));
  EXPECT_EQ(Left(), "СОФИЯ");
}

// The counts 5, 4, 3, 2 and 1 fix the starting order "d c B b a". Each move shortens the left
// list, so the indices below refer to the rows that remain: after "d" leaves, row 1 is "B", then
// "b", then "a".
TEST_F(ReviewModelTest, PrimitiveMovesKeepSortedRightListAndAppendOnTheLeft) {
  Segments({"d d d d d c c c c B B B b b a"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  ASSERT_EQ(Left(), "d c B b a");
  model.DiscardAt(0);             // d
  model.DiscardAt(1);             // B
  model.DiscardAt(1);             // b
  model.DiscardAt(1);             // a
  EXPECT_EQ(Right(), "a B b d");  // equals ignoring case keep the order they came in
  // The rows where the words landed: "d" into the empty list at 0, "B" before it at 0, "b" after
  // its equal "B" at 1, "a" in front at 0.
  EXPECT_EQ(view.selectedRight, (std::vector<int32_t>{0, 0, 1, 0}));
  EXPECT_EQ(Left(), "c");

  // The left has 1 row and the right has 4, so these four indices all lie just outside the valid
  // ranges and must be ignored.
  model.DiscardAt(1);
  model.DiscardAt(-1);
  model.AcceptAt(4);
  model.AcceptAt(-1);
  EXPECT_EQ(Right(), "a B b d");
  EXPECT_EQ(Left(), "c");

  model.AcceptAt(3);  // d goes to the end, unsorted
  model.AcceptAt(0);
  EXPECT_EQ(Left(), "c d a");
  // An empty text moves nothing, and neither does a text that differs in case from the row on the
  // left.
  model.DiscardWord(u"");
  model.DiscardWord(u"A");  // not on the left exactly
  model.AcceptWord(u"b");
  EXPECT_EQ(Left(), "c d a b");
  EXPECT_EQ(Right(), "B");
}

TEST_F(ReviewModelTest, CancelAfterRecheckInTheOtherModeEmptiesTheOpeningModesList) {
  Segments({"one two three"});
  Saved(discarded, {"two"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  ASSERT_EQ(Right(), "two");
  // The exchange puts "one" and "three" on the right, as misspellings, and "two" on the left.
  model.ToggleWorkingMode();
  ASSERT_EQ(Right(), "one three");
  // The re-check itself writes the caller's lists: the right-hand words go to the confirmed list,
  // the one of the mode now in force, and the discarded list is emptied. The changes are therefore
  // there even if CollectResults() is never called.
  ASSERT_TRUE(model.RunSpellCheck(true));
  // Cancel: no collection. The caller's lists are as the re-check left them.
  EXPECT_EQ(discarded.Count(), 0);
  EXPECT_EQ(Contents(confirmed), "one:1 three:1");
}

// A value outside the two named modes behaves like neither of them where results are written: both
// lists are emptied and nothing is stored. When saved words are restored, it reads the confirmed
// list, as Real Misspellings mode does.
TEST_F(ReviewModelTest, WorkingModeTwoCountsAsNeitherMode) {
  Segments({"one two three"});
  Saved(confirmed, {"two"});
  Saved(discarded, {"three"});
  ASSERT_TRUE(Open(static_cast<Model::TWorkingMode>(2)));
  EXPECT_EQ(view.modeChanges, 1);  // from the initial False Alarms mode
  EXPECT_EQ(Right(), "two");       // restored from the confirmed list

  ASSERT_TRUE(model.RunSpellCheck(true));
  EXPECT_EQ(confirmed.Count(), 0);
  EXPECT_EQ(discarded.Count(), 0);
  EXPECT_EQ(Right(), "");

  // Both lists are already empty here; new words are put in so that the clearing done by
  // CollectResults() can be seen.
  Saved(confirmed, {"x"});
  Saved(discarded, {"y"});
  model.CollectResults();
  EXPECT_EQ(confirmed.Count(), 0);
  EXPECT_EQ(discarded.Count(), 0);

  EXPECT_EQ(model.ToggleWorkingMode(), Model::wmAccept);
}

TEST_F(ReviewModelTest, OptionsWriteChangesModeThenStoresThenTellsTheFrame) {
  Segments({"a b"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  model.DiscardWord(u"a");
  Model::TOptions options;
  options.WorkingMode = Model::wmAccept;
  options.Speller = TVtSpellerOptions{CVtsoExcludeUppercaseWords};
  // Setting options with another mode exchanges the lists as SetWorkingMode() does: "a" was on the
  // right, so "b" takes its place. The stored options and those sent to the view must both be the
  // new ones.
  model.SetOptions(options);
  EXPECT_EQ(model.WorkingMode(), Model::wmAccept);
  EXPECT_EQ(Right(), "b");  // the lists were exchanged
  EXPECT_EQ(model.Options().Speller, options.Speller);
  EXPECT_EQ(view.frameOptions, options.Speller);
}

TEST_F(ReviewModelTest, NoUsableSpellerGivesEmptyListsAndCancel) {
  Segments({"a b"});
  for (bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "no speller" : "disabled speller");
    // Both rounds share the fixture's list, so it is emptied first; otherwise "a" would be added a
    // second time.
    discarded.Clear();
    Saved(discarded, {"a"});
    speller->enabled = false;
    Model::TOptions options;
    // The first round passes no checker, the second one that exists but is disabled. Both must end
    // without a single check and leave the saved list as it was.
    std::shared_ptr<IVtSpeller> s = missing ? nullptr : speller;
    EXPECT_EQ(Model::ExecuteUnattended(options, segments, confirmed, discarded, s), 2);
    EXPECT_EQ(Contents(discarded), "a:1");

    model.Prepare(options, segments, confirmed, discarded, s);
    EXPECT_FALSE(model.RunSpellCheck(false));
    EXPECT_EQ(model.UnknownWords().Count(), 0);
    EXPECT_EQ(model.Excluded().Count(), 0);
    EXPECT_EQ(model.ElapsedTime(), 0u);
    EXPECT_EQ(speller->checks, 0);
  }
}

// The window asks for a cancel while the third segment is being reported, so "d" and "e" are never
// checked. The three finished checks take 10 ms each, which gives the 30 ms expected below.
TEST_F(ReviewModelTest, ProgressWindowCancelStopsAfterTheCurrentSegment) {
  Segments({"a", "b c", "", "d", "e"});
  TFakeProgress progress;
  progress.cancelAfter = 3;
  view.progress = &progress;
  speller->beforeCheck = [this](int) { now += 10; };
  EXPECT_FALSE(Open(Model::wmDiscard));
  EXPECT_EQ(speller->checks, 3);
  ASSERT_EQ(progress.calls.size(), 3u);
  EXPECT_TRUE(progress.calls[1].withErrors);
  EXPECT_FALSE(progress.calls[2].withErrors);
  // Totals so far: one word from "a", two from "b c" and none from the empty segment.
  EXPECT_EQ(progress.calls[2].words, 3);
  EXPECT_EQ(progress.calls[2].unknown, 3);
  EXPECT_EQ(progress.fronts, 1);
  EXPECT_EQ(progress.updates, 1);  // before the first segment; none after a cancel
  EXPECT_EQ(progress.shows, 0);
  EXPECT_EQ(model.ElapsedTime(), 30u);  // measured on a cancelled run too
  EXPECT_EQ(model.UnknownWords().Count(), 0);
  EXPECT_EQ(view.barMax, -1);  // the window's own bar stays unused

  // The same cancel through the call without a window. The flag and the recorded calls are reset
  // first, because cancelAfter counts from the start of calls.
  TUnknownWordList c, d;
  Model::TOptions options;
  progress.cancel = false;
  progress.calls.clear();
  progress.cancelAfter = 1;
  EXPECT_EQ(Model::ExecuteUnattended(options, segments, c, d, speller, &progress), 2);
}

// A cancel already pending stops the run before the checker is even reloaded.
TEST_F(ReviewModelTest, ProgressWindowCancelledBeforeTheFirstSegmentChecksNothing) {
  Segments({"a"});
  TFakeProgress progress;
  progress.cancel = true;
  view.progress = &progress;
  EXPECT_FALSE(Open(Model::wmDiscard));
  EXPECT_EQ(speller->checks, 0);
  EXPECT_EQ(speller->reloads, 0);
}

TEST_F(ReviewModelTest, CompletedRunShowsTheProgressWindowAtTheEnd) {
  Segments({"a", "b"});
  TFakeProgress progress;
  view.progress = &progress;
  EXPECT_TRUE(Open(Model::wmDiscard));
  // Once before the first segment and once more at the end, a step that a cancelled run leaves
  // out.
  EXPECT_EQ(progress.updates, 2);
  EXPECT_EQ(progress.shows, 1);
  EXPECT_EQ(progress.calls.size(), 2u);
}

// 12289 is three times 4096 plus one, so the bar has three chances to move: at positions 4097,
// 8193 and 12289. At 1 ms per segment more than four seconds lie between them, so each one counts;
// with a standing clock the second never passes and the bar does not move.
TEST_F(ReviewModelTest, WindowProgressBarMovesOnlyEvery4096thSegmentAndOncePerSecond) {
  for (int i = 0; i < 12289; ++i) {
    segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", u""));
  }
  struct Row {
    const char* name;
    uint32_t msPerSegment;
    std::vector<int32_t> positions;
  };
  for (const Row& row : {Row{"no time passes", 0, {}}, Row{"1 ms", 1, {4097, 8193, 12289}}}) {
    SCOPED_TRACE(row.name);
    view.barPositions.clear();
    speller->beforeCheck = [this, &row](int) { now += row.msPerSegment; };
    ASSERT_TRUE(Open(Model::wmDiscard));
    EXPECT_EQ(view.barPositions, row.positions);
    EXPECT_EQ(view.barMax, 12289);
    EXPECT_FALSE(view.barVisible);
  }
  // A deadline that falls behind advances by one second at a time.
  view.barPositions.clear();
  // The hook receives the running number of the check, so the count goes back to 0 to make 4097
  // mean the 4097th segment of this run.
  speller->checks = 0;
  // The clock jumps 5 s once and then stands still. The deadline gains one second per report, so
  // it is still in the past at 8193 and at 12289, and all three positions appear. A deadline set
  // anew from the current time would allow the first one alone.
  speller->beforeCheck = [this](int n) {
    if (n == 4097) now += 5000;
  };
  ASSERT_TRUE(Open(Model::wmDiscard));
  EXPECT_EQ(view.barPositions, (std::vector<int32_t>{4097, 8193, 12289}));
}

TEST_F(ReviewModelTest, ErrorInsideARunResumesRepaintingAndHidesTheBar) {
  Segments({"a", "b"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  // The first run used checks 1 and 2, so number 4 is the second segment of the re-check: the
  // error strikes in the middle of a run, after one segment has been handled.
  speller->beforeCheck = [](int n) {
    if (n == 4) throw std::runtime_error("checker failed");
  };
  EXPECT_THROW(model.RunSpellCheck(true), std::runtime_error);
  // The exception reaches the caller, but the update bracket must have been closed and the bar
  // hidden on the way out.
  EXPECT_EQ(view.depth, 0);
  EXPECT_FALSE(view.barVisible);
}

TEST_F(ReviewModelTest, RunMeasuresTimeAndWritesTheStatusLine) {
  Segments({"a b c", "d"});
  speller->beforeCheck = [this](int) { now += 2; };
  ASSERT_TRUE(Open(Model::wmDiscard));
  EXPECT_EQ(model.ElapsedTime(), 4u);
  EXPECT_EQ(model.WordCount(), 4);
  EXPECT_EQ(U8(view.status), U8(model.StatusLine()));
  // Compares just the part up to the word total. The rate after it, 1000 words per second here, is
  // written with a thousands separator that can differ with the user's locale.
  EXPECT_EQ(view.status.substr(0, 35), u"Elapsed Time 4ms    Total Words: 4 ");
}

TEST_F(ReviewModelTest, EmptySegmentListSucceedsWithEmptyLists) {
  ASSERT_TRUE(Open(Model::wmDiscard));
  EXPECT_EQ(model.UnknownWords().Count(), 0);
  // No time has passed, so there is no rate to compute and the line ends with the padded total.
  EXPECT_EQ(U8(view.status), "Elapsed Time 0ms    Total Words: 0         ");
}

TEST_F(ReviewModelTest, SortByWordFollowsTheCollationBothWays) {
  Segments({"b a c"});
  ASSERT_TRUE(Open(Model::wmDiscard));
  // The second argument chooses the direction, true meaning descending.
  model.SetSort(Model::LsWord, false);
  model.SortUnknownWords();
  EXPECT_EQ(Left(), "a b c");
  model.SetSort(Model::LsWord, true);
  model.SortUnknownWords();
  EXPECT_EQ(Left(), "c b a");
}

// The total is padded to 10 characters and followed by three spaces and the rate; a longer total
// pushes the rate to the right instead of being cut. Below 10000 ms the time is in milliseconds,
// from there on in whole seconds, rounded down, with a colon after "Time".
TEST(ReviewStatusLineTest, FormsAndSeparators) {
  struct Row {
    const char* name;
    uint32_t ms;
    int32_t words;
    const char* separator;
    const char* expected;
  };
  // The rate is rounded to the nearest whole number from the exact milliseconds: 12345 words in
  // 9999 ms are 1234.6, shown as 1,235, and 1000 words in 10999 ms are 90.9, shown as 91, although
  // the time reads 10s. The overflow row needs 1234567890 times 1000, which does not fit in 32
  // bits.
  const Row rows[] = {
      {"nothing elapsed", 0, 0, ",", "Elapsed Time 0ms    Total Words: 0         "},
      {"last millisecond form", 9999, 12345, ",",
       "Elapsed Time 9999ms    Total Words: 12,345       (1,235 word/s)"},
      {"seconds form", 10000, 12340, ",",
       "Elapsed Time: 10s    Total Words: 12,340       (1,234 word/s)"},
      {"seconds truncated", 10999, 1000, ",",
       "Elapsed Time: 10s    Total Words: 1,000        (91 word/s)"},
      {"field overflows", 1, 1234567890, ".",
       "Elapsed Time 1ms    Total Words: 1.234.567.890   (1.234.567.890.000 word/s)"},
      {"no-break space", 3, 5000, "\u00a0",
       "Elapsed Time 3ms    Total Words: 5\u00a0000        (1\u00a0666\u00a0667 word/s)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(U8(Model::FormatStatusLine(row.ms, row.words, U16(row.separator))), row.expected)
        << row.name;
  }
}

TEST(NumberFormatTest, GroupsOfThreeWithTheLocaleSeparator) {
  EXPECT_EQ(U8(FormatThousands(0, u",")), "0");
  EXPECT_EQ(U8(FormatThousands(999, u",")), "999");
  EXPECT_EQ(U8(FormatThousands(1000, u",")), "1,000");
  // The sign takes no part in the grouping, so no separator follows it directly.
  EXPECT_EQ(U8(FormatThousands(-1234567, u",")), "-1,234,567");
  // The smallest 64-bit value has no positive counterpart, so a formatter that simply negates its
  // argument would overflow here.
  EXPECT_EQ(U8(FormatThousands(INT64_MIN, u",")), "-9,223,372,036,854,775,808");

  // The ICU default locale belongs to the whole process, so it is saved here and put back at the
  // end, or later tests would format numbers the German way.
  icu::Locale saved = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en_US"), status);
  EXPECT_EQ(U8(FormatNumber(12345)), "12,345");
  icu::Locale::setDefault(icu::Locale("de_DE"), status);
  EXPECT_EQ(U8(FormatNumber(12345)), "12.345");
  icu::Locale::setDefault(saved, status);
}

TEST(UnknownWordSortedListTest, IndexOfTextFindsTheFirstOfEqualTextsAndFollowsDeletes) {
  // Distinct words never share a text within one run; the list stays right if they do.
  TUnknownWord a(u"same"), b(u"other"), c(u"same");
  TUnknownWordSortedList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.IndexOfText(u"same"), 0);
  EXPECT_EQ(list.IndexOfText(u"other"), 1);
  EXPECT_EQ(list.IndexOfText(u"Same"), -1);
  // Removes the first "same"; "other" moves to row 0 and the second "same" to row 1, where the
  // text lookup must now find it.
  list.Delete(0);
  EXPECT_EQ(list.IndexOfText(u"same"), 1);
  EXPECT_EQ(list.Items(1), &c);
  EXPECT_TRUE(list.ContainsText(u"same"));
  list.Delete(1);
  EXPECT_EQ(list.IndexOfText(u"same"), -1);
  EXPECT_FALSE(list.ContainsText(u"same"));
  // One row is left, so index 1 is out of range and has to throw rather than return null.
  EXPECT_THROW(list.Items(1), ENorlith);
}

// The left list against a plain vector under a long random mix of its operations, so that the
// position index, the squeezing out of empty slots and the text index all get exercised.
TEST(UnknownWordSortedListTest, AgreesWithAPlainVectorUnderRandomOperations) {
  std::vector<std::unique_ptr<TUnknownWord>> words;
  for (int i = 0; i < 300; ++i)
    words.push_back(
        std::make_unique<TUnknownWord>(u"w" + platform::Utf8ToUtf16(std::to_string(i))));
  TUnknownWordSortedList list;
  std::vector<TUnknownWord*> reference;
  std::vector<TUnknownWord*> outside;
  for (auto& w : words) outside.push_back(w.get());
  // A fixed seed gives the same sequence of operations on every run, so a reported step number can
  // be reproduced.
  uint32_t seed = 12345;
  // A linear congruential generator that wraps at 32 bits. The low 8 bits are dropped because they
  // repeat after short periods in such a generator. The bound must not be 0, which the callers
  // ensure by drawing from non-empty vectors.
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  for (int step = 0; step < 20000; ++step) {
    uint32_t op = next(10);
    // Out of ten draws, five add, four take and one reverses. An empty list turns every draw into
    // an add, and an empty pool turns the add draws into takes, so no step picks from an empty
    // vector.
    if ((op < 5 || reference.empty()) && !outside.empty()) {
      std::size_t k = next(static_cast<uint32_t>(outside.size()));
      TUnknownWord* w = outside[k];
      outside.erase(outside.begin() + static_cast<std::ptrdiff_t>(k));
      ASSERT_EQ(list.Add(w), static_cast<int32_t>(reference.size()));
      reference.push_back(w);
    } else if (op < 9 && !reference.empty()) {
      std::size_t k = next(static_cast<uint32_t>(reference.size()));
      TUnknownWordSortedList::TItem item = list.TakeAt(static_cast<int32_t>(k));
      ASSERT_EQ(item.Word, reference[k]) << "step " << step;
      reference.erase(reference.begin() + static_cast<std::ptrdiff_t>(k));
      outside.push_back(item.Word);
    } else {
      // Takes all items out and puts them back in reverse order, so that the row and text lookups
      // must follow a complete reordering.
      std::vector<TUnknownWordSortedList::TItem> items = list.TakeItems();
      std::reverse(items.begin(), items.end());
      list.PutItems(std::move(items));
      std::reverse(reference.begin(), reference.end());
    }
    ASSERT_EQ(list.Count(), static_cast<int32_t>(reference.size()));
    // The full comparison visits every word, so it runs on every 97th step; the other steps check
    // the count and the word they touched.
    if (step % 97 == 0) {
      ASSERT_EQ(list.ToVector(), reference) << "step " << step;
      for (std::size_t i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(list.Items(static_cast<int32_t>(i)), reference[i]);
        // The texts "w0" to "w299" are all different, so the first match for a text has to be that
        // very row.
        ASSERT_EQ(list.IndexOfText(reference[i]->Text()), static_cast<int32_t>(i));
      }
      for (TUnknownWord* w : outside) ASSERT_FALSE(list.ContainsText(w->Text()));
    }
  }
}

// The mode change against the moves it stands for: every left-hand word right from the last
// up, then every former right-hand entry back by its text.
TEST(ReviewSwapTest, SwapEqualsTheMovesItStandsFor) {
  TSegmentDataList segments;
  std::u16string target;
  const char* stems[] = {"софия",   "СОФИЯ", "София", "sofia", "SOFIA", "пловдив",
                         "Пловдив", "варна", "x1",    "Abc",   "abc",   "ABC"};
  // The first 12 words are the bare stems, the others carry a suffix from 0 to 3, which makes 60
  // different texts. The inner loop writes each one 1 to 3 times, so the counts differ as well.
  for (int i = 0; i < 120; ++i) {
    std::string word = stems[i % 12];
    if (i >= 12) word += std::to_string(i / 12 % 4);  // repeats of the same text merge
    for (int r = 0; r <= i % 3; ++r) target += U16(word) + u" ";
  }
  segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", target));
  auto speller = std::make_shared<TFakeSpeller>();

  // Brings both models to the same state. With 60 words on the left, rows 59, 56 and so on down to
  // 2 go right, 20 in all; going downwards keeps the rows still to be visited in place.
  auto prepare = [&](Model& m, TUnknownWordList& c, TUnknownWordList& d) {
    m.Prepare(Model::TOptions{}, segments, c, d, speller);
    ASSERT_TRUE(m.RunSpellCheck(false));
    // A mixed classification: every third row right, some of them from the end.
    for (int32_t i = m.UnknownWords().Count() - 1; i >= 0; i -= 3) m.DiscardAt(i);
    m.SetSort(Model::LsWord, false);
    m.SortUnknownWords();
  };
  Model swapped, moved;
  TUnknownWordList c1, d1, c2, d2;
  prepare(swapped, c1, d1);
  prepare(moved, c2, d2);
  // Guards against a comparison that would pass because there is next to nothing on the right to
  // exchange.
  ASSERT_GT(swapped.Excluded().Count(), 10);

  // Each round starts from the result of the one before, so exchanging back is compared as well as
  // exchanging once.
  for (int round = 0; round < 3; ++round) {
    swapped.SwapLists();
    // The texts have to be copied before the moves, because the words coming from the left are
    // sorted into this same list.
    std::vector<std::u16string> texts = moved.Excluded().Texts();
    // Going from the last row up matters twice: the indices stay valid, and words equal ignoring
    // case reach the right-hand list in that order, which it then keeps.
    for (int32_t i = moved.UnknownWords().Count() - 1; i >= 0; --i) moved.DiscardAt(i);
    for (const auto& text : texts) moved.AcceptWord(text);

    ASSERT_EQ(swapped.UnknownWords().Count(), moved.UnknownWords().Count());
    for (int32_t i = 0; i < moved.UnknownWords().Count(); ++i) {
      // The two models hold separate word objects, so rows are compared by text and not by
      // pointer.
      EXPECT_EQ(U8(swapped.UnknownWords()[i]->Text()), U8(moved.UnknownWords()[i]->Text()));
    }
    EXPECT_EQ(swapped.Excluded().Texts(), moved.Excluded().Texts()) << "round " << round;
  }
}

// The right-hand list against a plain vector kept in the same order (by FoldKey, a new entry
// after its equals), through enough entries to split and drop chunks many times. AddAll must
// equal adding its entries one by one; it starts the list (all texts in a scrambled order, so
// that sorted appends fill whole chunks) and adds batches now and then.
TEST(ExcludedListTest, AgreesWithAPlainVectorUnderRandomOperations) {
  // Long stems make keys whose first bytes tie.
  const char* stems[] = {"софия", "СОФИЯ", "Sofia", "sofia",           "abc",
                         "ABC",   "Abc",   "x",     "неповторимостта", "Неповторимостта"};
  // The numbers run from 0 to 24, so the 400 entries hold 250 different texts, and the first 150
  // come twice. Stems that differ only in case add entries with equal keys but different texts.
  std::vector<std::u16string> texts;
  for (int i = 0; i < 400; ++i) {
    texts.push_back(U16(stems[i % 10]) + U16(std::to_string(i / 10 % 25)));
  }
  TExcludedList list;
  std::vector<std::pair<std::string, std::u16string>> reference;  // fold, text
  uint32_t seed = 777;
  auto next = [&seed](uint32_t bound) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % bound;
  };
  // Adds a batch to both sides. The reference takes the entries one at a time, each after its
  // equals, so equal entries of one batch must keep their batch order in the list too. Afterwards
  // every row is compared, since a wrong merge can hide behind a right count.
  auto addAll = [&](const std::vector<std::u16string>& aBatch) {
    std::vector<TExcludedList::TTaken> entries;
    for (const std::u16string& text : aBatch) {
      std::string fold = TExcludedList::FoldKey(text);
      auto at = std::upper_bound(reference.begin(), reference.end(), fold,
                                 [](const std::string& f, const auto& e) { return f < e.first; });
      reference.insert(at, {fold, text});
      entries.push_back({text, nullptr, fold, 0});
    }
    list.AddAll(std::move(entries));
    ASSERT_EQ(list.Count(), static_cast<int32_t>(reference.size()));
    for (std::size_t i = 0; i < reference.size(); ++i) {
      ASSERT_EQ(list.Text(static_cast<int32_t>(i)), reference[i].second) << i;
    }
  };
  std::vector<std::u16string> scrambled;
  // 7 and 400 have no common factor, so stepping by 7 visits every text exactly once.
  for (std::size_t i = 0; i < texts.size(); ++i) scrambled.push_back(texts[i * 7 % texts.size()]);
  addAll(scrambled);
  for (int step = 0; step < 6000; ++step) {
    // True at steps 250, 750 and so on up to 5750, twelve batches of 0 to 59 entries; an empty
    // batch is a valid case.
    if (step % 500 == 250) {
      std::vector<std::u16string> batch;
      for (uint32_t i = next(60); i > 0; --i) {
        batch.push_back(texts[next(static_cast<uint32_t>(texts.size()))]);
      }
      addAll(batch);
    } else if (next(3) != 0 || reference.empty()) {
      const std::u16string& text = texts[next(static_cast<uint32_t>(texts.size()))];
      std::string fold = TExcludedList::FoldKey(text);
      auto at = std::upper_bound(reference.begin(), reference.end(), fold,
                                 [](const std::string& f, const auto& e) { return f < e.first; });
      // One past the last entry with an equal key. InsertPosition() must name this row beforehand,
      // and Add() must then return the same one.
      const auto expected = static_cast<int32_t>(at - reference.begin());
      ASSERT_EQ(list.InsertPosition(text), expected);
      ASSERT_EQ(list.Add(text, nullptr), expected) << "step " << step;
      reference.insert(at, {fold, text});
    } else {
      const auto k = static_cast<int32_t>(next(static_cast<uint32_t>(reference.size())));
      // The removed entry must be the one at that row, which also tells equal keys with different
      // texts apart.
      ASSERT_EQ(U8(list.TakeAt(k).Text), U8(reference[static_cast<std::size_t>(k)].second));
      reference.erase(reference.begin() + k);
    }
    ASSERT_EQ(list.Count(), static_cast<int32_t>(reference.size()));
    if (step % 211 == 0) {
      for (std::size_t i = 0; i < reference.size(); ++i) {
        ASSERT_EQ(list.Text(static_cast<int32_t>(i)), reference[i].second) << "step " << step;
      }
      for (const std::u16string& text : texts) {
        std::string fold = TExcludedList::FoldKey(text);
        // Finds the first entry whose key is not smaller; it is a match if the keys are equal.
        // FindIgnoringCase() must return this first row of the equal entries, or -1 if there is
        // none.
        auto first =
            std::lower_bound(reference.begin(), reference.end(), fold,
                             [](const auto& e, const std::string& f) { return e.first < f; });
        int32_t ignoringCase = first != reference.end() && first->first == fold
                                   ? static_cast<int32_t>(first - reference.begin())
                                   : -1;
        int32_t exact = -1;
        // The exact match is the first entry with the same text within the run of equal keys. A
        // text whose other-case variants alone are in the list must therefore give -1 here,
        // although the search ignoring case succeeds.
        for (auto it = first; it != reference.end() && it->first == fold; ++it) {
          if (it->second == text) {
            exact = static_cast<int32_t>(it - reference.begin());
            break;
          }
        }
        ASSERT_EQ(list.FindIgnoringCase(text), ignoringCase) << U8(text);
        ASSERT_EQ(list.FindExact(text), exact) << U8(text);
      }
    }
  }
}

}  // namespace
}  // namespace vettra
