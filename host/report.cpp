#include "host/report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <set>
#include <utility>

#include "common/parallel.h"
#include "host/display_text.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

std::string Utf8(std::u16string_view text) {
  return platform::Utf16ToUtf8(text);
}

size_t Columns(std::string_view utf8) {
  size_t n = 0;
  for (char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// The length in bytes of the first `columns` characters.
size_t PrefixBytes(std::string_view utf8, size_t columns) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) continue;
    if (n == columns) return i;
    ++n;
  }
  return utf8.size();
}

std::string Cut(const std::string& utf8, size_t columns) {
  if (Columns(utf8) <= columns) return utf8;
  return utf8.substr(0, PrefixBytes(utf8, columns - 1)) + "\u2026";
}

std::string Pad(const std::string& utf8, size_t columns) {
  size_t n = Columns(utf8);
  return n >= columns ? utf8 : utf8 + std::string(columns - n, ' ');
}

struct TRow {
  const TQAResult* Result;
  size_t Segment;  // kUnknownSegment when the plug-in gave a SegId that is not ours
  TMark Mark;
  std::string Context;  // the marked target for the table
};

// The row's segment, made from the store; empty for an unknown SegId.
std::optional<TSegment> SegmentOf(const TReportData& data, const TRow& row) {
  if (row.Segment == kUnknownSegment) return std::nullopt;
  return (*data.Segments)[row.Segment];
}

std::string MarkedContext(const std::u16string& text, TMark mark, size_t width);

// A large report's rows are marked in shares of at least this many per thread.
constexpr size_t kRowsPerThread = 4096;

// Marks, and with a width the table's contexts, of the rows bySegment[begin, end): a range that
// starts at a segment's first row and ends after a segment's last.
void MarkRows(const TReportData& data, std::vector<TRow>& rows,
              const std::vector<size_t>& bySegment, size_t begin, size_t end, size_t contextWidth) {
  std::vector<std::u16string_view> words;
  for (size_t first = begin; first < end;) {
    const size_t segment = rows[bySegment[first]].Segment;
    size_t last = first;
    words.clear();
    for (; last < end && rows[bySegment[last]].Segment == segment; ++last)
      words.push_back(rows[bySegment[last]].Result->Word);
    const TWordFinder finder((*data.Segments)[segment]);
    const std::vector<TMark> marks = finder.Mark(words);
    for (size_t i = first; i < last; ++i) {
      TRow& row = rows[bySegment[i]];
      row.Mark = marks[i - first];
      if (contextWidth > 0) row.Context = MarkedContext(finder.Text(), row.Mark, contextWidth);
    }
    first = last;
  }
}

// The rows in result order. Marks are found segment by segment, so that each target is read once
// however many results it has; segments do not depend on each other, so a large report shares
// them out among threads.
std::vector<TRow> Rows(const TReportData& data, size_t contextWidth = 0) {
  std::vector<TRow> rows;
  rows.reserve(data.Results.size());
  std::vector<size_t> bySegment;
  for (const TQAResult& result : data.Results) {
    TRow row{&result, kUnknownSegment, {}, {}};
    if (result.Segment != kUnknownSegment && result.Segment < data.Segments->size()) {
      row.Segment = result.Segment;
      bySegment.push_back(rows.size());
    }
    rows.push_back(row);
  }
  std::stable_sort(bySegment.begin(), bySegment.end(),
                   [&](size_t a, size_t b) { return rows[a].Segment < rows[b].Segment; });

  const size_t threads = ThreadsFor(bySegment.size(), kRowsPerThread);
  std::vector<size_t> bounds = {0};
  for (size_t t = 1; t < threads; ++t) {
    size_t b = std::max(bounds.back(), bySegment.size() * t / threads);
    while (b > 0 && b < bySegment.size() &&
           rows[bySegment[b]].Segment == rows[bySegment[b - 1]].Segment)
      ++b;
    bounds.push_back(b);
  }
  bounds.push_back(bySegment.size());
  std::vector<std::future<void>> others;
  for (size_t t = 1; t + 1 < bounds.size(); ++t) {
    others.push_back(
        Start([&, t] { MarkRows(data, rows, bySegment, bounds[t], bounds[t + 1], contextWidth); }));
  }
  MarkRows(data, rows, bySegment, bounds[0], bounds[1], contextWidth);
  for (std::future<void>& other : others) other.get();
  return rows;
}

std::string FileOf(const TReportData& data, const TSegment& segment) {
  return segment.FileIndex < data.Files.size() ? data.Files[segment.FileIndex] : std::string();
}

std::string Summary(const TReportData& data) {
  std::set<std::u16string> words;
  for (const TQAResult& r : data.Results) words.insert(r.Word);
  std::set<uint32_t> files;
  size_t segments = data.Segments->size();
  std::string text;
  if (data.Results.empty()) {
    text = "No misspellings";
  } else {
    text = std::to_string(data.Results.size()) +
           (data.Results.size() == 1 ? " misspelling" : " misspellings") + " (" +
           std::to_string(words.size()) + (words.size() == 1 ? " word)" : " words)");
  }
  text += " in " + std::to_string(segments) + (segments == 1 ? " segment" : " segments") + " of " +
          std::to_string(data.Files.size()) + (data.Files.size() == 1 ? " file" : " files");
  if (data.Skipped > 0)
    text += "; " + std::to_string(data.Skipped) + " without a target text not checked";
  return text + ".\n";
}

// The target around the marked word, at most about `width` columns.
std::string MarkedContext(const std::u16string& text, TMark mark, size_t width) {
  // No row shows more than `width` columns of either side, so a long target is only read that
  // far around the word (with a little room for characters that take no column).
  const size_t reach = width + 16;
  std::u16string_view view(text);
  if (!mark.Found) return Cut(TerminalText(view.substr(0, reach)), width);
  std::u16string_view before = view.substr(0, mark.Begin);
  if (before.size() > reach) before = before.substr(before.size() - reach);
  std::u16string_view word = view.substr(mark.Begin, mark.Length);
  std::u16string_view after = view.substr(mark.Begin + mark.Length).substr(0, reach);
  std::string head = TerminalText(before);
  std::string tail = TerminalText(after);
  std::string shown = TerminalText(word);
  size_t wordColumns = Columns(shown) + 4;
  if (Columns(head) + wordColumns + Columns(tail) > width) {
    // Too long for a row: keep as much on each side of the word as fits.
    size_t room = width > wordColumns + 16 ? (width - wordColumns) / 2 : 8;
    size_t headRoom = std::max(
        room, width > wordColumns + Columns(tail) ? width - wordColumns - Columns(tail) : 0);
    if (const size_t columns = Columns(head); columns > headRoom) {
      head = "\u2026" + head.substr(PrefixBytes(head, columns - (headRoom - 1)));
    }
    size_t tailRoom = std::max(
        room, width > wordColumns + Columns(head) ? width - wordColumns - Columns(head) : 0);
    if (Columns(tail) > tailRoom) tail = Cut(tail, tailRoom);
  }
  return head + "[[" + shown + "]]" + tail;
}

// The first cell of a row.
std::string WordCell(const TRow& row) {
  return TerminalText(row.Result->Word);
}

// The location and id cells, the same for every row of a segment.
std::array<std::string, 2> PlaceCells(const TReportData& data, size_t segment) {
  if (segment == kUnknownSegment) return {"(unknown segment)", ""};
  const TSegmentStore::TLocation where = data.Segments->LocationOf(segment);
  std::array<std::string, 2> c;
  c[0] = TerminalText(where.FileIndex < data.Files.size() ? data.Files[where.FileIndex]
                                                          : std::string()) +
         (where.Line > 0 ? ":" + std::to_string(where.Line) : std::string());
  // The cell shows 30 columns at most; a PO entry's id is its whole source text.
  std::string id(where.Id.substr(0, PrefixBytes(where.Id, 46)));
  if (!where.Part.empty()) id += " [" + std::string(where.Part) + "]";
  id = id.substr(0, PrefixBytes(id, 46));
  c[1] = Cut(TerminalText(id), 30);
  return c;
}

// The cells are made twice, once for the column widths and once to be written, so that a large
// report is never held whole; a segment's place cells are measured once however many rows it has.
void Table(const TReportData& data, const TReportSink& sink) {
  std::vector<TRow> rows = Rows(data, 70);
  if (!rows.empty()) {
    const std::array<std::string, 3> header = {"Word", "Location", "Id"};
    size_t widths[3] = {};
    for (int i = 0; i < 3; ++i) widths[i] = Columns(header[i]);
    std::vector<uint8_t> measured(data.Segments->size() + 1);  // the last: no segment
    for (const TRow& row : rows) {
      widths[0] = std::max(widths[0], Columns(WordCell(row)));
      uint8_t& done = measured[std::min(row.Segment, measured.size() - 1)];
      if (done) continue;
      done = 1;
      std::array<std::string, 2> c = PlaceCells(data, row.Segment);
      for (int i = 0; i < 2; ++i) widths[i + 1] = std::max(widths[i + 1], Columns(c[i]));
    }
    auto line = [&](const std::array<std::string, 3>& c, std::string_view target) {
      std::string text;
      for (int i = 0; i < 3; ++i) text += Pad(c[i], widths[i] + 2);
      text += target;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      return text + "\n";
    };
    sink(line(header, "Target"));
    // Rows are made into text in batches side by side and written in order.
    InOrderBatches(
        rows.size(), 512,
        [&](size_t begin, size_t end) {
          std::string text;
          for (size_t i = begin; i < end; ++i) {
            std::array<std::string, 2> place = PlaceCells(data, rows[i].Segment);
            text += line({WordCell(rows[i]), std::move(place[0]), std::move(place[1])},
                         rows[i].Context);
          }
          return text;
        },
        [&](const std::string& text) { sink(text); });
    sink("\n");
  }
  sink(Summary(data));
}

std::string JsonText(const nlohmann::ordered_json& value) {
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// One result a line, written as it is made.
void Json(const TReportData& data, const TReportSink& sink) {
  std::vector<std::string> files;
  for (const std::string& file : data.Files) files.push_back(WellFormedUtf8(file));
  sink("{\n  \"files\": " + JsonText(files) + ",\n  \"segments\": " +
       std::to_string(data.Segments->size()) + ",\n  \"skipped\": " + std::to_string(data.Skipped) +
       ",\n  \"misspellings\": " + std::to_string(data.Results.size()) + ",\n  \"results\": [");
  bool first = true;
  for (const TRow& row : Rows(data)) {
    nlohmann::ordered_json r;
    r["word"] = Utf8(row.Result->Word);
    if (std::optional<TSegment> segment = SegmentOf(data, row)) {
      // Mended as the offsets count them.
      r["file"] = WellFormedUtf8(FileOf(data, *segment));
      r["line"] = segment->Line;
      r["id"] = WellFormedUtf8(SegmentId(*segment));
      r["part"] = WellFormedUtf8(segment->Part);
      r["target"] = WellFormedUtf8(segment->Target.Text);
      r["source"] = WellFormedUtf8(segment->Source.Text);
      if (row.Mark.Found) {
        r["offset"] = row.Mark.Begin;
        r["length"] = row.Mark.Length;
      } else {
        r["offset"] = nullptr;
        r["length"] = nullptr;
      }
    } else {
      r["file"] = nullptr;
    }
    sink((first ? "\n    " : ",\n    ") + JsonText(r));
    first = false;
  }
  sink(first ? "]\n}\n" : "\n  ]\n}\n");
}

std::string CsvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string out = "\"";
  for (char c : value) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Csv(const TReportData& data, const TReportSink& sink) {
  sink("word,file,line,id,part,offset,length,target\r\n");
  for (const TRow& row : Rows(data)) {
    std::string fields[8];
    fields[0] = Utf8(row.Result->Word);
    if (std::optional<TSegment> segment = SegmentOf(data, row)) {
      fields[1] = FileOf(data, *segment);
      fields[2] = segment->Line > 0 ? std::to_string(segment->Line) : "";
      fields[3] = SegmentId(*segment);
      fields[4] = segment->Part;
      if (row.Mark.Found) {
        fields[5] = std::to_string(row.Mark.Begin);
        fields[6] = std::to_string(row.Mark.Length);
      }
      fields[7] = segment->Target.Text;
    }
    std::string line;
    for (int i = 0; i < 8; ++i) line += (i ? "," : "") + CsvField(WellFormedUtf8(fields[i]));
    sink(line + "\r\n");
  }
}

}  // namespace

void WriteReport(TReportFormat format, const TReportData& data, const TReportSink& sink) {
  switch (format) {
    case TReportFormat::Json:
      return Json(data, sink);
    case TReportFormat::Csv:
      return Csv(data, sink);
    case TReportFormat::Table:
      return Table(data, sink);
  }
}

std::string FormatReport(TReportFormat format, const TReportData& data) {
  std::string text;
  WriteReport(format, data, [&](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace vettra::host
