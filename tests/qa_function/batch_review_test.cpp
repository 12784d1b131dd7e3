// The review without windows: which unknown words become results.

#include "plugin/batch_review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "tests/qa_function/fake_speller.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

using testing::FakeSpeller;

// Numbers the segments from 1 in the order given, so an expected "beta@2" means the second target.
// The ids are plain numbers stored as pointers and must never be dereferenced.
TSegmentStore Segments(std::vector<std::u16string> targets) {
  TSegmentStore store;
  intptr_t id = 1;
  for (auto& target : targets)
    store.push_back(std::make_unique<TSegmentData>(reinterpret_cast<void*>(id++), u"", target));
  return store;
}

// "word@id,id word@id": the list as key, then the segment ids of its instances.
std::string Describe(const TUnknownWordList& list) {
  std::string out;
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TUnknownWord* word = list.GetUnknownWord(i);
    if (!out.empty()) out += ' ';
    // Narrowing each UTF-16 unit to a char keeps the key intact only while the test words are
    // ASCII.
    for (char16_t c : word->Key()) out += static_cast<char>(c);
    out += '@';
    bool first = true;
    for (const TSegmentData* segment : word->Data()) {
      if (!first) out += ',';
      first = false;
      // An instance without a segment comes from a word that was added as saved, not found by the
      // check.
      out += segment ? std::to_string(reinterpret_cast<intptr_t>(segment->Id())) : "null";
    }
  }
  return out;
}

// The expected entries ("key@ids") put into the collation order of their keys, which is the
// user's locale's and so differs between machines.
std::string InKeyOrder(std::vector<std::string> entries) {
  auto keyOf = [](const std::string& entry) {
    const std::string key = entry.substr(0, entry.find('@'));
    return std::u16string(key.begin(), key.end());
  };
  std::sort(entries.begin(), entries.end(), [&](const std::string& a, const std::string& b) {
    // Only the entries are sorted; the ids inside one entry stay as written, so they still test
    // the order of the instances.
    return platform::CollateCompare(keyOf(a), keyOf(b)) < 0;
  });
  std::string out;
  for (const auto& entry : entries) out += (out.empty() ? "" : " ") + entry;
  return out;
}

TEST(BatchReview, ResultsExceptSavedFalseAlarms) {
  struct Row {
    const char* name;
    // Also says which list the saved words go into before the run: the discarded one when true,
    // the confirmed one when false.
    bool falseAlarmsMode;
    std::vector<std::u16string> saved;
    std::vector<std::string> confirmed;
    std::vector<std::string> discarded;
  };
  // "alpha" is known to the checker and appears nowhere. "Sofia" in segment 3 and "sofia" in
  // segment 5 share one key, which gives "sofia@3,5". The saved word "gone" is not met in the run
  // and so drops out of the discarded list.
  const Row rows[] = {
      {"nothing saved", true, {}, {"beta@2", "sofia@3,5", "TCP@4"}, {}},
      {"saved false alarm left out", true, {u"TCP", u"gone"}, {"beta@2", "sofia@3,5"}, {"TCP@4"}},
      {"saved confirmed words do not filter",
       false,
       {u"TCP"},
       {"beta@2", "sofia@3,5", "TCP@4"},
       {}},
      // The run saw two spellings, so the word shows its key and the saved spelling misses it,
      // as in the review window.
      {"matching is by exact display text", true, {u"Sofia"}, {"beta@2", "sofia@3,5", "TCP@4"}, {}},
      {"display text of two spellings", true, {u"sofia"}, {"beta@2", "TCP@4"}, {"sofia@3,5"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TSegmentStore segments = Segments({u"alpha", u"beta", u"x Sofia", u"TCP y", u"sofia"});
    FakeSpeller speller({u"beta", u"Sofia", u"sofia", u"TCP"});
    TUnknownWordList confirmed, discarded;
    TUnknownWordList& saved = row.falseAlarmsMode ? discarded : confirmed;
    // Saved words go in with a null segment. None of the expected lists contains "null", so the
    // run has to replace these instances with the ones it finds.
    for (const auto& word : row.saved) saved.Add(word, nullptr);

    ASSERT_EQ(RunBatchReview(row.falseAlarmsMode, kDefaultSpellerOptions, segments, confirmed,
                             discarded, &speller),
              1);
    EXPECT_EQ(Describe(confirmed), InKeyOrder(row.confirmed));
    EXPECT_EQ(Describe(discarded), InKeyOrder(row.discarded));
    // The addendums are to be reloaded once for the run, not once for each segment.
    EXPECT_EQ(speller.reloads, 1);
  }
}

TEST(BatchReview, ChecksWithTheGivenOptionsInSegmentOrder) {
  const TSegmentStore segments = Segments({u"a a b", u"b a"});
  FakeSpeller speller({u"a", u"b"});
  TUnknownWordList confirmed, discarded;
  const TVtSpellerOptions options{CVtsoExcludeAbbreviations, CVtsoExcludeUppercaseWords};
  ASSERT_EQ(RunBatchReview(true, options, segments, confirmed, discarded, &speller), 1);
  // Every occurrence is an instance of its own: "a a b" gives "a" twice in segment 1 and "b a"
  // once more in segment 2, hence "a@1,1,2".
  EXPECT_EQ(Describe(confirmed), "a@1,1,2 b@1,2");
  // One entry for each segment, so both were checked with the options passed in.
  ASSERT_EQ(speller.optionsSeen.size(), 2u);
  EXPECT_EQ(speller.optionsSeen[0], options);
  EXPECT_EQ(speller.optionsSeen[1], options);
}

TEST(BatchReview, NoUsableCheckerLeavesListsAlone) {
  const TSegmentStore segments = Segments({u"a"});
  FakeSpeller speller({u"a"});
  speller.enabled = false;
  TUnknownWordList confirmed, discarded;
  discarded.Add(u"kept", nullptr);
  // A disabled checker and a missing one both give 2, where a completed review gives 1.
  EXPECT_EQ(RunBatchReview(true, {}, segments, confirmed, discarded, &speller), 2);
  EXPECT_EQ(RunBatchReview(true, {}, segments, confirmed, discarded, nullptr), 2);
  // The null instance shows that the saved word was left exactly as it was added.
  EXPECT_EQ(Describe(discarded), "kept@null");
  EXPECT_EQ(confirmed.Count(), 0);
  // A checker that is not enabled must not even be asked to reload.
  EXPECT_EQ(speller.reloads, 0);
}

TEST(BatchReview, FailedReloadGoesOnOnlyWithAHandler) {
  const TSegmentStore segments = Segments({u"a b"});
  FakeSpeller speller({u"a"});
  speller.throwOnReload = true;
  TUnknownWordList confirmed, discarded;
  // Without a handler the reload's exception leaves RunBatchReview. The second call passes a
  // handler, which receives the same error, and the check then goes on to its results.
  EXPECT_THROW(RunBatchReview(true, {}, segments, confirmed, discarded, &speller),
               std::runtime_error);
  std::string reported;
  ASSERT_EQ(RunBatchReview(true, {}, segments, confirmed, discarded, &speller,
                           [&](const std::exception& aError) { reported = aError.what(); }),
            1);
  EXPECT_EQ(reported, "addendum file unreadable");
  EXPECT_EQ(Describe(confirmed), "a@1");
}

TEST(BatchReview, RequestedOnlyByTheExactValue) {
  // The comparison is case-sensitive, so "Batch" does not count, and a null value stands for the
  // variable not being set at all.
  const struct {
    const char* value;
    bool batch;
  } rows[] = {{"batch", true}, {"Batch", false}, {"", false}, {"window", false}, {nullptr, false}};
  for (const auto& row : rows) {
    testing::ScopedEnv env(kReviewModeVariable, row.value);
    EXPECT_EQ(BatchReviewRequested(), row.batch) << (row.value ? row.value : "(unset)");
  }
}

}  // namespace
}  // namespace vettra
