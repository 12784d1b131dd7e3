#pragma once

// Special words: names that no dictionary holds and that are never checked (countries, regions,
// cities, acronyms, personal names, organisations, products). The list keeps them sorted by
// text, ordinally, and answers the tokenizer's two questions: which entry is the longest prefix
// of the text at a position, and whether a whole token is an entry.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/nxl_word.h"

namespace vettra {

class TNxLSpecialWord {
 public:
  // Type codes, also the FFlags codes of the wcOther tokens made from special words.
  static constexpr uint16_t stNone = 0;
  static constexpr uint16_t stCountry = TNxLWord::ocCountry;
  static constexpr uint16_t stRegion = TNxLWord::ocRegion;
  static constexpr uint16_t stCity = TNxLWord::ocCity;
  static constexpr uint16_t stAcronym = TNxLWord::ocAcronym;
  static constexpr uint16_t stName = TNxLWord::ocName;
  static constexpr uint16_t stOrganisation = TNxLWord::ocOrganisation;
  static constexpr uint16_t stProduct = TNxLWord::ocProduct;

  TNxLSpecialWord() = default;
  explicit TNxLSpecialWord(std::u16string_view aText, uint16_t aType = stNone, char16_t aGender = 0,
                           char16_t aNumber = 0)
      : FText(aText), FType(aType), FGender(aGender), FNumber(aNumber) {}

  const std::u16string& Text() const { return FText; }
  uint16_t Type() const { return FType; }
  char16_t Gender() const { return FGender; }  // 'F', 'M', 'N' or 0
  char16_t Number() const { return FNumber; }  // 'N', 'P', 'S' or 0

  // The code of a type name of the file ("Country" ... "Product", ASCII case ignored); 0 for
  // any other text.
  static uint16_t TypeFromName(std::u16string_view aName);

 private:
  std::u16string FText;
  uint16_t FType = stNone;
  char16_t FGender = 0;
  char16_t FNumber = 0;
};

// Ordinal, case-sensitive order by UTF-16 code unit values; a proper prefix sorts first.
class TNxLSpecialWordComparer {
 public:
  static int Compare(const TNxLSpecialWord& aLeft, const TNxLSpecialWord& aRight) {
    return aLeft.Text().compare(aRight.Text());
  }
  bool operator()(const TNxLSpecialWord& aLeft, const TNxLSpecialWord& aRight) const {
    return Compare(aLeft, aRight) < 0;
  }
};

class TNxLSpecialWordList {
 public:
  TNxLSpecialWordList() = default;
  // Loads the file (as the special-word file, not as an addendum) unless the name is empty.
  explicit TNxLSpecialWordList(std::u16string_view aFileName);

  // One entry per line: text, then optionally TAB type, TAB gender, TAB number. The encoding
  // comes from the byte-order mark (UTF-8, UTF-16 LE or BE), else the ANSI code page. Not an
  // addendum: the list is replaced and every entry also gets its upper-case copy. An addendum:
  // the entries are added as written. An empty name or a missing file leaves the list as it is;
  // a file that exists but cannot be read raises ENorlith.
  void LoadFromFile(std::u16string_view aFileName, bool aIsAddendum);
  // The same for text already read (the bytes of a whole file, byte-order mark included).
  void LoadFromBytes(std::string_view aBytes, bool aIsAddendum);

  // The entry whose text is the longest prefix of aText among the entries that share their
  // leading word (see the walk in the implementation); aPos receives its index. Nothing after
  // the match is checked: the caller decides whether the match ends at a word boundary.
  bool Find(std::u16string_view aText, int32_t& aPos) const;
  // aText up to its terminating U+0000.
  bool Find(const char16_t* aText, int32_t& aPos) const;

  // Exact search; aIndex receives the first of the equal entries, or where the probe would go.
  bool BinarySearch(const TNxLSpecialWord& aProbe, int32_t& aIndex) const {
    return BinarySearch(std::u16string_view(aProbe.Text()), aIndex);
  }
  bool BinarySearch(std::u16string_view aText, int32_t& aIndex) const;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TNxLSpecialWord& operator[](int32_t aIndex) const { return FItems[aIndex]; }
  const TNxLSpecialWord& Items(int32_t aIndex) const { return FItems[aIndex]; }

  // Whether some entry starts with the code unit c (no entry can match a text starting
  // otherwise).
  bool MayStartWith(char16_t c) const { return (FFirstUnits[c >> 6] >> (c & 63)) & 1; }
  // False when no entry is a prefix of aText (so none equals it); true when one may be. Most
  // words of a text are no special word, and this answers them without a search.
  bool MayStart(std::u16string_view aText) const;

  // Adds one entry at its sorted place (after the entries of equal text); an empty text is
  // ignored, as in a file.
  void Add(TNxLSpecialWord aWord);
  void Clear();

 private:
  void AddLine(std::u16string_view aLine, bool aIsAddendum);
  void Sort();
  void BuildIndex();
  // [first, last) of the entries whose text starts with c; an empty range lies where such
  // entries would go.
  std::pair<int32_t, int32_t> Bucket(char16_t c) const;
  std::pair<int32_t, int32_t> SearchBucket(char16_t c) const;
  int32_t LowerBound(std::u16string_view aText) const;

  std::vector<TNxLSpecialWord> FItems;
  // The first code unit of every distinct leading character with the index of its first
  // entry, in order: narrows each search to the entries that start with the same unit.
  struct TBucket {
    char16_t First;
    int32_t Begin;
  };
  std::vector<TBucket> FBuckets;
  uint64_t FFirstUnits[1024] = {};  // a bit per code unit that starts an entry
  // A bit per hash of the first three units of an entry (of the whole entry when shorter).
  static uint32_t StartHash(std::u16string_view aStart);
  uint64_t FStarts[1024] = {};
  // The bucket of every code unit below kDirectUnits (Latin and Cyrillic), without a search.
  static constexpr char16_t kDirectUnits = 0x0500;
  std::vector<std::pair<int32_t, int32_t>> FDirect;
  // For every entry, its second code unit plus one (0 for an entry of one unit): within a
  // bucket these ascend, so a search narrows to the entries that share two units by comparing
  // numbers before it compares texts.
  std::vector<uint32_t> FSecondUnits;
  // For every entry, the first entry that Find's walk back from it reaches.
  std::vector<int32_t> FWalkStart;
};

}  // namespace vettra
