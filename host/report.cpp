#include "host/report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/parallel.h"
#include "host/display_text.h"
#include "platform/text.h"

namespace vettra::host {

namespace {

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
  if (Utf8Characters(utf8) <= columns) return utf8;
  return utf8.substr(0, PrefixBytes(utf8, columns - 1)) + "\u2026";
}

std::string Pad(const std::string& utf8, size_t columns) {
  size_t n = Utf8Characters(utf8);
  return n >= columns ? utf8 : utf8 + std::string(columns - n, ' ');
}

struct TRow {
  const TQAResult* Result;
  size_t Segment;  // kUnknownSegment when the plug-in gave a SegId that is not ours
  TMark Mark;
  TWordPlace Place;            // where the word stands in its file
  std::string Context;         // the marked target for the table, or the excerpt of JSON and CSV
  uint32_t ContextOffset = 0;  // the word's offset in the excerpt (UTF-16 code units)
  std::u16string Written;      // the occurrence as the target has it; empty when not found
};

// The word as the target writes it (Таймерр), else the plug-in's key (таймерр).
std::u16string_view WrittenWord(const TRow& row) {
  return row.Written.empty() ? std::u16string_view(row.Result->Word) : row.Written;
}

// What the rows carry of their target besides the mark: the table's marked target of a width,
// or the excerpt of JSON and CSV.
struct TContextKind {
  size_t TableWidth = 0;
  bool Excerpt = false;
};

// A target up to this long (UTF-16 code units) is its own excerpt; a longer one is cut to this
// much on each side of the word, so that a result's size never grows with its segment's.
constexpr size_t kWholeContext = 300;
constexpr size_t kContextReach = 120;

// The file of a row's segment, without making the segment (a copy of its texts).
std::string FileOfRow(const TReportData& data, const TRow& row) {
  const uint32_t file = data.Segments->LocationOf(row.Segment).FileIndex;
  return file < data.Files.size() ? data.Files[file] : std::string();
}

std::string MarkedContext(const std::u16string& text, TMark mark, size_t width);

// The excerpt of the target around the word (all of a short target) and the word's offset in it.
std::pair<std::string, uint32_t> Excerpt(const std::u16string& text, TMark mark) {
  if (text.size() <= kWholeContext)
    return {WellFormedUtf8(platform::Utf16ToUtf8(text)), mark.Found ? mark.Begin : 0};
  const size_t begin = mark.Found ? mark.Begin : 0;
  const size_t end = mark.Found ? mark.Begin + mark.Length : 0;
  size_t from = begin > kContextReach ? begin - kContextReach : 0;
  size_t to = std::min(text.size(), end + kContextReach);
  // Never half a surrogate pair at either end.
  if (from > 0 && from < text.size() && text[from] >= 0xDC00 && text[from] <= 0xDFFF) --from;
  if (to < text.size() && text[to] >= 0xDC00 && text[to] <= 0xDFFF) ++to;
  const std::u16string_view cut = std::u16string_view(text).substr(from, to - from);
  return {WellFormedUtf8(platform::Utf16ToUtf8(cut)), static_cast<uint32_t>(begin - from)};
}

// The table's marks around the word: brackets that program texts and translations do not use,
// so "[[x]]" or "[x]" in a text is never taken for them.
constexpr char kMarkOpen[] = "\u27E6";   // ⟦
constexpr char kMarkClose[] = "\u27E7";  // ⟧

// The lines and columns of a segment's marked words, in the order of `marks`; the entry's line
// for a word not found. The words are placed in text order in one walk over the segment, so
// that many words of one long segment cost its length once, not once each.
std::vector<TWordPlace> PlacesOf(const TReportData& data, const TSegment& segment,
                                 const std::u16string& text, const std::vector<TMark>& marks) {
  std::vector<TWordPlace> places(marks.size(), TWordPlace{segment.Line, 0});
  if (!data.Places) return places;
  std::vector<size_t> found;
  for (size_t i = 0; i < marks.size(); ++i)
    if (marks[i].Found) found.push_back(i);
  std::stable_sort(found.begin(), found.end(),
                   [&](size_t a, size_t b) { return marks[a].Begin < marks[b].Begin; });
  std::vector<uint32_t> offsets;
  offsets.reserve(found.size());
  size_t units = 0;
  uint32_t bytes = 0;  // the UTF-8 length of text[0, units)
  for (const size_t i : found) {
    const size_t begin = std::min<size_t>(marks[i].Begin, text.size());
    bytes += static_cast<uint32_t>(
        platform::Utf8Length(std::u16string_view(text).substr(units, begin - units)));
    units = begin;
    offsets.push_back(bytes);
  }
  const std::vector<TWordPlace> inOrder = data.Places->FindAll(segment, offsets);
  for (size_t k = 0; k < found.size(); ++k) places[found[k]] = inOrder[k];
  return places;
}

// A large report's rows are marked in shares of at least this many per thread.
constexpr size_t kRowsPerThread = 256;

// Marks, places and contexts of the rows bySegment[begin, end): a range that
// starts at a segment's first row and ends after a segment's last.
void MarkRows(const TReportData& data, std::vector<TRow>& rows,
              const std::vector<size_t>& bySegment, size_t begin, size_t end,
              TContextKind context) {
  std::vector<std::u16string_view> words;
  for (size_t first = begin; first < end;) {
    const size_t segment = rows[bySegment[first]].Segment;
    size_t last = first;
    words.clear();
    for (; last < end && rows[bySegment[last]].Segment == segment; ++last)
      words.push_back(rows[bySegment[last]].Result->Word);
    // Made once for all of the segment's rows: the store hands out a copy each time.
    const TSegment made = (*data.Segments)[segment];
    const TWordFinder finder(made);
    const std::vector<TMark> marks = finder.Mark(words);
    const std::vector<TWordPlace> places = PlacesOf(data, made, finder.Text(), marks);
    for (size_t i = first; i < last; ++i) {
      TRow& row = rows[bySegment[i]];
      row.Mark = marks[i - first];
      row.Place = places[i - first];
      if (row.Mark.Found) row.Written = finder.Text().substr(row.Mark.Begin, row.Mark.Length);
      if (context.TableWidth > 0)
        row.Context = MarkedContext(finder.Text(), row.Mark, context.TableWidth);
      if (context.Excerpt)
        std::tie(row.Context, row.ContextOffset) = Excerpt(finder.Text(), row.Mark);
    }
    first = last;
  }
}

// The rows in result order. Marks are found segment by segment, so that each target is read once
// however many results it has; segments do not depend on each other, so a large report shares
// them out among threads.
std::vector<TRow> Rows(const TReportData& data, TContextKind context = {}) {
  std::vector<TRow> rows;
  rows.reserve(data.Results.size());
  std::vector<size_t> bySegment;
  for (const TQAResult& result : data.Results) {
    TRow row{&result, kUnknownSegment, {}, {}, {}, 0, {}};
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
        Start([&, t] { MarkRows(data, rows, bySegment, bounds[t], bounds[t + 1], context); }));
  }
  MarkRows(data, rows, bySegment, bounds[0], bounds[1], context);
  for (std::future<void>& other : others) other.get();
  if (!data.SortByWord) {
    // File order: segments are stored in file and entry order; results of unknown segments last.
    std::stable_sort(rows.begin(), rows.end(), [](const TRow& a, const TRow& b) {
      if (a.Segment != b.Segment) return a.Segment < b.Segment;
      return a.Mark.Found && b.Mark.Found && a.Mark.Begin < b.Mark.Begin;
    });
  }
  return rows;
}

std::string FileOf(const TReportData& data, const TSegment& segment) {
  return segment.FileIndex < data.Files.size() ? data.Files[segment.FileIndex] : std::string();
}

}  // namespace

std::string SuppressionSummary(const TReportData& data) {
  std::string text;
  if (data.Suppressed > 0) text = std::to_string(data.Suppressed) + " suppressed in the files";
  if (data.Baseline) {
    const uint32_t left = data.Baseline->LeftOut;
    text += (text.empty() ? "" : "; ") + std::to_string(left) +
            (left == 1 ? " baseline finding" : " baseline findings") + " left out, " +
            std::to_string(data.Baseline->Gone) + " gone";
  }
  return text;
}

namespace {

std::string Summary(const TReportData& data) {
  std::set<std::u16string> words;
  for (const TQAResult& r : data.Results) words.insert(r.Word);
  std::set<uint32_t> files;
  size_t segments = data.Segments->size();
  std::string text;
  const uint32_t unreviewed = data.Unreviewed.value_or(0);
  const std::string leftUnreviewed =
      std::to_string(unreviewed) + (unreviewed == 1 ? " unknown word was left unreviewed"
                                                    : " unknown words were left unreviewed");
  if (data.Results.empty() && unreviewed > 0) {
    // Not a clean file: the review reported only what was moved, and nothing was.
    text = "No misspellings confirmed; " + leftUnreviewed;
  } else if (data.Results.empty()) {
    text = "No misspellings";
  } else {
    text = std::to_string(data.Results.size()) +
           (data.Results.size() == 1 ? " misspelling" : " misspellings") + " (" +
           std::to_string(words.size()) + (words.size() == 1 ? " word)" : " words)");
  }
  text += " in " + std::to_string(segments) + (segments == 1 ? " segment" : " segments") + " of " +
          std::to_string(data.Files.size()) + (data.Files.size() == 1 ? " file" : " files");
  const uint32_t withoutTarget = data.Skipped - data.SkippedFuzzy;
  if (withoutTarget > 0 || data.SkippedFuzzy > 0) {
    text += "; ";
    if (withoutTarget > 0) text += std::to_string(withoutTarget) + " without a target text";
    if (withoutTarget > 0 && data.SkippedFuzzy > 0) text += " and ";
    if (data.SkippedFuzzy > 0) text += std::to_string(data.SkippedFuzzy) + " fuzzy";
    text += " not checked";
  }
  if (data.NotTranslated > 0)
    text += "; " + std::to_string(data.NotTranslated) +
            (data.NotTranslated == 1 ? " unit" : " units") + " marked not to translate";
  if (!data.Results.empty() && unreviewed > 0) text += "; " + leftUnreviewed;
  if (const std::string left = SuppressionSummary(data); !left.empty()) text += "; " + left;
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
  size_t wordColumns = Utf8Characters(shown) + 2;
  if (Utf8Characters(head) + wordColumns + Utf8Characters(tail) > width) {
    // Too long for a row: keep as much on each side of the word as fits.
    size_t room = width > wordColumns + 16 ? (width - wordColumns) / 2 : 8;
    size_t headRoom = std::max(room, width > wordColumns + Utf8Characters(tail)
                                         ? width - wordColumns - Utf8Characters(tail)
                                         : 0);
    if (const size_t columns = Utf8Characters(head); columns > headRoom) {
      head = "\u2026" + head.substr(PrefixBytes(head, columns - (headRoom - 1)));
    }
    size_t tailRoom = std::max(room, width > wordColumns + Utf8Characters(head)
                                         ? width - wordColumns - Utf8Characters(head)
                                         : 0);
    if (Utf8Characters(tail) > tailRoom) tail = Cut(tail, tailRoom);
  }
  return head + kMarkOpen + shown + kMarkClose + tail;
}

// The advice for a row's word; null when there is none.
const TWordAdvice* AdviceOf(const TReportData& data, const TRow& row) {
  if (!data.Advice) return nullptr;
  auto found = data.Advice->find(row.Result->Word);
  return found == data.Advice->end() ? nullptr : &found->second;
}

std::string SuggestionText(const TWordAdvice* advice) {
  std::string text;
  if (!advice) return text;
  for (const std::u16string& suggestion : advice->Suggestions)
    text += (text.empty() ? "" : ", ") + Utf8(suggestion);
  return text;
}

// The suggestions and the mixed-script note of a row, as the table shows them.
std::string AdviceCell(const TReportData& data, const TRow& row) {
  const TWordAdvice* advice = AdviceOf(data, row);
  if (!advice) return {};
  std::string cell = TerminalText(SuggestionText(advice));
  // The note first: a long list of suggestions must not cut it off.
  const std::string note = MixedScriptNote(*advice);
  if (!note.empty()) cell = cell.empty() ? note : note + "; " + cell;
  return Cut(cell, 48);
}

// The first cell of a row.
std::string WordCell(const TRow& row) {
  return TerminalText(WrittenWord(row));
}

// The location and id cells.
std::array<std::string, 2> PlaceCells(const TReportData& data, size_t segment, TWordPlace place) {
  if (segment == kUnknownSegment) return {"(unknown segment)", ""};
  const TSegmentStore::TLocation where = data.Segments->LocationOf(segment);
  std::array<std::string, 2> c;
  c[0] = TerminalText(where.FileIndex < data.Files.size() ? data.Files[where.FileIndex]
                                                          : std::string()) +
         (place.Line > 0 ? ":" + std::to_string(place.Line) : std::string()) +
         (place.Line > 0 && place.Column > 0 ? ":" + std::to_string(place.Column) : std::string());
  // The cell shows 30 columns at most; a PO entry's id is its whole source text.
  std::string id(where.Id.substr(0, PrefixBytes(where.Id, 46)));
  if (!where.Part.empty()) id += " [" + std::string(where.Part) + "]";
  id = id.substr(0, PrefixBytes(id, 46));
  c[1] = Cut(TerminalText(id), 30);
  return c;
}

// The word in colour on a terminal: bold red, then back to normal. The marks stay, so that the
// word stands out without colour too.
constexpr char kColourOn[] = "\033[1;31m";
constexpr char kColourOff[] = "\033[0m";

// A marked target cut to `width` columns for a terminal: the text on either side of the word
// gives way, each side keeping about half of what the word leaves.
std::string FitContext(const std::string& context, size_t width) {
  const size_t columns = Utf8Characters(context);
  if (columns <= width) return context;
  const size_t open = context.find(kMarkOpen);
  const size_t close = open == std::string::npos ? open : context.find(kMarkClose, open);
  if (close == std::string::npos) return Cut(context, width);
  const size_t wordEnd = close + sizeof kMarkClose - 1;
  std::string head = context.substr(0, open);
  const std::string word = context.substr(open, wordEnd - open);
  const std::string tail = context.substr(wordEnd);
  const size_t wordColumns = Utf8Characters(word);
  if (wordColumns >= width) return Cut(word, width);
  const size_t room = width - wordColumns;
  const size_t headColumns = Utf8Characters(head);
  const size_t tailColumns = Utf8Characters(tail);
  const size_t headKeep =
      std::min(headColumns, std::max(room / 2, room > tailColumns ? room - tailColumns : 0));
  const size_t tailKeep = std::min(tailColumns, room - headKeep);
  constexpr std::string_view kEllipsis = "\u2026";
  if (headKeep < headColumns) {
    head = headKeep == 0 ? std::string()
                         : std::string(kEllipsis) +
                               head.substr(PrefixBytes(head, headColumns - headKeep + 1));
  }
  return head + word + (tailKeep == 0 ? std::string() : Cut(tail, tailKeep));
}

std::string ColouredContext(const std::string& context) {
  const size_t open = context.find(kMarkOpen);
  const size_t close = open == std::string::npos ? open : context.find(kMarkClose, open);
  if (close == std::string::npos) return context;  // the word's end was cut off
  const size_t from = open + sizeof kMarkOpen - 1;
  return context.substr(0, from) + kColourOn + context.substr(from, close - from) + kColourOff +
         context.substr(close);
}

// The cells are made twice, once for the column widths and once to be written, so that a large
// report is never held whole; a segment's place cells are measured once however many rows it has.
// On a terminal the suggestions and the target share what the other columns leave of its width.
void Table(const TReportData& data, const TReportSink& sink) {
  const bool fit = data.Width > 0;
  std::vector<TRow> rows = Rows(data, {fit ? 0 : size_t{70}});
  if (!rows.empty()) {
    const bool advised = data.Advice != nullptr;
    const std::array<std::string, 4> header = {"Word", "Location", "Id",
                                               data.Suggested ? "Suggestions" : "Notes"};
    size_t widths[4] = {};
    for (int i = 0; i < 4; ++i) widths[i] = Utf8Characters(header[i]);
    for (const TRow& row : rows) {
      widths[0] = std::max(widths[0], Utf8Characters(WordCell(row)));
      if (advised) widths[3] = std::max(widths[3], Utf8Characters(AdviceCell(data, row)));
      std::array<std::string, 2> c = PlaceCells(data, row.Segment, row.Place);
      for (int i = 0; i < 2; ++i) widths[i + 1] = std::max(widths[i + 1], Utf8Characters(c[i]));
    }
    size_t targetWidth = 70;
    bool showId = true;
    if (fit) {
      // The id gives way first, then the suggestions, so that the target keeps some room; the
      // word and its place are never cut. An id with no room to speak of is left out.
      constexpr size_t kTargetLeast = 24;
      const size_t adviceLeast = advised ? Utf8Characters(header[3]) + 2 : 0;
      const size_t placed = widths[0] + widths[1] + 4;
      const size_t spare = data.Width > placed + adviceLeast + kTargetLeast
                               ? data.Width - placed - adviceLeast - kTargetLeast
                               : 0;
      if (spare < 10) {
        showId = false;
      } else {
        widths[2] = std::min(widths[2], spare - 2);
      }
      const size_t fixed = placed + (showId ? widths[2] + 2 : 0);
      size_t room = data.Width > fixed ? data.Width - fixed : 0;
      if (advised) {
        widths[3] = std::min(widths[3], std::max(Utf8Characters(header[3]), room / 3));
        room = room > widths[3] + 2 ? room - widths[3] - 2 : 0;
      }
      targetWidth = std::max<size_t>(room, 12);
      rows = Rows(data, {targetWidth});
    }
    auto line = [&](const std::array<std::string, 4>& c, std::string_view target, bool colour) {
      std::string text;
      for (int i = 0; i < 4; ++i) {
        if ((i == 3 && !advised) || (i == 2 && !showId)) continue;
        text += Pad(fit && i >= 2 ? Cut(c[i], widths[i]) : c[i], widths[i] + 2);
      }
      const std::string shown =
          fit ? FitContext(std::string(target), targetWidth) : std::string(target);
      text += colour ? ColouredContext(shown) : shown;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      if (colour) text = kColourOn + c[0] + kColourOff + text.substr(c[0].size());
      return text + "\n";
    };
    sink(line(header, "Target", false));
    // Rows are made into text in batches side by side and written in order.
    InOrderBatches(
        rows.size(), 512,
        [&](size_t begin, size_t end) {
          std::string text;
          for (size_t i = begin; i < end; ++i) {
            std::array<std::string, 2> place = PlaceCells(data, rows[i].Segment, rows[i].Place);
            text += line({WordCell(rows[i]), std::move(place[0]), std::move(place[1]),
                          advised ? AdviceCell(data, rows[i]) : std::string()},
                         rows[i].Context, data.Colour);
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

// The report's JSON layout; 2 since results carry an excerpt and refer to the segments array.
constexpr int kJsonFormat = 2;

// The segments that results refer to, numbered in the order they are first referred to.
class TReferredSegments {
 public:
  uint32_t Refer(size_t segment) {
    const auto [at, added] = numbers_.emplace(segment, static_cast<uint32_t>(order_.size()));
    if (added) order_.push_back(segment);
    return at->second;
  }
  const std::vector<size_t>& InOrder() const { return order_; }

 private:
  std::unordered_map<size_t, uint32_t> numbers_;
  std::vector<size_t> order_;
};

// One result a line, written as it is made; each segment's whole source and target stand once,
// in the segments array after the results.
void Json(const TReportData& data, const TReportSink& sink) {
  std::vector<std::string> files;
  for (const std::string& file : data.Files) files.push_back(WellFormedUtf8(file));
  sink("{\n  \"format\": " + std::to_string(kJsonFormat) + ",\n  \"files\": " + JsonText(files) +
       ",\n  \"segments_checked\": " + std::to_string(data.Segments->size()) +
       ",\n  \"skipped\": " + std::to_string(data.Skipped) +
       ",\n  \"not_translated\": " + std::to_string(data.NotTranslated) +
       ",\n  \"misspellings\": " + std::to_string(data.Results.size()) +
       (data.Suppressed > 0 ? ",\n  \"suppressed\": " + std::to_string(data.Suppressed) : "") +
       (data.Baseline ? ",\n  \"baseline_left_out\": " + std::to_string(data.Baseline->LeftOut) +
                            ",\n  \"baseline_gone\": " + std::to_string(data.Baseline->Gone)
                      : "") +
       ",\n  \"results\": [");
  TReferredSegments referred;
  bool first = true;
  for (const TRow& row : Rows(data, {0, true})) {
    nlohmann::ordered_json r;
    r["word"] = Utf8(WrittenWord(row));
    r["key"] = Utf8(row.Result->Word);
    if (row.Segment != kUnknownSegment) {
      const TSegmentStore::TLocation where = data.Segments->LocationOf(row.Segment);
      // Mended as the offsets count them.
      r["file"] = WellFormedUtf8(FileOfRow(data, row));
      r["line"] = row.Place.Line;
      if (row.Place.Column > 0)
        r["column"] = row.Place.Column;
      else
        r["column"] = nullptr;
      r["id"] = WellFormedUtf8(std::string(where.Id));
      r["part"] = WellFormedUtf8(std::string(where.Part));
      r["segment"] = referred.Refer(row.Segment);
      r["context"] = row.Context;
      if (row.Mark.Found) {
        r["offset"] = row.Mark.Begin;
        r["length"] = row.Mark.Length;
        r["context_offset"] = row.ContextOffset;
      } else {
        r["offset"] = nullptr;
        r["length"] = nullptr;
        r["context_offset"] = nullptr;
      }
    } else {
      r["file"] = nullptr;
    }
    if (const TWordAdvice* advice = AdviceOf(data, row)) {
      if (data.Suggested) {
        r["suggestions"] = nlohmann::ordered_json::array();
        for (const std::u16string& suggestion : advice->Suggestions)
          r["suggestions"].push_back(Utf8(suggestion));
      }
      if (!advice->LatinLetters.empty()) {
        r["note"] = MixedScriptNote(*advice);
        r["latin_letters"] = advice->LatinPositions;
      }
    }
    sink((first ? "\n    " : ",\n    ") + JsonText(r));
    first = false;
  }
  sink(first ? "],\n  \"segments\": [" : "\n  ],\n  \"segments\": [");
  first = true;
  for (const size_t index : referred.InOrder()) {
    const TSegment segment = (*data.Segments)[index];
    nlohmann::ordered_json s;
    s["file"] = WellFormedUtf8(FileOf(data, segment));
    s["line"] = segment.Line;
    s["id"] = WellFormedUtf8(SegmentId(segment));
    s["part"] = WellFormedUtf8(segment.Part);
    s["source"] = WellFormedUtf8(segment.Source.Text);
    s["target"] = WellFormedUtf8(segment.Target.Text);
    sink((first ? "\n    " : ",\n    ") + JsonText(s));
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

// One line a result; the target stands as its excerpt around the word (all of a short one),
// whose own offset of the word comes last.
void Csv(const TReportData& data, const TReportSink& sink) {
  sink("word,file,line,column,id,part,offset,length,context,suggestions,note,context_offset\r\n");
  for (const TRow& row : Rows(data, {0, true})) {
    std::string fields[12];
    fields[0] = Utf8(WrittenWord(row));
    if (row.Segment != kUnknownSegment) {
      const TSegmentStore::TLocation where = data.Segments->LocationOf(row.Segment);
      fields[1] = FileOfRow(data, row);
      fields[2] = row.Place.Line > 0 ? std::to_string(row.Place.Line) : "";
      fields[3] = row.Place.Column > 0 ? std::to_string(row.Place.Column) : "";
      fields[4] = where.Id;
      fields[5] = where.Part;
      if (row.Mark.Found) {
        fields[6] = std::to_string(row.Mark.Begin);
        fields[7] = std::to_string(row.Mark.Length);
        fields[11] = std::to_string(row.ContextOffset);
      }
      fields[8] = row.Context;
    }
    if (const TWordAdvice* advice = AdviceOf(data, row)) {
      for (const std::u16string& suggestion : advice->Suggestions)
        fields[9] += (fields[9].empty() ? "" : "; ") + Utf8(suggestion);
      fields[10] = MixedScriptNote(*advice);
    }
    std::string line;
    for (int i = 0; i < 12; ++i) line += (i ? "," : "") + CsvField(WellFormedUtf8(fields[i]));
    sink(line + "\r\n");
  }
}

// The suggestions and the note of a row as one phrase: "suggestions: a, b; Latin letters: a (9)".
std::string AdvicePhrase(const TReportData& data, const TRow& row) {
  const TWordAdvice* advice = AdviceOf(data, row);
  if (!advice) return {};
  std::string phrase;
  if (data.Suggested)
    phrase =
        advice->Suggestions.empty() ? "no suggestions" : "suggestions: " + SuggestionText(advice);
  const std::string note = MixedScriptNote(*advice);
  if (!note.empty()) phrase += (phrase.empty() ? "" : "; ") + note;
  return phrase;
}

// FILE:LINE:COLUMN: misspelling WORD (suggestions: ...), one line a result.
void Gnu(const TReportData& data, const TReportSink& sink) {
  for (const TRow& row : Rows(data)) {
    std::string line;
    if (row.Segment != kUnknownSegment) {
      line = TerminalText(FileOfRow(data, row));
      if (row.Place.Line > 0) line += ":" + std::to_string(row.Place.Line);
      if (row.Place.Line > 0 && row.Place.Column > 0)
        line += ":" + std::to_string(row.Place.Column);
    } else {
      line = "vettra-qa";
    }
    line += ": misspelling " + TerminalText(WrittenWord(row));
    const std::string phrase = AdvicePhrase(data, row);
    if (!phrase.empty()) line += " (" + TerminalText(phrase) + ")";
    sink(line + "\n");
  }
}

// A file name as a URI reference: absolute names as file: URIs, relative ones as they stand;
// characters outside the unreserved set and '/' percent-encoded.
std::string FileUri(const std::string& name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = !name.empty() && name[0] == '/' ? "file://" : "";
  for (unsigned char c : name) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += static_cast<char>(c);
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 15];
    }
  }
  return uri;
}

// SARIF 2.1.0: one run of vettra-qa with one rule; each result one misspelling with its place.
void Sarif(const TReportData& data, const TReportSink& sink) {
  nlohmann::ordered_json rule = {
      {"id", "VQA1001"},
      {"name", "Misspelling"},
      {"shortDescription", {{"text", "A word the Bulgarian dictionary does not know."}}},
      {"fullDescription",
       {{"text",
         "A word of a target text that the bg_BG dictionary, the special words and the "
         "active addendums do not know, outside the excluded kinds of words."}}},
      {"helpUri", "https://hunspell.github.io/"},
      {"defaultConfiguration", {{"level", "warning"}}}};
  nlohmann::ordered_json driver = {{"name", "vettra-qa"},
                                   {"version", "2.0.0.2"},
                                   {"informationUri", "https://hunspell.github.io/"},
                                   {"rules", nlohmann::ordered_json::array({rule})}};
  nlohmann::ordered_json artifacts = nlohmann::ordered_json::array();
  for (const std::string& file : data.Files)
    artifacts.push_back({{"location", {{"uri", FileUri(file)}}}});
  sink(
      "{\n  \"$schema\": \"https://json.schemastore.org/sarif-2.1.0.json\",\n  \"version\": "
      "\"2.1.0\",\n  \"runs\": [{\n    \"tool\": {\"driver\": " +
      JsonText(driver) + "},\n    \"artifacts\": " + JsonText(artifacts) +
      ",\n    \"columnKind\": \"unicodeCodePoints\",\n    \"results\": [");
  bool first = true;
  for (const TRow& row : Rows(data)) {
    nlohmann::ordered_json r;
    r["ruleId"] = "VQA1001";
    r["ruleIndex"] = 0;
    r["level"] = "warning";
    const std::string word = Utf8(WrittenWord(row));
    const std::string phrase = AdvicePhrase(data, row);
    r["message"] = {{"text", "Misspelling: " + word + (phrase.empty() ? "" : " (" + phrase + ")")}};
    if (row.Segment != kUnknownSegment) {
      nlohmann::ordered_json physical = {
          {"artifactLocation", {{"uri", FileUri(FileOfRow(data, row))}}}};
      if (row.Place.Line > 0) {
        physical["region"] = {{"startLine", row.Place.Line}};
        if (row.Place.Column > 0) {
          physical["region"]["startColumn"] = row.Place.Column;
          physical["region"]["endColumn"] =
              row.Place.Column + static_cast<uint32_t>(Utf8Characters(word));
        }
      }
      r["locations"] = nlohmann::ordered_json::array({{{"physicalLocation", physical}}});
    }
    if (const TWordAdvice* advice = AdviceOf(data, row); advice && data.Suggested) {
      nlohmann::ordered_json suggestions = nlohmann::ordered_json::array();
      for (const std::u16string& suggestion : advice->Suggestions)
        suggestions.push_back(Utf8(suggestion));
      r["properties"] = {{"suggestions", suggestions}};
    }
    sink((first ? "\n      " : ",\n      ") + JsonText(r));
    first = false;
  }
  sink(first ? "]\n  }]\n}\n" : "\n    ]\n  }]\n}\n");
}

// Every report form: its name, the help's remark and its writer, in TReportFormat's order.
struct TReportFormatRow {
  TReportFormat Format;
  std::string_view Name;
  std::string_view Remark;
  void (*Write)(const TReportData& data, const TReportSink& sink);
};
constexpr std::array kReportFormats{
    TReportFormatRow{TReportFormat::Table, "table", "the default", Table},
    TReportFormatRow{TReportFormat::Json, "json", "", Json},
    TReportFormatRow{TReportFormat::Csv, "csv", "", Csv},
    TReportFormatRow{TReportFormat::Gnu, "gnu", "FILE:LINE:COLUMN: lines", Gnu},
    TReportFormatRow{TReportFormat::Sarif, "sarif", "SARIF 2.1.0", Sarif},
};
static_assert(kReportFormats.size() == static_cast<std::size_t>(TReportFormat::Sarif) + 1,
              "one row of kReportFormats per report form");
constexpr bool ReportFormatsInOrder() {
  for (std::size_t i = 0; i < kReportFormats.size(); ++i) {
    if (static_cast<std::size_t>(kReportFormats[i].Format) != i) return false;
  }
  return true;
}
static_assert(ReportFormatsInOrder(), "row i of kReportFormats is report form i");

}  // namespace

std::vector<std::string> ReportFormatNames() {
  std::vector<std::string> names;
  for (const TReportFormatRow& row : kReportFormats) names.emplace_back(row.Name);
  return names;
}

std::string ReportFormatHelp() {
  std::string help;
  for (std::size_t i = 0; i < kReportFormats.size(); ++i) {
    if (i > 0) help += i + 1 == kReportFormats.size() ? " or " : ", ";
    help += kReportFormats[i].Name;
    if (!kReportFormats[i].Remark.empty())
      help += " (" + std::string(kReportFormats[i].Remark) + ")";
  }
  return help;
}

std::optional<TReportFormat> ReportFormatFromName(std::string_view name) {
  for (const TReportFormatRow& row : kReportFormats) {
    if (row.Name == name) return row.Format;
  }
  return std::nullopt;
}

void WriteReport(TReportFormat format, const TReportData& data, const TReportSink& sink) {
  kReportFormats[static_cast<std::size_t>(format)].Write(data, sink);
}

std::string FormatReport(TReportFormat format, const TReportData& data) {
  std::string text;
  WriteReport(format, data, [&](std::string_view piece) { text += piece; });
  return text;
}

}  // namespace vettra::host
