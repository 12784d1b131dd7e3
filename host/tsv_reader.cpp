// Tab-separated text: one segment per line, source TAB target; further columns are ignored.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/parallel.h"
#include "host/input.h"
#include "host/input_error.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

std::string Utf16ToUtf8Bytes(std::string_view bytes, bool little) {
  return platform::Utf16ToUtf8(little ? platform::DecodeUtf16Le(bytes)
                                      : platform::DecodeUtf16Be(bytes));
}

// Where the next line break at or after `from` is, or the end; the two kinds are searched
// each on its own, so that a line costs two memchr calls rather than a test per byte.
class TLineBreaks {
 public:
  explicit TLineBreaks(std::string_view text)
      : text_(text), lf_(Find('\n', 0)), cr_(Find('\r', 0)) {}

  size_t From(size_t from) {
    if (lf_ < from) lf_ = Find('\n', from);
    if (cr_ < from) cr_ = Find('\r', from);
    return std::min(lf_, cr_);
  }

 private:
  size_t Find(char c, size_t from) const {
    if (from >= text_.size()) return text_.size();
    const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
    return at ? static_cast<size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
  }

  std::string_view text_;
  size_t lf_;
  size_t cr_;
};

// A stretch of whole lines, read on its own: the large file's stretches side by side.
struct TStretch {
  std::string_view Text;
  uint32_t FirstLine = 1;
  uint32_t Lines = 0;  // the line breaks it holds
  TSegmentStore Segments;
  uint32_t Skipped = 0;
  std::optional<EInputError> Error;  // the stretch's first fault; the lines after it are not read
};

// A stretch this long is worth a thread of its own.
constexpr size_t kStretchBytes = size_t{1} << 20;

// Stretches of about kStretchBytes, each ending just after a line feed (so that a CR LF stays
// whole), the last at the end.
std::vector<TStretch> StretchesOf(std::string_view bytes) {
  std::vector<TStretch> stretches;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.size();
    if (bytes.size() - start > 2 * kStretchBytes) {
      const size_t lf = bytes.find('\n', start + kStretchBytes);
      if (lf != std::string_view::npos) end = lf + 1;
    }
    stretches.emplace_back().Text = bytes.substr(start, end - start);
    start = end;
  }
  return stretches;
}

// The lines a stretch that ends with a line break holds: LF, CR LF and lone CR each end one.
uint32_t LinesIn(std::string_view text) {
  size_t lines = 0;
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', lf + 1))
    ++lines;
  for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
    if (cr + 1 == text.size() || text[cr + 1] != '\n') ++lines;
  return static_cast<uint32_t>(lines);
}

void ReadStretch(const std::string& fileName, uint32_t fileIndex, TStretch& stretch) {
  const std::string_view bytes = stretch.Text;
  // The whole stretch is checked at once; the first faulty byte is then named on its line,
  // once the lines before it have been read (their own faults come first).
  const size_t nul = bytes.find('\0');
  const size_t illFormed = platform::FirstIllFormedUtf8(bytes.substr(0, nul));
  const size_t fault = std::min(nul, illFormed);
  // The texts are parts of the stretch, and each line adds its number as the id.
  const size_t idDigits = std::to_string(stretch.FirstLine + stretch.Lines).size();
  stretch.Segments.ReserveText(bytes.size() + idDigits * (size_t{stretch.Lines} + 1));
  stretch.Segments.reserve(size_t{stretch.Lines} + 1);

  TLineBreaks breaks(bytes);
  uint32_t lineNumber = stretch.FirstLine - 1;
  for (size_t start = 0; start < bytes.size();) {
    // Lines end with LF, CR LF or a lone CR (as old Mac tools wrote them).
    const size_t end = breaks.From(start);
    const std::string_view line = bytes.substr(start, end - start);
    start = end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1);
    ++lineNumber;
    if (fault < end) {
      stretch.Error.emplace(fileName, lineNumber,
                            fault == nul ? "not text: a NUL byte" : "not UTF-8 text");
      return;
    }
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;  // blank line
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      stretch.Error.emplace(fileName, lineNumber, "no tab between source and target");
      return;
    }
    const std::string_view source = line.substr(0, tab);
    std::string_view target = line.substr(tab + 1);
    target = target.substr(0, target.find('\t'));
    if (target.empty()) {
      ++stretch.Skipped;
      continue;
    }
    char id[16];
    const auto written = std::to_chars(id, id + sizeof id, lineNumber);
    stretch.Segments.AddPlain(fileIndex, lineNumber, std::string_view(id, written.ptr - id), source,
                              target);
  }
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

  // A large file is read in stretches side by side: first each stretch's line count, for the
  // line numbers the next one starts at, then the stretches themselves; their segments and the
  // first fault are taken in file order.
  std::vector<TStretch> stretches = StretchesOf(bytes);
  InOrderBatches(
      stretches.size(), 1,
      [&](size_t aFirst, size_t) {
        stretches[aFirst].Lines = LinesIn(stretches[aFirst].Text);
        return aFirst;
      },
      [](size_t) {});
  size_t lines = 0;
  for (size_t i = 0; i < stretches.size(); ++i) {
    stretches[i].FirstLine = static_cast<uint32_t>(lines + 1);
    lines += stretches[i].Lines;
  }
  out.Segments.reserve(out.Segments.size() + lines + 1);
  std::optional<EInputError> error;
  InOrderBatches(
      stretches.size(), 1,
      [&](size_t aFirst, size_t) {
        ReadStretch(fileName, fileIndex, stretches[aFirst]);
        return aFirst;
      },
      [&](size_t aRead) {
        TStretch& stretch = stretches[aRead];
        if (error) return;
        out.Segments.Append(std::move(stretch.Segments));
        out.Skipped += stretch.Skipped;
        error = std::move(stretch.Error);
      });
  if (error) throw *error;
}

}  // namespace vettra::host
