// Tab-separated text: one segment per line, source TAB target; further columns are ignored.

#include <string>

#include "host/input.h"
#include "host/input_error.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

// Length of the well-formed UTF-8 sequence at p, 0 when it is ill-formed.
size_t Utf8SequenceLength(std::string_view s, size_t p) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  unsigned char b = byte(p);
  if (b < 0x80) return 1;
  size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 0;
  if (length == 0 || b > 0xF4 || p + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i)
    if ((byte(p + i) & 0xC0) != 0x80) return 0;
  unsigned char b1 = byte(p + 1);
  if ((b == 0xE0 && b1 < 0xA0) || (b == 0xED && b1 >= 0xA0) || (b == 0xF0 && b1 < 0x90) ||
      (b == 0xF4 && b1 >= 0x90))
    return 0;
  return length;
}

std::string Utf16ToUtf8Bytes(std::string_view bytes, bool little) {
  std::u16string text;
  text.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
    auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
    text.push_back(static_cast<char16_t>(lo | (hi << 8)));
  }
  return platform::Utf16ToUtf8(text);
}

}  // namespace

void ReadTsv(std::string_view bytes, const std::string& fileName, uint32_t fileIndex,
             TReadResult& out) {
  std::string converted;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    converted = Utf16ToUtf8Bytes(bytes.substr(2), true);
    bytes = converted;
  } else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF) {
    converted = Utf16ToUtf8Bytes(bytes.substr(2), false);
    bytes = converted;
  } else if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  }

  uint32_t lineNumber = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    // Lines end with LF, CR LF or a lone CR (as old Mac tools wrote them).
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    const std::string_view line = bytes.substr(start, end - start);
    start = bytes.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
    ++lineNumber;
    for (size_t p = 0; p < line.size();) {
      if (line[p] == '\0') throw EInputError(fileName, lineNumber, "not text: a NUL byte");
      size_t length = Utf8SequenceLength(line, p);
      if (length == 0) throw EInputError(fileName, lineNumber, "not UTF-8 text");
      p += length;
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank line
    size_t tab = line.find('\t');
    if (tab == std::string_view::npos)
      throw EInputError(fileName, lineNumber, "no tab between source and target");
    std::string_view source = line.substr(0, tab);
    std::string_view target = line.substr(tab + 1);
    target = target.substr(0, target.find('\t'));
    if (target.empty()) {
      ++out.Skipped;
      continue;
    }
    TSegment segment;
    segment.FileIndex = fileIndex;
    segment.Id = std::to_string(lineNumber);
    segment.Line = lineNumber;
    AppendText(segment.Source, source);
    AppendText(segment.Target, target);
    out.Segments.push_back(std::move(segment));
  }
}

}  // namespace vettra::host
