#include "host/word_place.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "host/display_text.h"
#include "host/po_syntax.h"
#include "host/xml_support.h"
#include "platform/codepage.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

uint32_t Characters(std::string_view utf8) {
  return static_cast<uint32_t>(Utf8Characters(utf8));
}

// The length in the decoded text of the escape that starts at raw[p] (a backslash), and its
// length in the raw line.
std::pair<uint32_t, size_t> PoEscape(std::string_view raw, size_t p) {
  if (p + 1 >= raw.size()) return {1, 1};
  const char c = raw[p + 1];
  if (c >= '0' && c <= '7') {
    size_t e = p + 1;
    while (e < raw.size() && e < p + 4 && raw[e] >= '0' && raw[e] <= '7') ++e;
    return {1, e - p};
  }
  if (c == 'x') {
    size_t e = p + 2;
    while (e < raw.size() && std::isxdigit(static_cast<unsigned char>(raw[e]))) ++e;
    return {1, e - p};
  }
  return {1, 2};
}

// The code page a header line names when it is not UTF-8 (or ASCII), else null.
std::unique_ptr<platform::CodePage> CharsetOf(std::string_view aLine) {
  const size_t p = aLine.find("charset=");
  if (p == std::string_view::npos) return nullptr;
  const std::string_view rest = aLine.substr(p + 8);
  std::string name(rest.substr(0, rest.find_first_of(" ;\t\\\"\r\n")));
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (name.empty() || name == "utf-8" || name == "utf8" || name == "charset" || name == "ascii" ||
      name == "us-ascii" || !platform::CodePage::Exists(name))
    return nullptr;
  return std::make_unique<platform::CodePage>(name);
}

}  // namespace

TPlaceFinder::TPlaceFinder(const std::vector<std::string>& aFiles,
                           const std::vector<std::optional<TInputFormat>>& aFormats,
                           const std::vector<TEntryLine>& aAsked) {
  FFiles.resize(aFiles.size());
  std::vector<std::unordered_set<uint32_t>> firstLines(aFiles.size());
  for (const TEntryLine& entry : aAsked)
    if (entry.FileIndex < aFiles.size() && entry.Line > 0)
      firstLines[entry.FileIndex].insert(entry.Line);
  for (size_t i = 0; i < aFiles.size(); ++i) {
    TFile& file = FFiles[i];
    file.Format = i < aFormats.size() ? aFormats[i] : std::nullopt;
    if (firstLines[i].empty()) continue;
    if (file.Format == TInputFormat::Xliff || file.Format == TInputFormat::Tmx) {
      std::ifstream in(aFiles[i], std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (!in && !in.eof()) continue;
      file.XmlText = XmlFileText(std::move(bytes));
      file.LineStarts.push_back(0);
      for (size_t p = file.XmlText.find('\n'); p != std::string::npos;
           p = file.XmlText.find('\n', p + 1))
        file.LineStarts.push_back(static_cast<uint32_t>(p + 1));
      file.Read = true;
      continue;
    }
    if (file.Format != TInputFormat::Po) continue;
    // Read once already; if it cannot be read again the place stays the entry's.
    std::ifstream in(aFiles[i], std::ios::binary);
    if (!in) continue;
    file.Read = true;
    bool continuing = false;  // the line before was kept: a continuation string may follow
    // The targets are UTF-8 whatever the file's character set: its lines are too, once the
    // header has named it, so that offsets and columns count the same characters.
    std::unique_ptr<platform::CodePage> charset;
    std::string line;
    for (uint32_t number = 1; std::getline(in, line); ++number) {
      if (!charset && line.find("Content-Type:") != std::string::npos) charset = CharsetOf(line);
      const size_t first = line.find_first_not_of(" \t");
      const bool keep = firstLines[i].contains(number) ||
                        (continuing && first != std::string::npos && line[first] == '"');
      if (keep)
        file.Lines.emplace(number, charset ? platform::Utf16ToUtf8(charset->ToUtf16(line)) : line);
      continuing = keep;
    }
  }
}

std::string_view TPlaceFinder::LineOf(const TFile& aFile, uint32_t aLine) const {
  const auto found = aFile.Lines.find(aLine);
  if (found == aFile.Lines.end()) return {};
  std::string_view line = found->second;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Walks the msgstr line and its continuation strings, decoding escapes, to the string that holds
// the offset.
TWordPlace TPlaceFinder::FindInPo(const TFile& aFile, const TSegment& aSegment,
                                  uint32_t aOffset) const {
  uint32_t decoded = 0;
  // A line not kept is no continuation string: the walk ends there.
  for (uint32_t line = aSegment.Line;; ++line) {
    const std::string_view raw = LineOf(aFile, line);
    // On the entry's own line the string follows the msgstr keyword, a msgid may stand before.
    const size_t keywordEnd = line == aSegment.Line ? MsgstrKeywordEnd(raw) : 0;
    size_t p = raw.find('"', keywordEnd == std::string_view::npos ? 0 : keywordEnd);
    if (p == std::string_view::npos) break;
    if (line != aSegment.Line && raw.find_first_not_of(" \t") != p) break;  // no continuation
    for (++p; p < raw.size() && raw[p] != '"';) {
      if (decoded >= aOffset) return {line, Characters(raw.substr(0, p)) + 1};
      if (raw[p] == '\\') {
        const auto [length, rawLength] = PoEscape(raw, p);
        decoded += length;
        p += rawLength;
      } else {
        ++decoded;
        ++p;
      }
    }
  }
  return {aSegment.Line, 0};
}

std::optional<TWordPlace> TPlaceFinder::FindInXml(const TFile& aFile, const TSegment& aSegment,
                                                  uint32_t aOffset) const {
  if (!aFile.Read || aSegment.TextOffset == 0) return std::nullopt;
  const size_t at = XmlFileOffset(aFile.XmlText, aSegment.TextOffset, aSegment.Target, aOffset);
  if (at == std::string::npos) return std::nullopt;
  const auto next = std::upper_bound(aFile.LineStarts.begin(), aFile.LineStarts.end(), at);
  const uint32_t lineStart = *(next - 1);
  return TWordPlace{
      static_cast<uint32_t>(next - aFile.LineStarts.begin()),
      Characters(std::string_view(aFile.XmlText).substr(lineStart, at - lineStart)) + 1};
}

TWordPlace TPlaceFinder::Find(const TSegment& aSegment, uint32_t aOffset) const {
  if (aSegment.FileIndex >= FFiles.size()) return {aSegment.Line, 0};
  const TFile& file = FFiles[aSegment.FileIndex];
  const std::string_view before = std::string_view(aSegment.Target.Text).substr(0, aOffset);
  if (file.Format == TInputFormat::Po && file.Read) return FindInPo(file, aSegment, aOffset);
  if (file.Format == TInputFormat::Tsv)
    return {aSegment.Line, Characters(aSegment.Source.Text) + 1 + Characters(before) + 1};
  if (std::optional<TWordPlace> place = FindInXml(file, aSegment, aOffset)) return *place;
  // Otherwise the target element's line, moved on by the line breaks before the word; the
  // column counts from the start of the target text, or of its line.
  const size_t breaks = std::count(before.begin(), before.end(), '\n');
  const size_t lastBreak = before.rfind('\n');
  const std::string_view onLine =
      lastBreak == std::string_view::npos ? before : before.substr(lastBreak + 1);
  if (aSegment.Line == 0) return {};
  return {aSegment.Line + static_cast<uint32_t>(breaks), Characters(onLine) + 1};
}

}  // namespace vettra::host
