#pragma once

// The target as the checker reads it. Menu accelerators (`_Отваряне`, `Нов прозоре&ц`) and soft
// hyphens inside a word are taken out, so that the word is checked whole; zero-width spaces,
// joiners and the byte-order mark become blanks, since they only separate words. Positions of
// the read text map back to the target, so that a word is reported as written.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vettra {

class TCheckedText {
 public:
  // False, with nothing kept, when aTarget reads as it stands: the usual case costs one scan.
  // aMarker is the accelerator marker that the file names for its entries (0: none named);
  // `_` and `&` count as markers too where the source marks its access key with them, and
  // `&` before a letter of a Cyrillic word always does, as in the texts of Qt programs.
  bool Prepare(std::u16string_view aSource, std::u16string_view aTarget, char16_t aMarker = 0);

  bool Changed() const { return FChanged; }
  const std::u16string& Text() const { return FText; }
  // The target's text of [aPos, aPos + aLen) of Text(), with a marker before its first letter.
  std::u16string_view AsWritten(std::u16string_view aTarget, int32_t aPos, int32_t aLen) const;

  // Where, inside [aPos, aPos + aLen) of Text(), a marker between two letters was taken out
  // (the position of the letter after it); -1 when none was.
  int32_t JoinIn(int32_t aPos, int32_t aLen) const;

  // Whether aSource marks an access key with aMarker: once before a letter, not doubled.
  static bool MarksAccessKey(std::u16string_view aSource, char16_t aMarker);
  // A zero-width space, joiner or non-joiner, the word joiner or the byte-order mark.
  static bool IsZeroWidth(char16_t c) {
    return (c >= u'\u200B' && c <= u'\u200D') || c == u'\u2060' || c == u'\uFEFF';
  }
  static constexpr char16_t kSoftHyphen = u'\u00AD';

 private:
  bool FChanged = false;
  std::u16string FText;
  // For each unit of FText (and one past the end): where it stands in the target, and where
  // the word it starts begins there (before a removed marker).
  std::vector<int32_t> FOrigin;
  std::vector<int32_t> FStart;
  std::vector<int32_t> FJoins;  // ascending positions of Text()
};

}  // namespace vettra
