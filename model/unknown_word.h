#pragma once

// An unknown word with the segments in which it was reported.

#include <string>
#include <string_view>
#include <vector>

#include "model/segment_data.h"

namespace vettra {

class TUnknownWord {
 public:
  explicit TUnknownWord(std::u16string aText);
  // Frees the instance list, never the segments.
  virtual ~TUnknownWord();

  TUnknownWord(const TUnknownWord&) = delete;
  TUnknownWord& operator=(const TUnknownWord&) = delete;

  // The key of a spelling: the word in invariant lower case when it holds a lower-case letter
  // (the scan stops at a zero character), else the word unchanged. Same length as the word.
  static std::u16string KeyOf(std::u16string_view aWord);

  // The word as displayed and as saved.
  const std::u16string& Text() const { return FText; }
  // Empties the cached key when the text really changes.
  void SetText(std::u16string Value);

  // One entry per report, in reporting order; entries may repeat and may be null.
  const std::vector<const TSegmentData*>& Data() const { return FData; }

  // KeyOf(Text()), computed once and cached.
  const std::u16string& Key() const { return GetKey(); }
  const std::u16string& GetKey() const;

  // Appends an instance; no check for duplicates or null.
  void Add(const TSegmentData* aSegData);
  // Removes the instance at aIndex (which must be valid).
  void DeleteInstance(std::size_t aIndex);

  // A second spelling was met: the display text becomes the key (the cached key stays).
  void UpdateText(std::u16string_view aWord);

 private:
  std::u16string FText;
  std::vector<const TSegmentData*> FData;
  mutable std::u16string FKey;  // empty: not computed yet
};

}  // namespace vettra
