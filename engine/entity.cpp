/*
 * Recognises numbers, addresses, versions, file masks, XML entities and symbols at the start of a
 * text span and answers where the match ends. MatchEntity computes the character flags and passes
 * them to MatchEntityWithFlags, which uses them to choose the groups of matchers and takes the
 * first acceptable result in a fixed order. A matcher returns aStart to refuse and may stop before
 * aEnd, so the caller still has to judge the character that follows. The Read helpers move the
 * position they are given, which is why matchers try optional parts on a copy or keep the last
 * good end.
 */
#include "engine/entity.h"

#include <bitset>

#include "engine/char_flags.h"

namespace vettra {

namespace entity {

namespace {

// Advances p over ASCII digits; answers how many.
int ReadDigits(Pos& p, Pos e) {
  Pos start = p;
  while (p < e && IsAsciiDigit(*p)) ++p;
  return static_cast<int>(p - start);
}

int ReadHexDigits(Pos& p, Pos e) {
  Pos start = p;
  while (p < e && IsHexDigit(*p)) ++p;
  return static_cast<int>(p - start);
}

int ReadLettersOrDigits(Pos& p, Pos e) {
  Pos start = p;
  while (p < e && IsLetterOrDigitChar(*p)) ++p;
  return static_cast<int>(p - start);
}

// Reads digits as a number, saturating above aLimit; answers false when there are none.
bool ReadBoundedNumber(Pos& p, Pos e, unsigned aLimit, unsigned& aValue) {
  Pos start = p;
  unsigned value = 0;
  for (; p < e && IsAsciiDigit(*p); ++p) {
    // Growth stops once the limit is passed: with 255 the value cannot exceed 2559, so a long run
    // of digits does not overflow.
    if (value <= aLimit) value = value * 10 + static_cast<unsigned>(*p - u'0');
  }
  aValue = value;
  return p > start;
}

bool StartsWith(Pos s, Pos e, std::u16string_view text) {
  return static_cast<size_t>(e - s) >= text.size() && std::u16string_view(s, text.size()) == text;
}

// URI character sets (ASCII only).
enum class UriSet { Host, HostColon, Path, Query };

bool IsSubDelimOrUnreserved(char16_t c) {
  if (IsAsciiLetter(c) || IsAsciiDigit(c)) return true;
  switch (c) {
    case u'-':
    case u'.':
    case u'_':
    case u'~':
    case u'!':
    case u'$':
    case u'&':
    case u'\'':
    case u'(':
    case u')':
    case u'*':
    case u'+':
    case u',':
    case u';':
    case u'=':
      return true;
    default:
      return false;
  }
}

bool InUriSet(char16_t c, UriSet set) {
  if (IsSubDelimOrUnreserved(c)) return true;
  // Host leaves out the colon because a port may follow it, and Path leaves out the slash because
  // MatchURI checks the slashes itself. "#" is in no set, so it ends a query.
  switch (set) {
    case UriSet::Host:
      return false;
    case UriSet::HostColon:
      return c == u':';
    case UriSet::Path:
      return c == u':' || c == u'@';
    case UriSet::Query:
      return c == u':' || c == u'@' || c == u'/' || c == u'?';
  }
  return false;
}

// Advances p over characters of the set and percent triplets; answers whether it moved.
bool ReadUriChars(Pos& p, Pos e, UriSet set) {
  Pos start = p;
  while (p < e) {
    // A "%" without two hex digits after it ends the run, as it belongs to no set.
    if (*p == u'%' && e - p >= 3 && IsHexDigit(p[1]) && IsHexDigit(p[2]))
      p += 3;
    else if (InUriSet(*p, set))
      ++p;
    else
      break;
  }
  return p > start;
}

}  // namespace

Pos MatchIPv4(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  Pos p = aStart;
  int octets = 0;
  for (;;) {
    unsigned value;
    if (!ReadBoundedNumber(p, aEnd, 255, value) || value > 255) return aStart;
    ++octets;
    if (p < aEnd && *p == u'.') {
      if (octets == 4) return aStart;
      ++p;
    } else {
      break;
    }
  }
  if (octets != 4) return aStart;
  C = TNxLWord::wcOther;
  G = TNxLWord::ocIPv4;
  Pos r = p;
  if (p < aEnd && *p == u'/') {
    Pos q = p + 1;
    unsigned prefix;
    if (ReadBoundedNumber(q, aEnd, 32, prefix) && prefix <= 32) r = q;
  }
  return r;
}

// Every group after the first must have exactly three digits. With comma groups "1,234,567.89"
// matches whole, while "12,5" is refused because its group has one digit.
Pos MatchGroupedNumber(Pos aStart, Pos aEnd, char16_t aDecimal, char16_t aGroup, TWordClass& C,
                       uint16_t& /*G*/) {
  Pos p = aStart;
  if (ReadDigits(p, aEnd) > 0) {
    while (p < aEnd && *p == aGroup) {
      ++p;
      if (ReadDigits(p, aEnd) != 3) return aStart;
    }
  }
  if (p < aEnd && *p == aDecimal) {
    ++p;
    ReadDigits(p, aEnd);
  }
  C = TNxLWord::wcNumber;
  // From here r holds the end of the plain number, and a broken exponent, as in "5e+", falls back
  // to it.
  Pos r = p;
  if (r > aStart && p < aEnd && (*p == u'E' || *p == u'e')) {
    ++p;
    if (p < aEnd && (*p == u'+' || *p == u'-')) ++p;
    Pos x = p;
    if (ReadDigits(p, aEnd) > 0) {
      while (p < aEnd && *p == aGroup) {
        ++p;
        if (ReadDigits(p, aEnd) != 3) return r;
      }
    }
    if (p < aEnd && *p == aDecimal) {
      ++p;
      ReadDigits(p, aEnd);
    }
    if (p > x) r = p;
  }
  return r;
}

Pos MatchSimpleNumber(Pos aStart, Pos aEnd, char16_t aDecimal, TWordClass& C, uint16_t& /*G*/) {
  if (aEnd - aStart >= 2 && aStart[0] == u'0' && (aStart[1] == u'x' || aStart[1] == u'X')) {
    Pos p = aStart + 2;
    if (ReadHexDigits(p, aEnd) == 0) return aStart;
    C = TNxLWord::wcNumber;
    return p;
  }
  Pos p = aStart;
  Pos r = aStart;
  if (ReadDigits(p, aEnd) > 0) {
    C = TNxLWord::wcNumber;
    r = p;
  }
  // r moves only after digits, so for "5." the result ends before the dot although p has passed
  // it.
  if (p < aEnd && *p == aDecimal) {
    ++p;
    if (ReadDigits(p, aEnd) > 0) {
      C = TNxLWord::wcNumber;
      r = p;
    }
  }
  if (p > aStart && p < aEnd && (*p == u'E' || *p == u'e')) {
    ++p;
    if (p < aEnd && (*p == u'+' || *p == u'-')) ++p;
    Pos x = p;
    ReadDigits(p, aEnd);
    if (p < aEnd && *p == aDecimal) {
      ++p;
      ReadDigits(p, aEnd);
    }
    if (p > x) r = p;
  }
  return r;
}

Pos MatchVersion(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  Pos p = aStart;
  if (ReadDigits(p, aEnd) == 0) return aStart;
  if (p >= aEnd || *p != u'.') return aStart;
  ++p;
  if (ReadDigits(p, aEnd) == 0) return aStart;
  C = TNxLWord::wcOther;
  G = TNxLWord::ocVersion;
  Pos r = p;
  while (p < aEnd && *p == u'.') {
    ++p;
    // A trailing dot belongs to the sentence, not to the version: keep the first two parts.
    if (ReadDigits(p, aEnd) == 0) return r;
  }
  r = p;
  // Digits in brackets join only when the bracket is closed: "1.2.3(45)" is taken whole,
  // "1.2.3(45" ends before the bracket.
  if (p < aEnd && *p == u'(') {
    Pos q = p + 1;
    if (ReadDigits(q, aEnd) > 0 && q < aEnd && *q == u')') r = q + 1;
  }
  return r;
}

// Without aRequireScheme the text starts at the user part or host, which is how MatchEmail and
// MatchWebHost call it. C and G are set only after the last possible refusal, so a failed try
// leaves them as they were.
Pos MatchURI(Pos aStart, Pos aEnd, bool aRequireScheme, TWordClass& C, uint16_t& G) {
  Pos p = aStart;
  if (aRequireScheme) {
    if (p >= aEnd || !IsAsciiLetter(*p)) return aStart;
    ++p;
    while (p < aEnd &&
           (IsAsciiLetter(*p) || IsAsciiDigit(*p) || *p == u'+' || *p == u'-' || *p == u'.'))
      ++p;
    if (p >= aEnd || *p != u':') return aStart;
    ++p;
  }

  bool authority = false;
  bool readAuthority = !aRequireScheme;
  if (aRequireScheme && aEnd - p >= 2 && p[0] == u'/' && p[1] == u'/') {
    p += 2;
    readAuthority = true;
  }
  if (readAuthority) {
    if (p >= aEnd || *p != u'[') {
      // The user part is read on trial. In "user:pw@host" the run stops at "@" and is kept; in
      // "host:80/" it stops at the slash, so p goes back and host and port are read separately.
      Pos back = p;
      ReadUriChars(p, aEnd, UriSet::HostColon);
      if (p < aEnd && *p == u'@')
        ++p;
      else
        p = back;
    }
    if (p < aEnd && *p == u'[') {
      ++p;
      while (p < aEnd && (IsHexDigit(*p) || *p == u':')) ++p;
      if (p >= aEnd || *p != u']') return aStart;
      ++p;
    } else if (!ReadUriChars(p, aEnd, UriSet::Host)) {
      return aStart;
    }
    if (p < aEnd && *p == u':') {
      ++p;
      // A colon after the host needs digits; without them the whole address is refused.
      if (ReadDigits(p, aEnd) == 0) return aStart;
    }
    authority = true;
  }

  bool path = false;
  if (p < aEnd) {
    if (authority) {
      // Anything but a path after the host ends the address there, so that "<user@host>" and
      // "<http://host/a/>" keep their address; whether the character after it may end an entity
      // is the caller's acceptance test.
      if (*p == u'/') {
        if (aEnd - p >= 2 && p[1] == u'/') return aStart;
        while (p < aEnd && *p == u'/') {
          ++p;
          // An empty segment fails only before another '/'.
          if (!ReadUriChars(p, aEnd, UriSet::Path) && p < aEnd && *p == u'/') return aStart;
        }
        path = true;
      }
    } else {
      Pos start = p;
      do {
        if (p < aEnd && *p == u'/') ++p;
        ReadUriChars(p, aEnd, UriSet::Path);
      } while (p < aEnd && *p == u'/');
      path = p > start;
    }
  }
  if (!authority && !path) return aStart;

  C = TNxLWord::wcOther;
  G = TNxLWord::ocURI;
  if (p < aEnd && *p == u'?') {
    ++p;
    ReadUriChars(p, aEnd, UriSet::Query);
  }
  if (p < aEnd && *p == u'#') {
    ++p;
    ReadUriChars(p, aEnd, UriSet::Query);
  }
  return p;
}

Pos MatchEmail(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  return MatchEmail(aStart, aEnd, nullptr, C, G);
}

// Only decides whether the text qualifies as an address; MatchURI then reads it, user part
// included. aReach stands in when the span holds no "@" or runs out before the deciding unit, but
// even then MatchURI reads no further than end.
Pos MatchEmail(Pos aStart, Pos aEnd, const TNxLMailReach* aReach, TWordClass& C, uint16_t& G) {
  Pos at = aStart;
  while (at < aEnd && *at != u'@') ++at;
  if (at == aStart) return aStart;
  // A comma ends the address: a domain holds none, and lists are written a@b.com,c@d.org.
  Pos end = aEnd;
  // The first "@" or "." after the "@".
  Pos q;
  if (at < aEnd) {
    end = at + 1;
    while (end < aEnd && *end != u',') ++end;
    q = at + 1;
    while (q < end && *q != u'@' && *q != u'.') ++q;
    if (q == aEnd)
      q = aReach ? aReach->StopAt : nullptr;
    else if (q == end)
      q = nullptr;
  } else {
    if (!aReach || !aReach->NextAt) return aStart;
    at = aReach->NextAt;
    q = aReach->Decides;
  }
  if (!q || q == at + 1 || *q != u'.') return aStart;
  return MatchURI(aStart, end, false, C, G);
}

Pos MatchWebHost(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  static constexpr std::u16string_view kPrefixes[] = {u"www.", u"ftp.", u"smtp.", u"mail.",
                                                      u"webmail."};
  for (std::u16string_view prefix : kPrefixes) {
    if (StartsWith(aStart, aEnd, prefix)) return MatchURI(aStart, aEnd, false, C, G);
  }
  return aStart;
}

Pos MatchFileMask(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  if (aEnd - aStart < 3 || aStart[0] != u'*' || aStart[1] != u'.') return aStart;
  Pos p = aStart + 2;
  if (ReadLettersOrDigits(p, aEnd) == 0) return aStart;
  C = TNxLWord::wcOther;
  G = TNxLWord::ocFileName;
  return p;
}

Pos MatchXMLEntity(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  if (aStart >= aEnd || *aStart != u'&') return aStart;
  Pos p = aStart + 1;
  int n;
  if (p < aEnd && *p == u'#') {
    ++p;
    // Only a small x starts the hex form: "&#xA0;" matches, while "&#XA0;" finds no digits and is
    // refused.
    if (p < aEnd && *p == u'x') {
      ++p;
      n = ReadHexDigits(p, aEnd);
    } else {
      n = ReadDigits(p, aEnd);
    }
  } else {
    n = ReadLettersOrDigits(p, aEnd);
  }
  if (n == 0 || p >= aEnd || *p != u';') return aStart;
  C = TNxLWord::wcOther;
  G = TNxLWord::ocXMLEntity;
  return p + 1;
}

Pos MatchExtension(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  if (aEnd - aStart < 2 || aStart[0] != u'.') return aStart;
  Pos p = aStart + 1;
  if (ReadLettersOrDigits(p, aEnd) == 0) return aStart;
  C = TNxLWord::wcOther;
  G = TNxLWord::ocExtension;
  return p;
}

Pos MatchSymbol(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G) {
  // Most texts asked about start no symbol at all; their first unit tells so at once.
  static const std::bitset<0x10000> kFirstUnits = [] {
    std::bitset<0x10000> units;
    for (const TMapping& entry : kSymbols) units.set(entry.Text[0]);
    return units;
  }();
  if (aStart >= aEnd || !kFirstUnits.test(*aStart)) return aStart;
  // The first entry that fits wins, so an entry that begins with another entry's text must stand
  // before it in kSymbols to be found.
  for (const TMapping& entry : kSymbols) {
    if (StartsWith(aStart, aEnd, entry.Text)) {
      C = TNxLWord::wcSymbol;
      G = entry.Value;
      return aStart + entry.Text.size();
    }
  }
  return aStart;
}

}  // namespace entity

// Returns the end of the entity, or aStart when there is none; aFlags then holds F and aClass is
// unchanged. C and G collect the matchers' results and reach the caller only through accept.
const char16_t* entity::MatchEntityWithFlags(const char16_t* aStart, const char16_t* aEnd,
                                             uint16_t F, TNxLWord::TWordClass& aClass,
                                             uint16_t& aFlags, const TNxLMailReach* aReach) {
  using namespace entity;
  using W = TNxLWord;
  aFlags = F;
  if (F == W::cfDigit) {
    aClass = W::wcNumber;
    return aEnd;
  }
  TWordClass C = aClass;
  uint16_t G = F;
  Pos r;

  // On a non-empty span a refusal, being aStart, fails this test as well, so one check covers both
  // a refusal and a match that stops inside a word.
  auto endsAtBreak = [&](Pos at) { return at == aEnd || (at > aStart && IsBreakChar(*at)); };
  // A number followed by another mark would only be a part of a longer number.
  auto endsAtBreakExcept = [&](Pos at, char16_t a, char16_t b) {
    return at == aEnd || (at > aStart && IsBreakChar(*at) && *at != a && *at != b);
  };
  auto accept = [&](Pos at) {
    aClass = C;
    aFlags = G;
    return at;
  };

  if ((aStart < aEnd && IsAsciiDigit(*aStart)) ||
      ((F & W::cfDigit) != 0 && (F & W::cfPunctuation) != 0)) {
    // MatchIPv4 goes before MatchVersion, which would take the same four numbers.
    if (r = MatchIPv4(aStart, aEnd, C, G); endsAtBreak(r)) return accept(r);
    if (r = MatchGroupedNumber(aStart, aEnd, u'.', u',', C, G); endsAtBreakExcept(r, u'.', u','))
      return accept(r);
    // The second try swaps the marks: "1.234,5" stops at the comma in the first and is refused
    // there, but matches whole here.
    if (r = MatchGroupedNumber(aStart, aEnd, u',', u'.', C, G); endsAtBreakExcept(r, u'.', u','))
      return accept(r);
    // Only a following dot is refused now, so "12,5,7" yields "12".
    if (r = MatchSimpleNumber(aStart, aEnd, u'.', C, G); endsAtBreakExcept(r, u'.', u'.'))
      return accept(r);
    if (r = MatchSimpleNumber(aStart, aEnd, u',', C, G); endsAtBreakExcept(r, u'.', u'.'))
      return accept(r);
    // "1.2.3" gets this far because each number try either refuses it or stops in front of a dot.
    if (r = MatchVersion(aStart, aEnd, C, G); endsAtBreak(r)) return accept(r);
  }

  if ((G & W::cfPunctuation) != 0) {
    if (r = MatchURI(aStart, aEnd, true, C, G); endsAtBreak(r)) return accept(r);
    if (r = MatchEmail(aStart, aEnd, aReach, C, G); endsAtBreak(r)) return accept(r);
    if (r = MatchWebHost(aStart, aEnd, C, G); endsAtBreak(r)) return accept(r);
    if (r = MatchFileMask(aStart, aEnd, C, G); endsAtBreak(r)) return accept(r);
    // The semicolon closes the entity, so no break is needed after it: "&amp;x" gives "&amp;".
    // Symbols are accepted in the same way.
    if (r = MatchXMLEntity(aStart, aEnd, C, G); r == aEnd || r > aStart) return accept(r);
    if (r = MatchExtension(aStart, aEnd, C, G); endsAtBreak(r)) return accept(r);
  }

  if ((G & (W::cfPunctuation | W::cfSymbol)) != 0) {
    if (r = MatchSymbol(aStart, aEnd, C, G); r == aEnd || r > aStart) return accept(r);
  }
  return aStart;
}

// Without a word list there is no mail reach, and MatchEmail has only the span itself to go by.
const char16_t* MatchEntity(const char16_t* aStart, const char16_t* aEnd,
                            TNxLWord::TWordClass& aClass, const TNxLWordOwner* aWordList,
                            uint16_t& aFlags) {
  uint16_t flags;
  ComputeCharFlags(aStart, aEnd, flags, aWordList);
  return entity::MatchEntityWithFlags(aStart, aEnd, flags, aClass, aFlags,
                                      aWordList ? aWordList->MailReach(aEnd) : nullptr);
}

}  // namespace vettra
