#include "host/placeholders.h"

#include <algorithm>
#include <unordered_set>

#include "platform/text.h"

namespace vettra::host {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsIdentStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsIdent(char c) {
  return IsIdentStart(c) || IsDigit(c);
}

size_t SkipDigits(std::string_view s, size_t p) {
  while (p < s.size() && IsDigit(s[p])) ++p;
  return p;
}

// A positional argument's "N$" at p, or p itself.
size_t SkipArgumentNumber(std::string_view s, size_t p) {
  size_t e = SkipDigits(s, p);
  return e > p && e < s.size() && s[e] == '$' ? e + 1 : p;
}

// A printf width or precision at p: digits, or '*' with its optional "N$".
size_t SkipCount(std::string_view s, size_t p) {
  if (p < s.size() && s[p] == '*') return SkipArgumentNumber(s, p + 1);
  return SkipDigits(s, p);
}

// A printf directive (C, Python's %(name)s, gettext's %<PRIu64>) starting at the '%' at p;
// returns its end, or p when there is none.
size_t MatchPrintf(std::string_view s, size_t p) {
  size_t q = p + 1;
  if (q >= s.size()) return p;
  if (s[q] == '%') return q + 1;
  if (s[q] == '<') {  // system-dependent directive of gettext: %<PRId64>
    size_t e = q + 1;
    while (e < s.size() && IsIdent(s[e])) ++e;
    if (e < s.size() && s[e] == '>' && s.substr(q + 1, 3) == "PRI") return e + 1;
    return p;
  }
  if (s[q] == '(') {  // Python mapping key
    size_t e = q + 1;
    while (e < s.size() && s[e] != ')' && s[e] != '(' && s[e] != '<' && s[e] != '>' && s[e] != '\n')
      ++e;
    if (e >= s.size() || s[e] != ')') return p;
    q = e + 1;
  } else {
    q = SkipArgumentNumber(s, q);
  }
  while (q < s.size() && std::string_view("-+ #0'").find(s[q]) != std::string_view::npos) ++q;
  q = SkipCount(s, q);                                       // width
  if (q < s.size() && s[q] == '.') q = SkipCount(s, q + 1);  // precision
  static constexpr std::string_view kLengths[] = {"hh", "ll", "I64", "I32", "h", "l", "L",
                                                  "q",  "j",  "z",   "Z",   "t", "I"};
  for (std::string_view length : kLengths) {
    if (s.substr(q, length.size()) == length) {
      q += length.size();
      break;
    }
  }
  if (q < s.size() &&
      std::string_view("diouxXeEfFgGaAcCsSpnm@").find(s[q]) != std::string_view::npos)
    return q + 1;
  return p;
}

// Qt and KDE numbered arguments: %1 to %99, localised %L1.
size_t MatchNumbered(std::string_view s, size_t p) {
  size_t q = p + 1;
  if (q < s.size() && s[q] == 'L') ++q;
  if (q >= s.size() || s[q] < '1' || s[q] > '9') return p;
  ++q;
  if (q < s.size() && IsDigit(s[q])) ++q;
  return q;
}

// strftime and date(1) conversions: %H, %Y, %-d, %Oy.
size_t MatchStrftime(std::string_view s, size_t p) {
  size_t q = p + 1;
  if (q < s.size() && std::string_view("_-0^#").find(s[q]) != std::string_view::npos) ++q;
  if (q < s.size() && (s[q] == 'E' || s[q] == 'O')) ++q;
  if (q < s.size() && std::string_view("aAbBcCdDeFgGhHIjklmMnNpPrRsStTuUVwWxXyYzZ+").find(s[q]) !=
                          std::string_view::npos)
    return q + 1;
  return p;
}

// Brace formats: {}, {0}, {name}, {0.attr}, {name[key]}, {0!r}, {0:>10}.
size_t MatchBrace(std::string_view s, size_t p) {
  size_t q = p + 1;
  if (q < s.size() && IsDigit(s[q])) {
    q = SkipDigits(s, q);
  } else if (q < s.size() && IsIdentStart(s[q])) {
    while (q < s.size() && IsIdent(s[q])) ++q;
  }
  while (q < s.size() && q > p + 1 && (s[q] == '.' || s[q] == '[')) {
    if (s[q] == '.') {
      size_t e = q + 1;
      if (e >= s.size() || !IsIdentStart(s[e])) return p;
      while (e < s.size() && IsIdent(s[e])) ++e;
      q = e;
    } else {
      size_t e = q + 1;
      while (e < s.size() && s[e] != ']' && s[e] != '{' && s[e] != '}') ++e;
      if (e >= s.size() || s[e] != ']') return p;
      q = e + 1;
    }
  }
  if (q + 1 < s.size() && s[q] == '!' &&
      std::string_view("rsa").find(s[q + 1]) != std::string_view::npos)
    q += 2;
  if (q < s.size() && s[q] == ':') {
    ++q;
    while (q < s.size() && s[q] != '{' && s[q] != '}' && s[q] != '\n') ++q;
  }
  if (q < s.size() && s[q] == '}') return q + 1;
  return p;
}

void Collect(std::string_view text, uint32_t base, std::vector<TSpan>& out) {
  size_t p = 0;
  while (p < text.size()) {
    if (text[p] != '%' && text[p] != '{') {
      ++p;
      continue;
    }
    size_t end = p;
    if (text[p] == '%') {
      end = MatchPrintf(text, p);
      if (end == p) end = MatchNumbered(text, p);
      if (end == p) end = MatchStrftime(text, p);
    } else if (text[p] == '{') {
      if (p + 1 < text.size() && text[p + 1] == '{') {  // an escaped brace, not a placeholder
        p += 2;
        continue;
      }
      end = MatchBrace(text, p);
    }
    if (end > p) {
      out.push_back({base + static_cast<uint32_t>(p), base + static_cast<uint32_t>(end)});
      p = end;
    } else {
      ++p;
    }
  }
}

std::string_view SpanText(const std::string& text, TSpan span) {
  return std::string_view(text).substr(span.Begin, span.End - span.Begin);
}

// What a placeholder converts, whatever argument it names: a translation reorders arguments
// (%2$s for %s) and localises numbers (%L1 for %1).
std::string ConversionOf(std::string_view placeholder) {
  std::string key;
  key.reserve(placeholder.size());
  for (size_t i = 0; i < placeholder.size(); ++i) {
    const char c = placeholder[i];
    key.push_back(c);
    if (c != '%' && c != '*') continue;
    if (placeholder[0] != '%') continue;
    const size_t e = SkipDigits(placeholder, i + 1);
    if (e > i + 1 && e < placeholder.size() && placeholder[e] == '$') {
      i = e;  // the argument number and its '$'
    } else if (c == '%' && i + 2 < placeholder.size() && placeholder[i + 1] == 'L' &&
               IsDigit(placeholder[i + 2])) {
      i += 1;  // Qt's localised form
    }
  }
  return key;
}

// Keeps the spans whose conversion is among those of the placeholders of the other side.
std::vector<TSpan> SharedWith(const std::string& text, const std::vector<TSpan>& spans,
                              const std::string& otherText, const std::vector<TSpan>& other) {
  std::unordered_set<std::string> known;
  for (TSpan span : other) known.insert(ConversionOf(SpanText(otherText, span)));
  std::vector<TSpan> kept;
  for (TSpan span : spans)
    if (known.count(ConversionOf(SpanText(text, span)))) kept.push_back(span);
  return kept;
}

}  // namespace

std::vector<TSpan> FindPlaceholders(std::string_view text) {
  std::vector<TSpan> spans;
  Collect(text, 0, spans);
  return spans;
}

std::vector<TSpan> FindTextPlaceholders(const TInlineText& text) {
  std::vector<TSpan> spans;
  uint32_t p = 0;
  std::string_view all(text.Text);
  for (const TMarkup& markup : text.Markup) {
    if (markup.Begin > p) Collect(all.substr(p, markup.Begin - p), p, spans);
    p = std::max(p, markup.End);
  }
  if (p < all.size()) Collect(all.substr(p), p, spans);
  return spans;
}

TProtection DecideProtection(const TSegment& segment) {
  TProtection protection;
  std::vector<TSpan> source = FindTextPlaceholders(segment.Source);
  // Unflagged, a target placeholder is protected only when the source has it too.
  if (!segment.FormatFlagged && source.empty()) return protection;
  std::vector<TSpan> target = FindTextPlaceholders(segment.Target);
  if (segment.FormatFlagged) {
    protection.Source = std::move(source);
    protection.Target = std::move(target);
  } else if (!source.empty() && !target.empty()) {
    protection.Source = SharedWith(segment.Source.Text, source, segment.Target.Text, target);
    protection.Target = SharedWith(segment.Target.Text, target, segment.Source.Text, source);
  }
  return protection;
}

std::u16string PluginText(const TInlineText& text, const std::vector<TSpan>& protectedSpans) {
  std::u16string out;
  AppendPluginText(text, protectedSpans, out);
  return out;
}

void AppendPluginText(const TInlineText& text, const std::vector<TSpan>& protectedSpans,
                      std::u16string& plugin) {
  if (text.Markup.empty() && protectedSpans.empty()) {
    platform::AppendUtf8AsUtf16(text.Text, plugin);
    return;
  }
  std::string out;
  out.reserve(text.Text.size() + 16);
  std::string_view all(text.Text);
  size_t m = 0;  // next markup
  size_t s = 0;  // next protected span
  uint32_t p = 0;
  while (p < all.size() || m < text.Markup.size()) {
    while (s < protectedSpans.size() && protectedSpans[s].Begin < p) ++s;
    if (m < text.Markup.size() && text.Markup[m].Begin <= p) {
      out += text.Markup[m].TagText;
      p = std::max(p, text.Markup[m].End);
      ++m;
      continue;
    }
    uint32_t next = static_cast<uint32_t>(all.size());
    if (m < text.Markup.size()) next = std::min(next, text.Markup[m].Begin);
    if (s < protectedSpans.size() && protectedSpans[s].Begin == p) {
      std::string_view placeholder = all.substr(p, protectedSpans[s].End - p);
      // A placeholder that would close the section early is left as text.
      if (placeholder.find("</ut>") == std::string_view::npos) {
        out += "<ut>";
        out += placeholder;
        out += "</ut>";
      } else {
        out += placeholder;
      }
      p = protectedSpans[s].End;
      ++s;
      continue;
    }
    if (s < protectedSpans.size()) next = std::min(next, protectedSpans[s].Begin);
    if (next <= p) break;  // markup past the end of the text: nothing left to place
    out.append(all.substr(p, next - p));
    p = next;
  }
  platform::AppendUtf8AsUtf16(out, plugin);
}

}  // namespace vettra::host
