#include "host/word_place.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "host/display_text.h"
#include "host/input_error.h"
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

// Lines and columns of offsets into an XML file's text, asked in ascending order within a
// segment: the column is counted on from the last offset asked when it lies on the same line.
class TXmlColumn {
 public:
  explicit TXmlColumn(const TPlaceFinder::TFile& aFile) : FFile(aFile) {}
  TWordPlace At(size_t aRaw) {
    const auto next = std::upper_bound(FFile.LineStarts.begin(), FFile.LineStarts.end(), aRaw);
    const auto line = static_cast<uint32_t>(next - FFile.LineStarts.begin());
    const uint32_t lineStart = *(next - 1);
    const std::string_view text = FFile.XmlText;
    if (line != FLine || aRaw < FRaw) {
      FLine = line;
      FRaw = lineStart;
      FColumn = 1;
    }
    FColumn += Characters(text.substr(FRaw, aRaw - FRaw));
    FRaw = aRaw;
    return {line, FColumn};
  }

 private:
  const TPlaceFinder::TFile& FFile;
  uint32_t FLine = 0;
  size_t FRaw = 0;
  uint32_t FColumn = 1;
};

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
      // Read once already; if it cannot be read again the places stay the entries'.
      std::string bytes;
      try {
        bytes = ReadFileBytes(aFiles[i], aFiles[i]);
      } catch (const EInputError&) {
        continue;
      }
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

// Walks the msgstr line and its continuation strings once, decoding escapes, to the string and
// column of each offset in turn; the column is counted as the walk goes.
std::vector<TWordPlace> TPlaceFinder::FindInPo(const TFile& aFile, const TSegment& aSegment,
                                               const std::vector<uint32_t>& aOffsets) const {
  std::vector<TWordPlace> places;
  places.reserve(aOffsets.size());
  uint32_t decoded = 0;
  // A line not kept is no continuation string: the walk ends there.
  for (uint32_t line = aSegment.Line; places.size() < aOffsets.size(); ++line) {
    const std::string_view raw = LineOf(aFile, line);
    // On the entry's own line the string follows the msgstr keyword, a msgid may stand before.
    const size_t keywordEnd = line == aSegment.Line ? MsgstrKeywordEnd(raw) : 0;
    size_t p = raw.find('"', keywordEnd == std::string_view::npos ? 0 : keywordEnd);
    if (p == std::string_view::npos) break;
    if (line != aSegment.Line && raw.find_first_not_of(" \t") != p) break;  // no continuation
    ++p;
    uint32_t column = Characters(raw.substr(0, p)) + 1;  // of raw[p]
    while (p < raw.size() && raw[p] != '"') {
      while (places.size() < aOffsets.size() && decoded >= aOffsets[places.size()])
        places.push_back({line, column});
      if (places.size() == aOffsets.size()) break;
      const size_t rawLength = raw[p] == '\\' ? PoEscape(raw, p).second : 1;
      ++decoded;
      column += Characters(raw.substr(p, rawLength));
      p += rawLength;
    }
  }
  while (places.size() < aOffsets.size()) places.push_back({aSegment.Line, 0});
  return places;
}

std::vector<TWordPlace> TPlaceFinder::FindAll(const TSegment& aSegment,
                                              const std::vector<uint32_t>& aOffsets) const {
  if (aSegment.FileIndex >= FFiles.size())
    return std::vector<TWordPlace>(aOffsets.size(), {aSegment.Line, 0});
  const TFile& file = FFiles[aSegment.FileIndex];
  if (file.Format == TInputFormat::Po && file.Read) return FindInPo(file, aSegment, aOffsets);
  std::vector<TWordPlace> places;
  places.reserve(aOffsets.size());
  const std::string_view text = aSegment.Target.Text;
  const bool tsv = file.Format == TInputFormat::Tsv;
  // XML: the word's place in the file's own text, found by one walk resumed for each word.
  const bool inFile = !tsv && file.Read && aSegment.TextOffset != 0;
  TXmlOffsetWalk walk{aSegment.TextOffset};
  TXmlColumn column{file};
  // Otherwise one walk forward over the target: line breaks and the characters since the last.
  uint32_t line = aSegment.Line;
  uint32_t textColumn = tsv ? Characters(aSegment.Source.Text) + 2 : 1;
  size_t at = 0;
  for (const uint32_t offset : aOffsets) {
    const size_t end = std::min<size_t>(std::max<size_t>(offset, at), text.size());
    for (; at < end; ++at) {
      const char c = text[at];
      if (!tsv && c == '\n') {
        ++line;
        textColumn = 1;
      } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
        ++textColumn;
      }
    }
    if (inFile) {
      const size_t raw = XmlFileOffsetFrom(file.XmlText, aSegment.Target, offset, walk);
      if (raw != std::string::npos) {
        places.push_back(column.At(raw));
        continue;
      }
    }
    // XML: the target element's line, moved on by the line breaks before the word; the column
    // counts from the start of the target text, or of its line. TSV: after the source and a tab.
    places.push_back(!tsv && aSegment.Line == 0 ? TWordPlace{} : TWordPlace{line, textColumn});
  }
  return places;
}

}  // namespace vettra::host
