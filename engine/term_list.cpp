/*
 * Turns a UTF-8 word list into a hash set whose stored spellings settle case at load, so a lookup
 * needs at most two exact searches. Loading adds to the set and clears nothing.
 */
#include "engine/term_list.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace vettra {

void TTermList::LoadFromBytes(std::string_view aBytes) {
  if (aBytes.substr(0, 3) == "\xEF\xBB\xBF") aBytes.remove_prefix(3);
  while (!aBytes.empty()) {
    // Without a final newline find gives npos; the clamp keeps that last line whole.
    const size_t end = std::min(aBytes.find('\n'), aBytes.size());
    std::string_view line = aBytes.substr(0, end);
    aBytes.remove_prefix(std::min(end + 1, aBytes.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.empty() || line.front() == '#') continue;
    const std::u16string entry = platform::Utf8ToUtf16(line);
    ++FEntries;
    // A lower-case entry is found through the lower-case form of any spelling.
    if (platform::ToLowerInvariant(entry) == entry) {
      FWords.insert(entry);
    } else {
      FWords.insert(entry);
      FWords.insert(platform::ToUpperInvariant(entry));
    }
  }
}

void TTermList::LoadFromFile(const std::u16string& aFileName) {
  std::error_code ec;
  const std::filesystem::path path = platform::ToPath(aFileName);
  // The error_code overload returns false on failure, where the other would throw outside the try.
  if (!std::filesystem::is_regular_file(path, ec)) return;
  try {
    LoadFromBytes(platform::ReadWholeFile(path));
  } catch (const std::exception&) {
    // Unreadable: the check goes on with the dictionary alone.
  }
}

bool TTermList::Knows(std::u16string_view aText, std::u16string_view aLower) const {
  // With only MHz listed the set holds MHz and MHZ: aText finds either, while mhz fails both
  // searches.
  return FWords.find(aLower) != FWords.end() || FWords.find(aText) != FWords.end();
}

}  // namespace vettra
