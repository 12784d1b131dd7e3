/*
 * Fills in a token's flags from the text it points at, cuts that text out, and renders class and
 * flags as diagnostic strings. A token holds only a position and a length, so the text methods go
 * through one clipping helper and need the segment the span was taken from. SetFlags reads the
 * class to choose how to classify the characters, and may turn a word into an entity class. The
 * string methods read only the stored fields, so they show whatever was set last.
 */
#include "engine/nxl_word.h"

#include <algorithm>

#include "engine/entity.h"

namespace vettra {

namespace {

// The span clipped to the text, so that a stale or foreign token never reads outside it.
std::u16string_view SpanOf(std::u16string_view aSegment, int32_t aPos, int32_t aLen) {
  // substr throws when the start lies past the end, so such a start is ruled out first; the length
  // needs no check, as substr shortens it: position 3, length 10 in a text of 5 gives 2 units.
  if (aPos < 0 || aLen <= 0 || static_cast<size_t>(aPos) >= aSegment.size()) return {};
  return aSegment.substr(static_cast<size_t>(aPos), static_cast<size_t>(aLen));
}

}  // namespace

// Classes without a case here end with flags 0, so a code the caller stores itself, as for
// wcOther, must be set after this call.
void TNxLWord::SetFlags(std::u16string_view aSegment) {
  FFlags = 0;
  const std::u16string_view span = SpanOf(aSegment, FPos, FLen);
  const char16_t* s = span.data();
  const char16_t* e = s + span.size();
  switch (FClass) {
    case wcWhiteSpace:
      for (char16_t c : span) {
        switch (c) {
          case u' ':
            FFlags |= wsSpace;
            break;
          case u'\t':
            FFlags |= wsTab;
            break;
          case u'\n':
          case u'\r':
            FFlags |= wsNewLine;
            break;
          default:
            FFlags |= wsOther;
            break;
        }
      }
      break;
    case wcWord: {
      ComputeCharFlags(s, e, FFlags, FWordList);
      // The match writes to locals, so an entity that ends before the span does leaves the word
      // its class and character flags.
      TWordClass cls = wcWord;
      uint16_t flags = FFlags;
      if (entity::MatchEntityWithFlags(s, e, FFlags, cls, flags,
                                       FWordList ? FWordList->MailReach(e) : nullptr) == e) {
        FClass = cls;
        FFlags = flags;
      }
      break;
    }
    case wcSymbol: {
      TWordClass cls = wcSymbol;
      uint16_t code = 0;
      // With an empty span s equals e, and a result of s would pass for a full match.
      if (!span.empty() && entity::MatchSymbol(s, e, cls, code) == e) FFlags = code;
      break;
    }
    default:
      break;
  }
}

std::u16string_view TNxLWord::TextView(std::u16string_view aSegment) const {
  return SpanOf(aSegment, FPos, FLen);
}

std::u16string TNxLWord::GetText(std::u16string_view aSegment) const {
  return std::u16string(TextView(aSegment));
}

std::u16string TNxLWord::GetText(std::u16string_view aSegment, int32_t aPos, int32_t aLen) const {
  const std::u16string_view span = TextView(aSegment);
  // A position below 1 counts as 1. For "Hello", aPos 2 and aLen 3 give start 1 and "ell".
  const int64_t start = std::max<int64_t>(aPos, 1) - 1;
  if (aLen <= 0 || start >= static_cast<int64_t>(span.size())) return {};
  return std::u16string(span.substr(static_cast<size_t>(start), static_cast<size_t>(aLen)));
}

std::u16string TNxLWord::ClassAsString() const {
  static constexpr std::u16string_view kNames[] = {
      u"Unknown", u"WhiteSpace", u"Word", u"Tag", u"Number", u"Symbol", u"Punctuation", u"Other"};
  const unsigned index = FClass;
  return std::u16string(index < std::size(kNames) ? kNames[index] : kNames[0]);
}

std::u16string TNxLWord::FlagsAsString() const {
  static constexpr std::u16string_view kWhiteSpace[] = {u"Space", u"Tab", u"NewLine", u"Other"};
  // Bit n of FFlags picks entry n, so the order must follow the cf constants.
  static constexpr std::u16string_view kChar[] = {
      u"Capitalized", u"Upper",  u"Lower", u"Digit",        u"XDigit",           u"Punctuation",
      u"Separator",   u"Symbol", u"Hexa",  u"Abbreviation", u"UpperApostrophed", u"Other"};
  static constexpr std::u16string_view kSigns[] = {
      u"",  u"=", u"\u2260", u"<",      u"\u2264", u">", u"\u2265", u"\u2248", u"\u2261",
      u"/", u"-", u"\u2310", u"\u00B1", u"\u221E", u"x", u"+",      u"\u2026"};
  static constexpr std::u16string_view kEntities[] = {
      u"", u"IPv4", u"URI", u"Version", u"FileName", u"Extension", u"XMLEntity"};
  // Indexed from ocCountry: 105 - 101 = 4 gives "Name".
  static constexpr std::u16string_view kSpecialWords[] = {
      u"Country", u"Region", u"City", u"Acronym", u"Name", u"Organisation", u"Product"};

  // Labels end with a blank, signs do not; the blanks between become "+".
  std::u16string result;
  // Flags 0x0005 have bits 0 and 2 set, which for a word ends up as "Capitalized+Lower".
  auto addBits = [&](const std::u16string_view* labels, size_t count) {
    for (size_t bit = 0; bit < count; ++bit) {
      if (FFlags & (1u << bit)) {
        result += labels[bit];
        result += u' ';
      }
    }
  };
  auto addLabel = [&result](std::u16string_view label) {
    result += label;
    result += u' ';
  };

  switch (FClass) {
    case wcWhiteSpace:
      addBits(kWhiteSpace, std::size(kWhiteSpace));
      break;
    case wcWord:
    case wcNumber:
      addBits(kChar, std::size(kChar));
      break;
    case wcSymbol:
      if (FFlags < std::size(kSigns)) result += kSigns[FFlags];
      break;
    case wcOther:
      if (FFlags >= ocIPv4 && FFlags <= ocXMLEntity)
        addLabel(kEntities[FFlags]);
      else if (FFlags >= ocCountry && FFlags <= ocProduct)
        addLabel(kSpecialWords[FFlags - ocCountry]);
      break;
    default:
      break;
  }
  if (FExtraFlags & efParagraphEnd) addLabel(u"ParagraphEnd");

  const size_t first = result.find_first_not_of(u' ');
  // Reached with no label at all, as for a tag without extra flags or a wcOther token with ocNone.
  if (first == std::u16string::npos) return u"Unknown";
  // Trimmed before the replacement, or the blank after the last label would become a trailing "+".
  result = result.substr(first, result.find_last_not_of(u' ') - first + 1);
  std::replace(result.begin(), result.end(), u' ', u'+');
  return result;
}

}  // namespace vettra
