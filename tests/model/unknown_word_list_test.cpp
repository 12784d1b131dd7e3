/*
 * Exercises the sorted list of unknown words: merging of spellings under one key, order and lookup
 * by collation, ownership of the word objects, nested bulk inserts and the handing over of whole
 * lists. A word's key decides its entry, while its display text and its segment pointers record
 * what was added. Most tests compare the list with a short text of "key=text" pairs. The last test
 * runs a long random sequence of operations on the list and on an ordered map, and requires both
 * to agree.
 */
#include "model/unknown_word_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "base/norlith_error.h"
#include "platform/collation.h"
#include "platform/text.h"
#include "tests/model/model_test_support.h"

namespace vettra {
namespace {

using Instances = std::vector<const TSegmentData*>;

// The whole list as one text: "key=text" per entry, in list order.
std::string Entries(const TUnknownWordList& aList) {
  std::string out;
  for (int32_t i = 0; i < aList.Count(); ++i) {
    if (i > 0) out += " | ";
    // GetText gives the key and Text the display spelling, so an entry reads "sofia=Sofia" as long
    // as a single spelling has been added.
    out += platform::Utf16ToUtf8(aList.GetText(i)) + "=" +
           platform::Utf16ToUtf8(aList.GetUnknownWord(i)->Text());
  }
  return out;
}

// Counts its own destruction, to show which operations free a word.
class CountedWord : public TUnknownWord {
 public:
  CountedWord(std::u16string aText, int& aFreed) : TUnknownWord(std::move(aText)), FFreed(aFreed) {}
  ~CountedWord() override { ++FFreed; }

 private:
  int& FFreed;
};

// The tests recognise the two segments by address alone, so their texts stay empty. They are
// declared before the list and therefore outlive it, which matters because its words hold plain
// pointers to them.
class UnknownWordListTest : public ::testing::Test {
 protected:
  TSegmentData A{reinterpret_cast<void*>(1), u"", u""};
  TSegmentData B{reinterpret_cast<void*>(2), u"", u""};
  TUnknownWordList List;
};

struct MergeCase {
  const char* name;
  std::u16string first;
  std::u16string second;
  std::string expected;
};

// An entry keeps its display text while the same spelling is repeated, and falls back to the key
// once another one arrives. "SoFia" and then "Sofia" share the key "sofia", and as they differ the
// text becomes "sofia" too. A word all in capitals is its own key, so "SOFIA" never joins "Sofia",
// in either order.
TEST_F(UnknownWordListTest, SpellingsWithOneKeyMerge) {
  const MergeCase cases[] = {
      {"capitalised then lower", u"Sofia", u"sofia", "sofia=sofia"},
      {"lower then capitalised", u"sofia", u"Sofia", "sofia=sofia"},
      {"two mixed spellings", u"SoFia", u"Sofia", "sofia=sofia"},
      {"one spelling twice keeps it", u"Sofia", u"Sofia", "sofia=Sofia"},
      {"capitals twice", u"SOFIA", u"SOFIA", "SOFIA=SOFIA"},
      {"Cyrillic", u"София", u"софиЯ", "софия=софия"},
      {"capitals and capitalised stay apart", u"SOFIA", u"Sofia", "sofia=Sofia | SOFIA=SOFIA"},
      {"capitalised and capitals stay apart", u"Sofia", u"SOFIA", "sofia=Sofia | SOFIA=SOFIA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TUnknownWordList list;
    TUnknownWord* first = list.Add(c.first, &A);
    TUnknownWord* second = list.Add(c.second, &B);
    EXPECT_EQ(Entries(list), c.expected);
    if (list.Count() == 1) {
      // On a merge Add returns the word that is already in the list, so the pointer from the first
      // call stays good and shows both segments.
      EXPECT_EQ(first, second);
      EXPECT_EQ(first->Data(), (Instances{&A, &B}));
    } else {
      EXPECT_EQ(first->Data(), (Instances{&A}));
      EXPECT_EQ(second->Data(), (Instances{&B}));
    }
  }
}

// Instances are neither deduplicated nor filtered: a repeated segment and a null one each take a
// place, in the order of adding.
TEST_F(UnknownWordListTest, EveryOccurrenceIsAnInstance) {
  List.Add(u"дума", &A);
  List.Add(u"дума", &A);
  List.Add(u"Дума", nullptr);
  List.Add(u"дума", &B);
  ASSERT_EQ(List.Count(), 1);
  EXPECT_EQ(List.GetUnknownWord(0)->Data(), (Instances{&A, &A, nullptr, &B}));
}

TEST_F(UnknownWordListTest, KeysThatCollateEqualAreOneKey) {
  // A soft hyphen is ignored by the collation, so both spellings meet in one entry.
  List.Add(u"ab", &A);
  List.Add(u"a\u00ADb", &B);
  ASSERT_EQ(List.Count(), 1);
  // The first key stays when a key that collates equal arrives. The second spelling differs from
  // the display text, so the text falls back to that first key, "ab".
  EXPECT_EQ(List.GetText(0), u"ab");
  EXPECT_EQ(List.GetUnknownWord(0)->Text(), u"ab");
  EXPECT_EQ(List.GetUnknownWord(0)->Data(), (Instances{&A, &B}));
  int32_t index = -1;
  EXPECT_TRUE(List.Find(u"a\u00ADb", index));
  EXPECT_EQ(index, 0);
}

TEST_F(UnknownWordListTest, GetTextGivesTheKeyNotTheDisplayText) {
  List.Add(u"Sofia", &A);
  EXPECT_EQ(List.GetUnknownWord(0)->Text(), u"Sofia");
  EXPECT_EQ(List.GetText(0), u"sofia");
}

TEST_F(UnknownWordListTest, FindAndDeleteTakeTheirArgumentAsTheKey) {
  List.Add(u"Sofia", &A);
  List.Add(u"Plovdiv", &A);
  int32_t index = -1;
  // Find and the text form of Delete don't turn their argument into a key. "Sofia" is only a
  // display text here, so it matches nothing, and a caller holding a spelling has to pass it
  // through KeyOf first.
  EXPECT_FALSE(List.Find(u"Sofia", index));
  EXPECT_FALSE(List.Delete(u"Sofia"));
  EXPECT_EQ(List.Count(), 2);

  EXPECT_TRUE(List.Find(u"sofia", index));
  EXPECT_EQ(index, 1);
  EXPECT_TRUE(List.Delete(u"sofia"));
  EXPECT_EQ(Entries(List), "plovdiv=Plovdiv");
}

struct FindCase {
  const char* name;
  std::u16string key;
  bool found;
  int32_t index;
};

TEST_F(UnknownWordListTest, FindGivesThePositionOrWhereTheKeyWouldGo) {
  // On the empty list only the answer is checked; the index goes into a temporary that lives until
  // the end of the full expression.
  EXPECT_FALSE(List.Find(u"x", *std::make_unique<int32_t>(-1)));
  for (const char16_t* word : {u"bravo", u"delta", u"foxtrot"}) List.Add(word, nullptr);
  // For a missing key the index is the insertion point, from 0 up to the count. "Bravo" differs
  // from "bravo" only by case, so it would go right behind it, at 1, and before "delta".
  const FindCase cases[] = {
      {"before all", u"alpha", false, 0},
      {"first", u"bravo", true, 0},
      {"between", u"charlie", false, 1},
      {"middle", u"delta", true, 1},
      {"last", u"foxtrot", true, 2},
      {"after all", u"golf", false, 3},
      {"capitals sort after lower", u"Bravo", false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t index = -1;
    EXPECT_EQ(List.Find(c.key, index), c.found);
    EXPECT_EQ(index, c.index);
  }
}

// Thirteen words give twelve entries, as "apple" and "Apple" merge. Accent and case count only
// between words whose letters are otherwise equal: "éa" comes after "ea" but still before "eb",
// and "SOFIA" right after "sofia".
TEST_F(UnknownWordListTest, CyrillicAndLatinKeysInCollationOrder) {
  for (const char16_t* word : {u"ябълка", u"Zebra", u"apple", u"бяла", u"АБВ", u"абв", u"Apple",
                               u"ёж", u"SOFIA", u"éa", u"ea", u"eb", u"Sofia"}) {
    List.Add(word, &A);
  }
  EXPECT_EQ(Entries(List),
            "абв=абв | АБВ=АБВ | бяла=бяла | ёж=ёж | ябълка=ябълка | apple=apple | ea=ea | "
            "éa=éa | eb=eb | sofia=Sofia | SOFIA=SOFIA | zebra=Zebra");
}

TEST_F(UnknownWordListTest, DeleteAndClearFreeTheWordsExtractHandsOneOver) {
  int freed = 0;
  for (const char16_t* text : {u"alpha", u"bravo", u"charlie", u"delta"}) {
    // A null result means that the list took the word over; a refused word would come back here.
    EXPECT_EQ(List.Add(std::make_unique<CountedWord>(text, freed)), nullptr);
  }
  // Gives "charlie" an instance, so that the checks below can tell whether it travels with the
  // extracted word.
  List.GetUnknownWord(2)->Add(&A);

  List.Delete(0);
  EXPECT_EQ(freed, 1);
  // After the first deletion the positions have moved down, so 1 is now "charlie". Extract passes
  // ownership to the caller and frees nothing. Clear then frees the two words left, "bravo" and
  // "delta", which brings the count from 1 to 3.
  std::unique_ptr<TUnknownWord> extracted = List.Extract(1);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(Entries(List), "bravo=bravo | delta=delta");
  List.Clear();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(List.Count(), 0);
  EXPECT_EQ(extracted->Text(), u"charlie");
  EXPECT_EQ(extracted->Data(), (Instances{&A}));

  // The extracted word can go back under its key.
  EXPECT_EQ(List.Add(std::move(extracted)), nullptr);
  EXPECT_EQ(Entries(List), "charlie=charlie");
  EXPECT_EQ(List.GetUnknownWord(0)->Data(), (Instances{&A}));
}

// Adding a word object differs from adding a text: when the key is known nothing is merged. The
// entry keeps its text and instances, and the caller gets the same object back, still alive and
// with its own instance.
TEST_F(UnknownWordListTest, AddOfAWordObjectWithAKnownKeyHandsItBack) {
  int freed = 0;
  List.Add(u"Sofia", &A);
  TUnknownWord* kept = List.GetUnknownWord(0);

  auto other = std::make_unique<CountedWord>(u"SoFia", freed);
  other->Add(&B);
  TUnknownWord* otherPtr = other.get();
  std::unique_ptr<TUnknownWord> back = List.Add(std::move(other));
  EXPECT_EQ(back.get(), otherPtr);
  EXPECT_EQ(freed, 0);
  EXPECT_EQ(List.Count(), 1);
  EXPECT_EQ(List.GetUnknownWord(0), kept);
  EXPECT_EQ(kept->Text(), u"Sofia");
  EXPECT_EQ(kept->Data(), (Instances{&A}));

  // The object goes in under its own key, which its text decides.
  auto capitals = std::make_unique<TUnknownWord>(u"SOFIA");
  EXPECT_EQ(List.Add(std::move(capitals)), nullptr);
  EXPECT_EQ(Entries(List), "sofia=Sofia | SOFIA=SOFIA");
  // An empty pointer is ignored. Its null result looks like that of a successful add, so only the
  // count shows that nothing went in.
  EXPECT_EQ(List.Add(std::unique_ptr<TUnknownWord>()), nullptr);
  EXPECT_EQ(List.Count(), 2);
}

// Valid positions run from 0 to the count less one. Anything else raises before the list changes,
// as the final count shows.
TEST_F(UnknownWordListTest, IndexOutsideTheListRaises) {
  List.Add(u"дума", &A);
  EXPECT_THROW(List.GetText(1), ENorlith);
  EXPECT_THROW(List.GetText(-1), ENorlith);
  EXPECT_THROW(List.GetUnknownWord(1), ENorlith);
  EXPECT_THROW(List.Delete(1), ENorlith);
  EXPECT_THROW(List.Extract(-1), ENorlith);
  EXPECT_EQ(List.Count(), 1);
}

// Bulk inserts nest by a depth counter, and the inner end only lowers it from 2 to 1. Entries
// added inside must already be found and merged, and must stand in collation order after the outer
// end.
TEST_F(UnknownWordListTest, NestedBulkInsertEndsSortedAndLooksUpExactly) {
  List.Add(u"middle", &A);
  List.BeginBulkInsert();
  List.BeginBulkInsert();
  List.Add(u"zulu", &A);
  List.Add(u"Sofia", &A);
  EXPECT_EQ(List.Add(std::make_unique<TUnknownWord>(u"alpha")), nullptr);
  List.EndBulkInsert();
  EXPECT_EQ(List.BulkInsertCount(), 1);
  // Lookups inside the bracket see every entry, so spellings still merge.
  List.Add(u"sofia", &B);
  int32_t index = -1;
  EXPECT_TRUE(List.Find(u"zulu", index));
  EXPECT_EQ(List.GetText(index), u"zulu");
  List.EndBulkInsert();
  EXPECT_EQ(List.BulkInsertCount(), 0);
  EXPECT_EQ(Entries(List), "alpha=alpha | middle=middle | sofia=sofia | zulu=zulu");
  EXPECT_EQ(List.GetUnknownWord(2)->Data(), (Instances{&A, &B}));

  // An unmatched end only makes the depth negative; the next begin starts again from zero.
  List.EndBulkInsert();
  EXPECT_EQ(List.BulkInsertCount(), -1);
  List.BeginBulkInsert();
  EXPECT_EQ(List.BulkInsertCount(), 1);
}

// The texts of handed-back words, in order.
std::string TextsOf(const std::vector<std::unique_ptr<TUnknownWord>>& aWords) {
  std::string out;
  for (const auto& word : aWords) {
    if (!out.empty()) out += " ";
    out += platform::Utf16ToUtf8(word->Text());
  }
  return out;
}

// The words of one list need distinct keys here, because the test expects one handed-over entry
// for each word of the giving list.
struct HandOverCase {
  const char* name;
  std::vector<std::u16string> target;  // already in the receiving list
  std::vector<std::u16string> moved;   // in the giving list
  bool reversed;                       // hand the entries over in descending order
  std::string expected;
  std::string handedBack;
};

// ExtractAll empties a list into pairs of key and word in list order, and AddAll puts such pairs
// into another list by the rule for single word objects. A word whose key is present isn't merged
// but comes back, in the order in which it was handed over.
TEST_F(UnknownWordListTest, ExtractAllAndAddAllHandEntriesOverAsSingleAddsWould) {
  const HandOverCase cases[] = {
      {"into an empty list",
       {},
       {u"delta", u"Alpha", u"charlie"},
       false,
       "alpha=Alpha | charlie=charlie | delta=delta",
       ""},
      {"all after the last key",
       {u"alpha"},
       {u"bravo", u"charlie"},
       false,
       "alpha=alpha | bravo=bravo | charlie=charlie",
       ""},
      {"between existing keys",
       {u"alpha", u"delta"},
       {u"bravo", u"echo"},
       false,
       "alpha=alpha | bravo=bravo | delta=delta | echo=echo",
       ""},
      {"descending order",
       {u"charlie"},
       {u"alpha", u"bravo", u"delta", u"echo"},
       true,
       "alpha=alpha | bravo=bravo | charlie=charlie | delta=delta | echo=echo",
       ""},
      {"a key present hands the word back",
       {u"bravo", u"Delta"},
       {u"alpha", u"Bravo", u"delta"},
       false,
       "alpha=alpha | bravo=bravo | delta=Delta",
       "Bravo delta"},
      {"a key collating equal hands the word back",
       {u"ab"},
       {u"a\u00ADb", u"abc"},
       false,
       "ab=ab | abc=abc",
       "a\u00ADb"},
      {"capitals and lower case stay apart",
       {u"sofia"},
       {u"SOFIA"},
       false,
       "sofia=sofia | SOFIA=SOFIA",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TUnknownWordList from;
    TUnknownWordList to;
    // The receiving list uses one segment and the giving list the other, so the instances show
    // that the words move over unchanged.
    for (const auto& w : c.target) to.Add(w, &A);
    for (const auto& w : c.moved) from.Add(w, &B);
    // Has to be taken before ExtractAll, which leaves the list empty.
    const std::string before = Entries(from);

    std::vector<TUnknownWordList::THandOver> all = from.ExtractAll();
    EXPECT_EQ(from.Count(), 0);
    ASSERT_EQ(all.size(), c.moved.size());
    std::string handed;
    for (const auto& h : all) {
      if (!handed.empty()) handed += " | ";
      handed += platform::Utf16ToUtf8(h.Key) + "=" + platform::Utf16ToUtf8(h.Word->Text());
      EXPECT_EQ(h.Word->Data(), (Instances{&B}));
    }
    EXPECT_EQ(handed, before);
    // Descending input checks that AddAll doesn't depend on sorted entries.
    if (c.reversed) std::reverse(all.begin(), all.end());

    std::vector<std::unique_ptr<TUnknownWord>> back = to.AddAll(std::move(all));
    EXPECT_EQ(Entries(to), c.expected);
    EXPECT_EQ(TextsOf(back), c.handedBack);
    // The receiving list finds and removes its new entries like any other.
    for (int32_t i = 0; i < to.Count(); ++i) {
      int32_t index = -1;
      // Find has to return the very position that was read, which fails if an entry landed out of
      // order.
      EXPECT_TRUE(to.Find(to.GetText(i), index));
      EXPECT_EQ(index, i);
    }
    while (to.Count() > 0) to.Delete(to.Count() / 2);
    // The giving list works on after being emptied.
    from.Add(u"zulu", nullptr);
    EXPECT_EQ(Entries(from), "zulu=zulu");
  }
}

TEST_F(UnknownWordListTest, AddAllSkipsEntriesWithoutAWord) {
  List.Add(u"bravo", &A);
  std::vector<TUnknownWordList::THandOver> all = List.ExtractAll();
  // A default-made entry holds no word. AddAll passes over it and doesn't hand it back either, so
  // the result stays empty.
  all.emplace_back();
  EXPECT_TRUE(List.AddAll(std::move(all)).empty());
  EXPECT_EQ(Entries(List), "bravo=bravo");
}

// A plain reference: the same rules over an ordered map keyed by sort key.
struct RefEntry {
  // Belongs to the first word that created the entry; later words with an equal sort key leave it
  // as it is.
  std::u16string key;
  std::u16string text;
  Instances data;
};

// Thousands of corpus words added, deleted, extracted and put back, checked against the
// reference; enough distinct keys that the list's internal chunks split and empty many times.
TEST_F(UnknownWordListTest, MatchesAReferenceOverCorpusWords) {
  std::vector<std::u16string> words = testing::CorpusWords("coreutils.po");
  for (const auto& w : testing::CorpusWords("tar.po")) words.push_back(w);
  // Guards the test itself: with a small corpus the list would stay too short to strain its
  // internal structure.
  ASSERT_GT(words.size(), 20000u);

  std::vector<std::unique_ptr<TSegmentData>> segments;
  for (int i = 0; i < 50; ++i) {
    segments.push_back(std::make_unique<TSegmentData>(nullptr, u"", u""));
  }
  std::map<std::string, RefEntry> ref;
  // Each extracted word is kept with a copy of its reference entry, so both can be put back
  // together later.
  std::vector<std::pair<std::unique_ptr<TUnknownWord>, RefEntry>> extracted;
  // The fixed seed makes a failing sequence repeatable with the same standard library.
  std::mt19937 random(20261222);
  // Gives a number from 0 to n - 1. n must not be zero, since n - 1 would wrap around, so callers
  // test for empty containers first.
  auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };

  // The map iterates by sort key, so its entry number i has to be entry i of the list. A full walk
  // is slow, which is why it runs only at intervals.
  auto check = [&] {
    ASSERT_EQ(List.Count(), static_cast<int32_t>(ref.size()));
    int32_t i = 0;
    for (const auto& [sortKey, e] : ref) {
      ASSERT_EQ(List.GetText(i), e.key) << i;
      ASSERT_EQ(List.GetUnknownWord(i)->Text(), e.text) << i;
      ASSERT_EQ(List.GetUnknownWord(i)->Data(), e.data) << i;
      ++i;
    }
  };

  // Now and then everything goes over to a second list holding a few words of its own and
  // comes back, which must be the same as adding the words to it one by one.
  TUnknownWordList other;
  auto handOverAndBack = [&] {
    // Can start empty because the second list was emptied by ExtractAll at the end of the previous
    // round.
    std::map<std::string, RefEntry> otherRef;
    for (int i = 0; i < 30; ++i) {
      const std::u16string& word = words[pick(words.size())];
      std::u16string key = TUnknownWord::KeyOf(word);
      auto [it, isNew] =
          otherRef.try_emplace(platform::CollationSortKey(key), RefEntry{key, word, {}});
      // For a new entry the text equals the word and nothing happens; for an existing one, another
      // spelling switches the text to the key, as Add does.
      if (word != it->second.text) it->second.text = it->second.key;
      it->second.data.push_back(nullptr);
      other.Add(word, nullptr);
    }
    std::string expectedBack;
    for (auto& [sortKey, e] : ref) {
      // Where both sides have the key, the second list's entry stays and the incoming word, with
      // its instances, is expected back. Going through the reference in order gives the order of
      // the words handed back.
      if (otherRef.count(sortKey) != 0) {
        if (!expectedBack.empty()) expectedBack += " ";
        expectedBack += platform::Utf16ToUtf8(e.text);
      } else {
        otherRef.emplace(sortKey, e);
      }
    }
    std::vector<std::unique_ptr<TUnknownWord>> back = other.AddAll(List.ExtractAll());
    ASSERT_EQ(TextsOf(back), expectedBack);
    ASSERT_EQ(List.Count(), 0);
    // The first list is empty at this point, so no key can clash and no word may come back.
    ASSERT_TRUE(List.AddAll(other.ExtractAll()).empty());
    ref = std::move(otherRef);
  };

  std::size_t maxCount = 0;
  for (int step = 0; step < 60000; ++step) {
    // Of 100 values, 75 add a word, 5 delete, 5 extract, 5 put an extracted word back and 10 look
    // up a key. An empty reference forces an add, and with nothing extracted the put-back values
    // do a lookup instead.
    std::size_t op = pick(100);
    if (step % 5000 == 4999) {
      handOverAndBack();
      check();
    }
    if (op < 75 || ref.empty()) {
      const std::u16string& word = words[pick(words.size())];
      const TSegmentData* segment = pick(10) == 0 ? nullptr : segments[pick(segments.size())].get();
      std::u16string key = TUnknownWord::KeyOf(word);
      auto [it, isNew] = ref.try_emplace(platform::CollationSortKey(key), RefEntry{key, word, {}});
      if (word != it->second.text) it->second.text = it->second.key;
      it->second.data.push_back(segment);
      TUnknownWord* added = List.Add(word, segment);
      ASSERT_EQ(added->Data(), it->second.data);
    } else if (op < 85) {
      // One random position serves both sides, because the list and the map stand in the same
      // order.
      std::size_t at = pick(ref.size());
      auto it = std::next(ref.begin(), static_cast<std::ptrdiff_t>(at));
      if (op < 80) {
        List.Delete(static_cast<int32_t>(at));
      } else {
        // The reference entry is copied here, before the erase below ends its life.
        extracted.emplace_back(List.Extract(static_cast<int32_t>(at)), it->second);
      }
      ref.erase(it);
    } else if (op < 90 && !extracted.empty()) {
      std::size_t at = pick(extracted.size());
      // These names refer into the vector, so its element may be erased only after both have been
      // used.
      auto& [word, entry] = extracted[at];
      std::string sortKey = platform::CollationSortKey(entry.key);
      bool present = ref.count(sortKey) != 0;
      std::unique_ptr<TUnknownWord> back = List.Add(std::move(word));
      ASSERT_EQ(back != nullptr, present);
      if (!present) ref.emplace(sortKey, entry);
      extracted.erase(extracted.begin() + static_cast<std::ptrdiff_t>(at));
    } else {
      const std::u16string key = TUnknownWord::KeyOf(words[pick(words.size())]);
      // The lower bound is the first key not below the wanted one, which is the position that Find
      // reports whether or not the key is there.
      auto it = ref.lower_bound(platform::CollationSortKey(key));
      int32_t index = -1;
      bool found = List.Find(key, index);
      ASSERT_EQ(found, it != ref.end() && it->second.key == key) << platform::Utf16ToUtf8(key);
      ASSERT_EQ(index, std::distance(ref.begin(), it));
    }
    maxCount = std::max(maxCount, ref.size());
    if (step % 2000 == 0) check();
    // Now and then the list runs nearly empty, so chunks vanish and come back.
    if (step % 20000 == 19999) {
      while (ref.size() > 3) {
        std::size_t at = pick(ref.size());
        List.Delete(static_cast<int32_t>(at));
        ref.erase(std::next(ref.begin(), static_cast<std::ptrdiff_t>(at)));
      }
      check();
    }
  }
  check();
  // Shows that the run really reached a large list; without this, a test that stayed small would
  // pass as well.
  EXPECT_GT(maxCount, 2000u);
}

}  // namespace
}  // namespace vettra
