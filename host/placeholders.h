#pragma once

// Format placeholders (%s, %1$d, %-10.3lf, %(name)s, {0}, {name}, %1) and how they are protected
// from the checker: each is passed inside "<ut>"..."</ut>", which the tokenizer reads as one tag.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/segment.h"

namespace vettra::host {

struct TSpan {
  uint32_t Begin = 0;
  uint32_t End = 0;
  bool operator==(const TSpan&) const = default;
};

// The placeholders of a plain text (no markup), in text order, as byte spans.
std::vector<TSpan> FindPlaceholders(std::string_view text);

// The placeholders of an inline text outside its markup.
std::vector<TSpan> FindTextPlaceholders(const TInlineText& text);

// Which placeholders of a segment are protected: all of them when the entry is flagged as a
// format, otherwise those whose exact text occurs as a placeholder on the other side too (files
// compiled and decompiled, or converted to XLIFF, lose their flags but keep both texts).
struct TProtection {
  std::vector<TSpan> Source;
  std::vector<TSpan> Target;
};
TProtection DecideProtection(const TSegment& segment);

// The text the plug-in is given: markup replaced by its tag text, protected spans wrapped in
// "<ut>"..."</ut>", everything else as in the file.
std::u16string PluginText(const TInlineText& text, const std::vector<TSpan>& protectedSpans);
// The same text added to the end of `out`.
void AppendPluginText(const TInlineText& text, const std::vector<TSpan>& protectedSpans,
                      std::u16string& out);

}  // namespace vettra::host
