/*
 * Keeps a word's display text in step with the key under which its spellings merge. The key is
 * computed on first use; SetText empties it, while UpdateText turns the text into it.
 */
#include "model/unknown_word.h"

#include <utility>

#include "platform/text.h"

namespace vettra {

TUnknownWord::TUnknownWord(std::u16string aText) : FText(std::move(aText)) {}

TUnknownWord::~TUnknownWord() = default;

std::u16string TUnknownWord::KeyOf(std::u16string_view aWord) {
  for (char16_t c : aWord) {
    if (c == u'\0') break;
    // One lower-case letter is enough to lower the whole word: "Paris" becomes "paris", while
    // "NATO" stays as it is, apart from "nato".
    if (platform::IsLowerLetter(c)) return platform::ToLowerInvariant(aWord);
  }
  return std::u16string(aWord);
}

void TUnknownWord::SetText(std::u16string Value) {
  if (Value == FText) return;
  FText = std::move(Value);
  FKey.clear();
}

const std::u16string& TUnknownWord::GetKey() const {
  if (FKey.empty()) FKey = KeyOf(FText);
  return FKey;
}

void TUnknownWord::Add(const TSegmentData* aSegData) {
  FData.push_back(aSegData);
}

void TUnknownWord::DeleteInstance(std::size_t aIndex) {
  FData.erase(FData.begin() + static_cast<std::ptrdiff_t>(aIndex));
}

void TUnknownWord::UpdateText(std::u16string_view aWord) {
  if (aWord == FText) return;
  // Read the key before the text changes, so the cache keeps describing the key of the entry.
  std::u16string key = GetKey();
  FText = std::move(key);
}

}  // namespace vettra
