/*
 * Converts the word list between UTF-16 little-endian bytes and strings, and reads and writes its
 * file. Reading and writing turn exceptions into an empty list or false, so a caller cannot tell
 * an unreadable file from an empty one.
 */
#include "plugin/word_file.h"

#include <algorithm>
#include <exception>

#include "platform/files.h"
#include "platform/text.h"

namespace vettra {

std::vector<std::u16string> ParseWordFile(std::string_view bytes) {
  const std::u16string text = platform::DecodeUtf16Le(bytes);
  const std::u16string_view all(text);
  const std::u16string_view used = all.substr(0, all.find(u'\0'));  // U+0000 ends the text
  std::vector<std::u16string> words;
  // In "a\r\n\r\nb" the word "a" ends at 1; the starts 2, 3 and 4 each meet a separator at once
  // and add nothing; "b" runs from 5 to the end.
  for (size_t start = 0; start < used.size();) {
    const size_t end = std::min(used.find_first_of(u"\r\n", start), used.size());
    if (end > start) words.emplace_back(used.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

std::string MakeWordFile(const std::vector<std::u16string>& texts) {
  std::u16string text;
  for (const std::u16string& word : texts) text += word + u"\r\n";
  return platform::EncodeUtf16Le(text);
}

std::vector<std::u16string> ReadWordFile(const std::filesystem::path& file) {
  try {
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return {};
    return ParseWordFile(platform::ReadWholeFile(file));
  } catch (const std::exception&) {
    return {};
  }
}

bool WriteWordFile(const std::filesystem::path& file, const std::vector<std::u16string>& texts) {
  if (file.empty()) return false;
  try {
    platform::WriteFileAtomically(file, MakeWordFile(texts));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace vettra
