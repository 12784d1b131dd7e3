#pragma once

// The technical-terms list beside the dictionary: words that many independent translations
// write the same way and the dictionary does not know. A lower-case entry stands for the word
// in any case, as a dictionary word does; an entry with capitals for itself and its UPPERCASE
// form.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vettra {

class TTermList {
 public:
  // UTF-8, one entry a line; blank lines and lines starting with # are left out.
  void LoadFromBytes(std::string_view aBytes);
  // A missing or unreadable file gives an empty list, like a missing special-word file.
  void LoadFromFile(const std::u16string& aFileName);

  // aText as written, aLower its lower-case form.
  bool Knows(std::u16string_view aText, std::u16string_view aLower) const;
  bool Empty() const { return FWords.empty(); }
  size_t Count() const { return FEntries; }

 private:
  struct TTextHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view aText) const {
      return std::hash<std::u16string_view>{}(aText);
    }
  };
  std::unordered_set<std::u16string, TTextHash, std::equal_to<>> FWords;
  size_t FEntries = 0;
};

}  // namespace vettra
