#pragma once

// The recognisers behind MatchEntity, one per kind of entity. Each scans [aStart, aEnd) from
// aStart and returns the end of what it recognised, or aStart when it recognised nothing. They
// write the working class C and flags/code G as soon as they have read their distinctive part,
// whether or not MatchEntity then accepts the result; MatchEntity relies on that to decide which
// later recognisers still run. None allocates.

#include <cstdint>
#include <string_view>

#include "engine/nxl_word.h"

namespace vettra::entity {

using TWordClass = TNxLWord::TWordClass;

// One entry of the symbol table.
struct TMapping {
  std::u16string_view Text;
  uint16_t Value;
};

// Searched in order: longer entries stand before their prefixes.
inline constexpr TMapping kSymbols[] = {
    {u"...", TNxLWord::scEllipsis},
    {u"<>", TNxLWord::scNotEqual},
    {u"<=", TNxLWord::scLessOrEqual},
    {u">=", TNxLWord::scGreaterOrEqual},
    {u"==", TNxLWord::scEqual},
    {u"=", TNxLWord::scEqual},
    {u"<", TNxLWord::scLess},
    {u">", TNxLWord::scGreater},
    {u"\u2260", TNxLWord::scNotEqual},
    {u"\u2264", TNxLWord::scLessOrEqual},
    {u"\u2265", TNxLWord::scGreaterOrEqual},
    {u"\u2248", TNxLWord::scAlmostEqual},
    {u"\u2261", TNxLWord::scIdentical},
    {u"/", TNxLWord::scDivide},
    {u"\u2215", TNxLWord::scDivide},
    {u"\u00F7", TNxLWord::scDivide},
    {u"-", TNxLWord::scMinus},
    {u"\u2212", TNxLWord::scMinus},
    {u"\u2310", TNxLWord::scReversedNot},
    {u"\u00B1", TNxLWord::scPlusMinus},
    {u"\u221E", TNxLWord::scInfinity},
    {u"*", TNxLWord::scTimes},
    {u"+", TNxLWord::scPlus},
};

using Pos = const char16_t*;

// Four dotted octets of at most 255, optionally "/" and a prefix length of at most 32.
Pos MatchIPv4(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
// Digits in groups of three separated by aGroup, an optional aDecimal part and an exponent.
Pos MatchGroupedNumber(Pos aStart, Pos aEnd, char16_t aDecimal, char16_t aGroup, TWordClass& C,
                       uint16_t& G);
// "0x" and hex digits, or digits with an optional aDecimal part and an exponent.
Pos MatchSimpleNumber(Pos aStart, Pos aEnd, char16_t aDecimal, TWordClass& C, uint16_t& G);
// Two or more dotted digit runs, optionally followed by a bracketed build number.
Pos MatchVersion(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
Pos MatchURI(Pos aStart, Pos aEnd, bool aRequireScheme, TWordClass& C, uint16_t& G);
Pos MatchEmail(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
// The same, with the "@" and what follows it looked for past aEnd as aReach tells (may be null).
Pos MatchEmail(Pos aStart, Pos aEnd, const TNxLMailReach* aReach, TWordClass& C, uint16_t& G);
Pos MatchWebHost(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
Pos MatchFileMask(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
Pos MatchXMLEntity(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
Pos MatchExtension(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);
// The first symbol-table entry that starts the span.
Pos MatchSymbol(Pos aStart, Pos aEnd, TWordClass& C, uint16_t& G);

// MatchEntity for a caller that has already computed the span's character flags F; aReach as
// for MatchEmail.
const char16_t* MatchEntityWithFlags(const char16_t* aStart, const char16_t* aEnd, uint16_t F,
                                     TWordClass& aClass, uint16_t& aFlags,
                                     const TNxLMailReach* aReach = nullptr);

}  // namespace vettra::entity
