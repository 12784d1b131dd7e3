#pragma once

// One bilingual segment as the host reads it from a file, before anything is passed to the
// plug-in. Texts keep the file's own characters (UTF-8); inline markup is kept in place and
// marked by spans, so that the report can show the file's text while the plug-in is given tags.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vettra::host {

// A run of inline markup inside a text: [Begin, End) in bytes of the UTF-8 text. The plug-in is
// given TagText in its place, text the tokenizer reads as a tag.
struct TMarkup {
  uint32_t Begin = 0;
  uint32_t End = 0;
  std::string TagText;

  bool operator==(const TMarkup&) const = default;
};

struct TInlineText {
  std::string Text;             // UTF-8, markup included as it reads in the file
  std::vector<TMarkup> Markup;  // ascending, not overlapping

  bool operator==(const TInlineText&) const = default;
};

struct TSegment {
  uint32_t FileIndex = 0;      // into the list of input files of the run
  std::string Id;              // unit id (XLIFF, TMX), msgid (PO), line number (tab-separated)
  bool IdIsSource = false;     // the id is the source text itself (a PO msgid), not kept twice
  std::string Part;            // segment id within a unit, plural form; may be empty
  uint32_t Line = 0;           // line of the target in the file; 0 when unknown
  uint32_t TextOffset = 0;     // XML: byte offset of the target's content in the file; 0 unknown
  bool FormatFlagged = false;  // the entry says its texts are format strings
  char16_t AcceleratorMarker = 0;  // the access-key marker the file names (PO header), 0: none
  TInlineText Source;
  TInlineText Target;
};

// The id the report names: Id, or the source text when that is the id.
inline const std::string& SegmentId(const TSegment& segment) {
  return segment.IdIsSource ? segment.Source.Text : segment.Id;
}

// Appends text with no markup.
void AppendText(TInlineText& text, std::string_view plain);
// Appends a run of markup: `fileText` is what the report shows, `tagText` what the plug-in gets.
void AppendMarkup(TInlineText& text, std::string_view fileText, std::string_view tagText);

}  // namespace vettra::host

namespace vettra::host {

// The segments of a run, held compactly: all texts in one arena of large blocks, a small entry
// per segment, markup only for the segments that have any. A segment is handed out as a
// TSegment of its own (a copy), which the few places that need one at a time can afford.
class TSegmentStore {
 public:
  TSegmentStore() = default;
  TSegmentStore(TSegmentStore&&) = default;
  TSegmentStore& operator=(TSegmentStore&&) = default;

  void push_back(const TSegment& segment);
  // A segment of plain texts (no markup, no flags), kept without making a TSegment first.
  void AddPlain(uint32_t fileIndex, uint32_t line, std::string_view id, std::string_view source,
                std::string_view target);
  void reserve(size_t count) { entries_.reserve(count); }
  // Room for this many bytes of text in one block, for a reader that knows how much comes.
  void ReserveText(size_t bytes);
  // Takes over the segments of another store, after its own; their texts are not copied.
  void Append(TSegmentStore&& other);
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  TSegment operator[](size_t index) const;

  // Where a segment stands, without making the segment (the views point into the store).
  struct TLocation {
    uint32_t FileIndex = 0;
    uint32_t Line = 0;
    std::string_view Id;  // as SegmentId gives it
    std::string_view Part;
  };
  TLocation LocationOf(size_t index) const;
  // The length of the target text in bytes, without making the segment.
  size_t TargetSize(size_t index) const { return entries_[index].Target.Size; }
  char16_t AcceleratorMarkerOf(size_t index) const { return entries_[index].AcceleratorMarker; }

 private:
  struct TStored {
    const char* Data = nullptr;
    uint32_t Size = 0;
  };
  struct TEntry {
    TStored Id, Part, Source, Target;
    uint32_t FileIndex = 0;
    uint32_t Line = 0;
    uint32_t TextOffset = 0;
    uint32_t Markup = 0;  // 1 + index into markup_, 0 for none
    bool IdIsSource = false;
    bool FormatFlagged = false;
    char16_t AcceleratorMarker = 0;
  };
  TStored Keep(std::string_view text);

  std::vector<std::unique_ptr<char[]>> blocks_;
  size_t blockUsed_ = 0;
  size_t blockSize_ = 0;
  std::vector<TEntry> entries_;
  std::vector<std::pair<std::vector<TMarkup>, std::vector<TMarkup>>> markup_;
};

}  // namespace vettra::host
