/*
 * Builds texts with inline markup and keeps a run's segments in compact form. Keep copies a text
 * into the last block of an arena and returns pointer and size, which the entries hold. A block is
 * never resized or moved in memory, so those pointers stay good while the list of blocks grows or
 * passes to another store. Markup lies in a side table that an entry reaches by index. Reading
 * goes two ways: operator[] builds a full copy, LocationOf hands out views into the arena.
 */
#include "host/segment.h"

#include <algorithm>
#include <stdexcept>

namespace vettra::host {

void AppendText(TInlineText& text, std::string_view plain) {
  text.Text.append(plain);
}

void AppendMarkup(TInlineText& text, std::string_view fileText, std::string_view tagText) {
  TMarkup markup;
  // The span is taken from the text's length before and after the append, so spans come out
  // ascending and without overlap. With "Click " already there, "<b>" gets [6, 9).
  markup.Begin = static_cast<uint32_t>(text.Text.size());
  text.Text.append(fileText);
  markup.End = static_cast<uint32_t>(text.Text.size());
  markup.TagText = tagText;
  text.Markup.push_back(std::move(markup));
}

namespace {
constexpr size_t kBlockSize = size_t{1} << 20;
}

void TSegmentStore::ReserveText(size_t bytes) {
  // Only the last block is ever filled. When its rest is too small a new block takes over, and
  // that rest stays unused.
  if (!blocks_.empty() && blockSize_ - blockUsed_ >= bytes) return;
  blockSize_ = bytes;
  blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
  blockUsed_ = 0;
}

void TSegmentStore::Append(TSegmentStore&& other) {
  const auto markupBase = static_cast<uint32_t>(markup_.size());
  const size_t first = entries_.size();
  // The copied entries still point into the other's blocks, which move over below.
  entries_.insert(entries_.end(), other.entries_.begin(), other.entries_.end());
  if (markupBase > 0 && !other.markup_.empty()) {
    // Markup numbers count from 1 within their own store: with 3 pairs here, the other's 1 becomes
    // 4. The 0 for none must stay 0.
    for (size_t i = first; i < entries_.size(); ++i)
      if (entries_[i].Markup > 0) entries_[i].Markup += markupBase;
  }
  for (auto& markup : other.markup_) markup_.push_back(std::move(markup));
  if (!other.blocks_.empty()) {
    // The other's last block, partly used, is where further texts go.
    for (auto& block : other.blocks_) blocks_.push_back(std::move(block));
    blockSize_ = other.blockSize_;
    blockUsed_ = other.blockUsed_;
  }
  // A move leaves the other's block size and fill as they were, so a fresh store is assigned;
  // otherwise its next text could go to a block it no longer has.
  other = TSegmentStore();
}

TSegmentStore::TStored TSegmentStore::Keep(std::string_view text) {
  TStored stored;
  // An empty text takes no room; its null Data is read back as an empty text.
  if (text.empty()) return stored;
  if (text.size() > UINT32_MAX) throw std::length_error("segment text too long");
  // A text longer than a block gets a block of its own.
  if (blocks_.empty() || blockSize_ - blockUsed_ < text.size())
    ReserveText(std::max(kBlockSize, text.size()));
  char* data = blocks_.back().get() + blockUsed_;
  std::copy(text.begin(), text.end(), data);
  blockUsed_ += text.size();
  stored.Data = data;
  stored.Size = static_cast<uint32_t>(text.size());
  return stored;
}

void TSegmentStore::push_back(const TSegment& segment) {
  TEntry entry;
  entry.Id = Keep(segment.Id);
  entry.Part = Keep(segment.Part);
  entry.Source = Keep(segment.Source.Text);
  entry.Target = Keep(segment.Target.Text);
  entry.FileIndex = segment.FileIndex;
  entry.Line = segment.Line;
  entry.TextOffset = segment.TextOffset;
  entry.IdIsSource = segment.IdIsSource;
  entry.FormatFlagged = segment.FormatFlagged;
  entry.AcceleratorMarker = segment.AcceleratorMarker;
  if (!segment.Source.Markup.empty() || !segment.Target.Markup.empty()) {
    markup_.emplace_back(segment.Source.Markup, segment.Target.Markup);
    // Set after the pair is added, so the first pair gives 1 and 0 stays free for none.
    entry.Markup = static_cast<uint32_t>(markup_.size());
  }
  entries_.push_back(entry);
}

void TSegmentStore::AddPlain(uint32_t fileIndex, uint32_t line, std::string_view id,
                             std::string_view source, std::string_view target) {
  TEntry entry;
  entry.Id = Keep(id);
  entry.Source = Keep(source);
  entry.Target = Keep(target);
  entry.FileIndex = fileIndex;
  entry.Line = line;
  entries_.push_back(entry);
}

TSegmentStore::TLocation TSegmentStore::LocationOf(size_t index) const {
  const TEntry& entry = entries_[index];
  auto view = [](TStored s) {
    return s.Data ? std::string_view(s.Data, s.Size) : std::string_view();
  };
  return {entry.FileIndex, entry.Line, view(entry.IdIsSource ? entry.Source : entry.Id),
          view(entry.Part)};
}

TSegment TSegmentStore::operator[](size_t index) const {
  const TEntry& entry = entries_[index];
  auto text = [](TStored s) { return s.Data ? std::string(s.Data, s.Size) : std::string(); };
  TSegment segment;
  segment.FileIndex = entry.FileIndex;
  segment.Id = text(entry.Id);
  segment.IdIsSource = entry.IdIsSource;
  segment.Part = text(entry.Part);
  segment.Line = entry.Line;
  segment.TextOffset = entry.TextOffset;
  segment.FormatFlagged = entry.FormatFlagged;
  segment.AcceleratorMarker = entry.AcceleratorMarker;
  segment.Source.Text = text(entry.Source);
  segment.Target.Text = text(entry.Target);
  if (entry.Markup > 0) {
    segment.Source.Markup = markup_[entry.Markup - 1].first;
    segment.Target.Markup = markup_[entry.Markup - 1].second;
  }
  return segment;
}

}  // namespace vettra::host
