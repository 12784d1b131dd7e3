#include "plugin/word_file.h"

#include <exception>

#include "platform/files.h"

namespace vettra {

std::vector<std::u16string> ParseWordFile(std::string_view bytes) {
  std::vector<std::u16string> words;
  std::u16string word;
  const std::size_t units = bytes.size() / 2;
  for (std::size_t i = 0; i < units; ++i) {
    const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    if (c == u'\0') break;
    if (c == u'\r' || c == u'\n') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

std::string MakeWordFile(const std::vector<std::u16string>& texts) {
  std::string bytes;
  auto put = [&bytes](char16_t c) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  };
  for (const std::u16string& text : texts) {
    for (char16_t c : text) put(c);
    put(u'\r');
    put(u'\n');
  }
  return bytes;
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
