// Entity recognition: MatchEntity with its order of recognisers and their side effects, the
// recognisers one by one, and SetFlags.

#include <gtest/gtest.h>

#include "engine/entity.h"
#include "engine/nxl_word.h"
#include "tests/token/token_test_support.h"

namespace vettra::token_test {
namespace {

using W = TNxLWord;

// Expected flags: the character flags of the whole span (what a number or a refused span keeps).
constexpr int32_t kF = -1;

// Runs the engine's own ComputeCharFlags over the whole text. Rows marked kF are therefore
// compared with that function's result and not with a fixed value: they show that the character
// flags were kept, not which flags those are.
uint16_t CharFlags(std::u16string_view text) {
  uint16_t flags = 0;
  ComputeCharFlags(text.data(), text.data() + text.size(), flags, &kNoOptions);
  return flags;
}

// ---------------------------------------------------------------------------------------------
// MatchEntity, from the start of a word with the working class wcWord

struct MatchRow {
  std::string name;
  std::u16string text;
  // Counted in UTF-16 units from the start of the text. A refused span returns its own start,
  // which is why 0 stands for it; the row with the empty text expects 0 as well.
  int end;  // offset of the returned end; 0 = nothing recognised
  W::TWordClass cls;
  // Wider than the 16-bit flags it is compared with, so that kF (-1) cannot be mistaken for a real
  // flag value.
  int32_t flags;
};

class MatchEntityTest : public ::testing::TestWithParam<MatchRow> {};

TEST_P(MatchEntityTest, Recognises) {
  const MatchRow& row = GetParam();
  const char16_t* s = row.text.data();
  W::TWordClass cls = W::wcWord;
  // All bits are set beforehand, so a call that only added bits, or wrote nothing, would show. The
  // Empty row expects 0 here: the flags have to be written even when there is no text to read.
  uint16_t flags = 0xFFFF;
  const char16_t* r = MatchEntity(s, s + row.text.size(), cls, &kNoOptions, flags);
  SCOPED_TRACE(Show(row.text));
  EXPECT_EQ(r - s, row.end);
  // The two words differ only in their class, so a mismatch is reported with the text of the
  // classes instead of two enumerator numbers.
  EXPECT_EQ(W::Create(nullptr, 0, 0, cls).ClassAsString(),
            W::Create(nullptr, 0, 0, row.cls).ClassAsString());
  // The expected character flags cover the whole text, even where the match ends earlier. For
  // "10.4(2)" the number ends at offset 4, but the flags still have to include those of the
  // brackets after it.
  const uint16_t expected = row.flags == kF ? CharFlags(row.text) : uint16_t(row.flags);
  EXPECT_EQ(Hex(flags), Hex(expected));
}

// Short names that keep each row of the tables on one line. In the number rows, what follows the
// digits decides the result: "50%" is a number that ends at offset 2, before the percent sign,
// while "5kg" is refused as a whole and expects end 0. A comma groups only before exactly three
// digits, so "1,23" is still one number of 4 characters, read with a decimal comma.
constexpr auto wcWord = W::wcWord;
constexpr auto wcNumber = W::wcNumber;
constexpr auto wcOther = W::wcOther;
constexpr auto wcSymbol = W::wcSymbol;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, MatchEntityTest, ::testing::Values(
  MatchRow{"Empty",                 u"",            0, wcWord,   0},
  MatchRow{"PlainWord",             u"дума",        0, wcWord,   kF},
  MatchRow{"AsciiDigits",           u"12345",       5, wcNumber, W::cfDigit},
  MatchRow{"NonAsciiDigits",        u"\u0661\u0662", 0, wcWord,  W::cfOther},
  MatchRow{"Decimal",               u"2.5",         3, wcNumber, kF},
  MatchRow{"DecimalLeadingMark",    u".5",          2, wcNumber, kF},
  MatchRow{"FullStopIncluded",      u"5.",          2, wcNumber, kF},
  MatchRow{"GroupedCommaPoint",     u"1,234.5",     7, wcNumber, kF},
  MatchRow{"GroupedPointComma",     u"1.000.000",   9, wcNumber, kF},
  MatchRow{"DecimalComma",          u"3,14",        4, wcNumber, kF},
  MatchRow{"TwoDigitGroupIsDecimal", u"1,23",       4, wcNumber, kF},
  MatchRow{"FourDigitGroupIsDecimal", u"12,3456",   7, wcNumber, kF},
  MatchRow{"CommaAfterDecimalComma", u"1,5,",       1, wcNumber, kF},
  MatchRow{"Hexadecimal",           u"0x1F",        4, wcNumber, kF},
  MatchRow{"HexadecimalCapitalX",   u"0XfF",        4, wcNumber, kF},
  MatchRow{"HexPrefixWithoutDigits", u"0x",         0, wcWord,   kF},
  MatchRow{"Exponent",              u"1e-3",        4, wcNumber, kF},
  MatchRow{"ExponentPlus",          u"6.02E+23",    8, wcNumber, kF},
  MatchRow{"ExponentWithoutDigits", u"1e",          0, wcWord,   kF},
  MatchRow{"NumberBeforeBracket",   u"10.4(2)",     4, wcNumber, kF},
  MatchRow{"NumberBeforePercent",   u"50%",         2, wcNumber, kF},
  MatchRow{"NumberBeforeUnit",      u"5kg",         0, wcWord,   kF}),
  RowName<MatchRow>);

INSTANTIATE_TEST_SUITE_P(AddressesAndVersions, MatchEntityTest, ::testing::Values(
  MatchRow{"IPv4",                  u"1.2.3.4",     7, wcOther,  W::ocIPv4},
  MatchRow{"IPv4Prefix24",          u"1.2.3.4/24", 10, wcOther,  W::ocIPv4},
  MatchRow{"IPv4Prefix33StopsAtSlash", u"1.2.3.4/33", 7, wcOther, W::ocIPv4},
  MatchRow{"IPv4SlashWithoutDigits", u"1.2.3.4/",   7, wcOther,  W::ocIPv4},
  MatchRow{"IPv4BeforeComma",       u"1.2.3.4,",    7, wcOther,  W::ocIPv4},
  MatchRow{"IPv4OctetTooLargeIsVersion", u"1.2.3.256", 9, wcOther, W::ocVersion},
  MatchRow{"ThreePartsIsVersion",   u"1.2.3",       5, wcOther,  W::ocVersion},
  MatchRow{"FivePartsIsVersion",    u"1.2.3.4.5",   9, wcOther,  W::ocVersion},
  MatchRow{"Version",               u"2.5.1",       5, wcOther,  W::ocVersion},
  MatchRow{"VersionTrailingDot",    u"1.2.3.",      3, wcOther,  W::ocVersion},
  MatchRow{"DecimalTrailingDotIsVersion", u"3.14.", 4, wcOther,  W::ocVersion},
  MatchRow{"VersionBuildAfterThreeParts", u"2.1.3(7)", 8, wcOther, W::ocVersion},
  // A refused IPv4 read leaves its class and code behind: the number after it is accepted
  // with the IPv4 code as its flags, and no later group runs.
  MatchRow{"RefusedIPv4LeavesItsCode", u"100.200.100.200/24x", 15, wcNumber, W::ocIPv4},
  MatchRow{"RefusedIPv4BlocksEmail", u"1.2.3.4x@example.com", 0, wcWord, kF},
  MatchRow{"EmailWithDottedUser",   u"a1.2.3.4x@example.com", 21, wcOther, W::ocURI},
  MatchRow{"RefusedVersionBlocksEmail", u"1.2x@example.com", 0, wcWord, kF},
  MatchRow{"EmailWithVersionLikeUser", u"x1.2x@example.com", 17, wcOther, W::ocURI}),
  RowName<MatchRow>);

INSTANTIATE_TEST_SUITE_P(Uris, MatchEntityTest, ::testing::Values(
  MatchRow{"HttpUrl",               u"http://example.com/a/b?q=1&r=2#top", 34, wcOther, W::ocURI},
  MatchRow{"UserPasswordPort",      u"ftp://user:pw@host:21/pub", 25, wcOther, W::ocURI},
  MatchRow{"BracketedHost",         u"http://[::1]", 12, wcOther, W::ocURI},
  MatchRow{"BracketedHostPortPath", u"http://[fe80::1]:8080/x", 23, wcOther, W::ocURI},
  MatchRow{"UnclosedBracketedHost", u"http://[::1", 0, wcWord,  kF},
  MatchRow{"PortWithoutDigits",     u"http://host:/", 0, wcWord, kF},
  MatchRow{"DoubleSlashPath",       u"http://host//a", 0, wcWord, kF},
  MatchRow{"EmptyInnerSegment",     u"http://host/a//b", 0, wcWord, kF},
  MatchRow{"TrailingSlash",         u"http://host/", 12, wcOther, W::ocURI},
  MatchRow{"PercentTriplet",        u"http://host/a%20b", 17, wcOther, W::ocURI},
  MatchRow{"BrokenPercentTriplet",  u"http://host/a%2", 13, wcOther, W::ocURI},
  MatchRow{"UrlBeforeQuote",        u"http://host/a\"", 13, wcOther, W::ocURI},
  MatchRow{"UrlBeforeCyrillic",     u"http://host/aб", 0, wcWord, kF},
  MatchRow{"Mailto",                u"mailto:user@example.com", 23, wcOther, W::ocURI},
  MatchRow{"WordColonWord",         u"word:word",    9, wcOther, W::ocURI},
  MatchRow{"WordColonAtEnd",        u"Note:",        0, wcWord,  kF},
  MatchRow{"CyrillicColonWord",     u"дума:дума",    0, wcWord,  kF},
  MatchRow{"Email",                 u"user@example.com", 16, wcOther, W::ocURI},
  // A comma ends an address (domains hold none), so that the next one of a list is read too.
  MatchRow{"EmailEndsAtAComma",     u"user@example.com,", 16, wcOther, W::ocURI},
  MatchRow{"EmailListBeforeAComma", u"a@b.com,c@d.org", 7, wcOther, W::ocURI},
  MatchRow{"EmailNoDotBeforeAComma", u"a@b,c.org",     0, wcWord,  kF},
  // An address ends where a character that is not a path follows its host, or after a
  // trailing slash; the acceptance then asks for a break character there.
  MatchRow{"EmailBeforeAngleBracket", u"user@example.com>", 16, wcOther, W::ocURI},
  MatchRow{"UrlBeforeAngleBracket", u"https://www.gnu.org/software/sed/>", 33, wcOther, W::ocURI},
  MatchRow{"HostBeforeQuote",       u"http://host\"", 11, wcOther, W::ocURI},
  MatchRow{"PortBeforeAngleBracket", u"http://host:8080>", 16, wcOther, W::ocURI},
  MatchRow{"HostBeforeCyrillic",    u"user@example.comб", 0, wcWord, kF},
  MatchRow{"TrailingSlashBeforeCyrillic", u"http://host/a/б", 0, wcWord, kF},
  MatchRow{"EmptySegmentBeforeSlash", u"http://host/a//b>", 0, wcWord, kF},
  MatchRow{"EmailAtFirst",          u"@example.com", 0, wcWord,  kF},
  MatchRow{"EmailDotAfterAt",       u"user@.com",    0, wcWord,  kF},
  MatchRow{"EmailWithoutDot",       u"user@example", 0, wcWord,  kF},
  MatchRow{"EmailSecondAtFirst",    u"a@b@c.d",      0, wcWord,  kF},
  MatchRow{"WebHost",               u"www.example.com", 15, wcOther, W::ocURI},
  MatchRow{"WebHostWithPath",       u"mail.example.com/inbox", 22, wcOther, W::ocURI},
  MatchRow{"WebHostIsCaseSensitive", u"Www.example.com", 0, wcWord, kF},
  MatchRow{"WebHostAbsorbsFullStop", u"webmail.abv.bg.", 15, wcOther, W::ocURI}),
  RowName<MatchRow>);

// A full stop or an asterisk can start several kinds of entity, so these rows depend on the order
// in which they are tried. "*.txt" is a file mask of 5 characters, but "*." has no extension to
// read and falls back to the one-character times symbol. An XML entity is complete at its
// semicolon: "&amp;x" is accepted with end 5 although a letter follows directly, which would
// refuse a number or an address. The hexadecimal form takes only a small x.
INSTANTIATE_TEST_SUITE_P(MasksEntitiesExtensions, MatchEntityTest, ::testing::Values(
  MatchRow{"FileMask",              u"*.txt",        5, wcOther,  W::ocFileName},
  MatchRow{"FileMaskCyrillic",      u"*.док",        5, wcOther,  W::ocFileName},
  MatchRow{"FileMaskBeforeComma",   u"*.txt,",       5, wcOther,  W::ocFileName},
  MatchRow{"StarDotIsSymbol",       u"*.",           1, wcSymbol, W::scTimes},
  // A refused file mask has written its code: the symbol table is no longer tried.
  MatchRow{"RefusedFileMaskBlocksSymbol", u"*.txt\u0300", 0, wcWord, kF},
  MatchRow{"StarBeforeMarkIsSymbol", u"*\u0300",     1, wcSymbol, W::scTimes},
  MatchRow{"Extension",             u".txt",         4, wcOther,  W::ocExtension},
  MatchRow{"ExtensionBeforeComma",  u".txt,",        4, wcOther,  W::ocExtension},
  MatchRow{"ExtensionDigits",       u".3.",          2, wcOther,  W::ocExtension},
  MatchRow{"LoneFullStop",          u".",            0, wcWord,   kF},
  MatchRow{"NamedEntity",           u"&amp;",        5, wcOther,  W::ocXMLEntity},
  MatchRow{"DecimalEntity",         u"&#233;",       6, wcOther,  W::ocXMLEntity},
  MatchRow{"HexEntity",             u"&#xE9;",       6, wcOther,  W::ocXMLEntity},
  MatchRow{"HexEntityCapitalX",     u"&#XE9;",       0, wcWord,   kF},
  MatchRow{"EntityWithoutSemicolon", u"&amp",        0, wcWord,   kF},
  MatchRow{"EntityBeforeLetters",   u"&amp;x",       5, wcOther,  W::ocXMLEntity},
  MatchRow{"EmptyHexEntity",        u"&#x;",         0, wcWord,   kF}),
  RowName<MatchRow>);

// Several spellings share one code: "<=" and U+2264 both give scLessOrEqual, and the slash, U+2215
// and U+00F7 all give scDivide. The longest entry wins, so "<>" is one symbol of 2 characters.
// "=>" is not an entry, so only its "=" is taken, with end 1. Two full stops match nothing, as the
// table holds only the three-dot ellipsis.
INSTANTIATE_TEST_SUITE_P(Symbols, MatchEntityTest, ::testing::Values(
  MatchRow{"Minus",                 u"-",            1, wcSymbol, W::scMinus},
  MatchRow{"Slash",                 u"/",            1, wcSymbol, W::scDivide},
  MatchRow{"Ellipsis",              u"...",          3, wcSymbol, W::scEllipsis},
  MatchRow{"TwoDots",               u"..",           0, wcWord,   kF},
  MatchRow{"NotEqual",              u"<>",           2, wcSymbol, W::scNotEqual},
  MatchRow{"LessOrEqual",           u"<=",           2, wcSymbol, W::scLessOrEqual},
  MatchRow{"GreaterOrEqual",        u">=",           2, wcSymbol, W::scGreaterOrEqual},
  MatchRow{"DoubleEqual",           u"==",           2, wcSymbol, W::scEqual},
  MatchRow{"EqualBeforeGreater",    u"=>",           1, wcSymbol, W::scEqual},
  MatchRow{"Less",                  u"<",            1, wcSymbol, W::scLess},
  MatchRow{"Greater",               u">",            1, wcSymbol, W::scGreater},
  MatchRow{"NotEqualSign",          u"\u2260",       1, wcSymbol, W::scNotEqual},
  MatchRow{"LessOrEqualSign",       u"\u2264",       1, wcSymbol, W::scLessOrEqual},
  MatchRow{"GreaterOrEqualSign",    u"\u2265",       1, wcSymbol, W::scGreaterOrEqual},
  MatchRow{"AlmostEqual",           u"\u2248",       1, wcSymbol, W::scAlmostEqual},
  MatchRow{"Identical",             u"\u2261",       1, wcSymbol, W::scIdentical},
  MatchRow{"DivisionSlash",         u"\u2215",       1, wcSymbol, W::scDivide},
  MatchRow{"DivisionSign",          u"\u00F7",       1, wcSymbol, W::scDivide},
  MatchRow{"MinusSign",             u"\u2212",       1, wcSymbol, W::scMinus},
  MatchRow{"ReversedNot",           u"\u2310",       1, wcSymbol, W::scReversedNot},
  MatchRow{"PlusMinus",             u"\u00B1",       1, wcSymbol, W::scPlusMinus},
  MatchRow{"Infinity",              u"\u221E",       1, wcSymbol, W::scInfinity},
  MatchRow{"Asterisk",              u"*",            1, wcSymbol, W::scTimes},
  MatchRow{"Plus",                  u"+",            1, wcSymbol, W::scPlus},
  MatchRow{"MinusBeforeWord",       u"-дума",        1, wcSymbol, W::scMinus},
  MatchRow{"EnDashNotInTable",      u"\u2013",       0, wcWord,   kF},
  MatchRow{"EllipsisCharNotInTable", u"\u2026",      0, wcWord,   kF}),
  RowName<MatchRow>);
// clang-format on

TEST(MatchEntityTest, ScansStayInsideTheSpan) {
  // Each span is a prefix of a longer text whose remainder would change the result.
  struct Case {
    std::u16string text;
    // len is how much of the text the call may see, end is the offset it should return. An end
    // beyond len would mean that the scan had read past its limit.
    int len, end;
    W::TWordClass cls;
  };
  // In the first case the full text is an address of 7 characters, but only "1.2.3" is passed, so
  // a version ending at 5 is expected. A recogniser that looked for a terminating null instead of
  // comparing with the end pointer would find the fourth part and give the other class.
  const Case cases[] = {
      {u"1.2.3.4", 5, 5, W::wcOther},     // "1.2.3": a version, not the address
      {u"&amp;", 4, 0, W::wcWord},        // the ';' lies outside
      {u"<=", 1, 1, W::wcSymbol},         // "<" only
      {u"0x1F", 3, 3, W::wcNumber},       // "0x1"
      {u"http://a/b", 8, 8, W::wcOther},  // "http://a" before the path
      {u"a@b.c", 3, 0, W::wcWord},        // "a@b": no dot inside
  };
  for (const Case& c : cases) {
    W::TWordClass cls = W::wcWord;
    // Needed for the call only; these cases check the end and the class, not the flags.
    uint16_t flags;
    const char16_t* s = c.text.data();
    EXPECT_EQ(MatchEntity(s, s + c.len, cls, &kNoOptions, flags) - s, c.end) << Show(c.text);
    EXPECT_EQ(cls, c.cls) << Show(c.text);
  }
}

// The parameterised rows all start from wcWord and so cannot tell a class that was kept from one
// that was reset to wcWord. Starting from wcSymbol shows the difference. The call also passes null
// options, which MatchEntity has to accept, and still expects the character flags of the text.
TEST(MatchEntityTest, RefusedSpanKeepsTheCallersClass) {
  W::TWordClass cls = W::wcSymbol;
  uint16_t flags = 0;
  const std::u16string text = u"дума";
  EXPECT_EQ(MatchEntity(text.data(), text.data() + text.size(), cls, nullptr, flags), text.data());
  EXPECT_EQ(cls, W::wcSymbol);
  EXPECT_EQ(flags, W::cfLower);
}

// ---------------------------------------------------------------------------------------------
// The recognisers on their own: what each returns and what it leaves in the working pair

enum class Rec {
  // An enumerator for each call instead of a table of function pointers, because the recognisers
  // take different arguments: some need separators, and MatchURI needs to know whether a scheme is
  // required.
  IPv4,
  // The first word of the name is the decimal mark, the second the group mark. With this one
  // "1,234,567.25" is read to its end at 12; the next one reads "1.000.000,5" to its end at 11.
  GroupedPointComma,
  GroupedCommaPoint,
  SimplePoint,
  // The mark is a decimal mark here and is taken once only: "1,234,5" ends at 5, before the second
  // comma.
  SimpleComma,
  Version,
  UriScheme,
  // Reads the text as starting with the host, so "host:80" is a host with a port here, where the
  // form with a scheme would take "host" as the scheme.
  UriNoScheme,
  Email,
  WebHost,
  FileMask,
  XMLEntity,
  Extension,
  Symbol
};

// Calls one recogniser directly, without the order and the check of the following character that
// MatchEntity adds. C and G are passed on by reference, so the caller sees what the recogniser
// leaves in them even when it returns s.
const char16_t* RunRecogniser(Rec rec, const char16_t* s, const char16_t* e, W::TWordClass& C,
                              uint16_t& G) {
  using namespace entity;
  // No default case, so that a compiler can warn when a new enumerator has no case of its own.
  switch (rec) {
    case Rec::IPv4:
      return MatchIPv4(s, e, C, G);
    case Rec::GroupedPointComma:
      return MatchGroupedNumber(s, e, u'.', u',', C, G);
    case Rec::GroupedCommaPoint:
      return MatchGroupedNumber(s, e, u',', u'.', C, G);
    case Rec::SimplePoint:
      return MatchSimpleNumber(s, e, u'.', C, G);
    case Rec::SimpleComma:
      return MatchSimpleNumber(s, e, u',', C, G);
    case Rec::Version:
      return MatchVersion(s, e, C, G);
    case Rec::UriScheme:
      return MatchURI(s, e, true, C, G);
    case Rec::UriNoScheme:
      return MatchURI(s, e, false, C, G);
    case Rec::Email:
      return MatchEmail(s, e, C, G);
    case Rec::WebHost:
      return MatchWebHost(s, e, C, G);
    case Rec::FileMask:
      return MatchFileMask(s, e, C, G);
    case Rec::XMLEntity:
      return MatchXMLEntity(s, e, C, G);
    case Rec::Extension:
      return MatchExtension(s, e, C, G);
    case Rec::Symbol:
      return MatchSymbol(s, e, C, G);
  }
  // Reached only with a value that is no enumerator; it then counts as nothing recognised.
  return s;
}

// A row has to state the class and the code even for a failed match, because a recogniser can
// change the pair and still return the start. MatchGroupedNumber on "abc" is expected to return
// offset 0 and yet leave wcNumber, while MatchSimpleNumber on the same text leaves the class
// alone.
struct RecogniserRow {
  std::string name;
  Rec rec;
  std::u16string text;
  int end;
  W::TWordClass cls;  // working class afterwards (wcUnknown: untouched)
  uint16_t code;      // working flags afterwards (kUntouched: untouched)
};

// A marker put into the flags before the call. The number rows all expect it back: these
// recognisers set the class but never the flags. This is why a number accepted after a refused
// address still carries the address code in the MatchEntity rows.
constexpr uint16_t kUntouched = 0xBEEF;
// The starting class for the recognisers, with the same purpose as kUntouched: a row that expects
// it says that the class was not written.
constexpr auto wcUnknown = W::wcUnknown;

class RecogniserTest : public ::testing::TestWithParam<RecogniserRow> {};

TEST_P(RecogniserTest, ResultAndWorkingPair) {
  const RecogniserRow& row = GetParam();
  W::TWordClass C = W::wcUnknown;
  uint16_t G = kUntouched;
  const char16_t* s = row.text.data();
  SCOPED_TRACE(Show(row.text));
  EXPECT_EQ(RunRecogniser(row.rec, s, s + row.text.size(), C, G) - s, row.end);
  // Compared as numbers, so a failure prints the enumerator values.
  EXPECT_EQ(int(C), int(row.cls));
  EXPECT_EQ(Hex(G), Hex(row.code));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(SideEffects, RecogniserTest, ::testing::Values(
  RecogniserRow{"IPv4SetsAfterFourOctets",  Rec::IPv4, u"1.2.3.4x",    7, wcOther,   W::ocIPv4},
  RecogniserRow{"IPv4Prefix32",             Rec::IPv4, u"1.2.3.4/32", 10, wcOther,   W::ocIPv4},
  RecogniserRow{"IPv4PrefixHuge",           Rec::IPv4, u"1.2.3.4/99999999999", 7, wcOther, W::ocIPv4},
  RecogniserRow{"IPv4LeadingZeros",         Rec::IPv4, u"010.0.0.001", 11, wcOther, W::ocIPv4},
  RecogniserRow{"IPv4OctetTooLarge",        Rec::IPv4, u"1.2.3.256",   0, wcUnknown, kUntouched},
  RecogniserRow{"IPv4HugeOctet",            Rec::IPv4, u"99999999999.1.1.1", 0, wcUnknown, kUntouched},
  RecogniserRow{"IPv4ThreeOctets",          Rec::IPv4, u"1.2.3",       0, wcUnknown, kUntouched},
  RecogniserRow{"IPv4FifthDot",             Rec::IPv4, u"1.2.3.4.",    0, wcUnknown, kUntouched},
  RecogniserRow{"IPv4EmptyOctet",           Rec::IPv4, u"1.2..4",      0, wcUnknown, kUntouched},
  RecogniserRow{"GroupedReadNothing",       Rec::GroupedPointComma, u"abc", 0, wcNumber, kUntouched},
  RecogniserRow{"GroupedBadGroup",          Rec::GroupedPointComma, u"12,3456", 0, wcUnknown, kUntouched},
  RecogniserRow{"GroupedFull",              Rec::GroupedPointComma, u"1,234,567.25", 12, wcNumber, kUntouched},
  RecogniserRow{"GroupedExponent",          Rec::GroupedPointComma, u"1.5e10", 6, wcNumber, kUntouched},
  RecogniserRow{"GroupedExponentBadGroup",  Rec::GroupedPointComma, u"1e5,1", 1, wcNumber, kUntouched},
  RecogniserRow{"GroupedExponentOnlyMark",  Rec::GroupedPointComma, u"1e.", 3, wcNumber, kUntouched},
  RecogniserRow{"GroupedNoExponentAlone",   Rec::GroupedPointComma, u"e5", 0, wcNumber, kUntouched},
  RecogniserRow{"GroupedSecondPair",        Rec::GroupedCommaPoint, u"1.000.000,5", 11, wcNumber, kUntouched},
  RecogniserRow{"GroupedSecondPairBad",     Rec::GroupedCommaPoint, u"2.5", 0, wcUnknown, kUntouched},
  RecogniserRow{"SimpleReadNothing",        Rec::SimplePoint, u"abc",  0, wcUnknown, kUntouched},
  RecogniserRow{"SimpleHex",                Rec::SimplePoint, u"0x1F", 4, wcNumber, kUntouched},
  RecogniserRow{"SimpleHexWithoutDigits",   Rec::SimplePoint, u"0xg",  0, wcUnknown, kUntouched},
  RecogniserRow{"SimpleMarkWithoutDigits",  Rec::SimplePoint, u"1.",   1, wcNumber, kUntouched},
  RecogniserRow{"SimpleMarkThenExponent",   Rec::SimplePoint, u"1.e5", 4, wcNumber, kUntouched},
  RecogniserRow{"SimpleFractionOnly",       Rec::SimplePoint, u".25",  3, wcNumber, kUntouched},
  RecogniserRow{"SimpleCommaGroups",        Rec::SimpleComma, u"1,234,5", 5, wcNumber, kUntouched},
  RecogniserRow{"VersionTwoParts",          Rec::Version, u"1.2",      3, wcOther, W::ocVersion},
  RecogniserRow{"VersionThreeParts",        Rec::Version, u"2.1.3",    5, wcOther, W::ocVersion},
  RecogniserRow{"VersionWithBuild",         Rec::Version, u"10.4(2)",  7, wcOther, W::ocVersion},
  RecogniserRow{"VersionTrailingDot",       Rec::Version, u"1.2.3.",   3, wcOther, W::ocVersion},
  RecogniserRow{"VersionTrailingDotBuild",  Rec::Version, u"1.2.(3)",  3, wcOther, W::ocVersion},
  RecogniserRow{"VersionBadBuild",          Rec::Version, u"1.2(x)",   3, wcOther, W::ocVersion},
  RecogniserRow{"VersionUnclosedBuild",     Rec::Version, u"1.2(3",    3, wcOther, W::ocVersion},
  RecogniserRow{"VersionOnePart",           Rec::Version, u"1.",       0, wcUnknown, kUntouched},
  RecogniserRow{"VersionNoDigits",          Rec::Version, u".1",       0, wcUnknown, kUntouched},
  RecogniserRow{"UriNeedsColon",            Rec::UriScheme, u"http//x", 0, wcUnknown, kUntouched},
  RecogniserRow{"UriSchemeStartsWithLetter", Rec::UriScheme, u"1http://x", 0, wcUnknown, kUntouched},
  RecogniserRow{"UriFailureLeavesPair",     Rec::UriScheme, u"http://", 0, wcUnknown, kUntouched},
  RecogniserRow{"UriPathWithoutAuthority",  Rec::UriScheme, u"urn:isbn:123/4", 14, wcOther, W::ocURI},
  RecogniserRow{"UriUserinfoWithoutAt",     Rec::UriNoScheme, u"host:80", 7, wcOther, W::ocURI},
  RecogniserRow{"UriEmptyHost",             Rec::UriNoScheme, u"/path", 0, wcUnknown, kUntouched},
  RecogniserRow{"EmailNeedsAt",             Rec::Email, u"example.com", 0, wcUnknown, kUntouched},
  RecogniserRow{"WebHostPrefix",            Rec::WebHost, u"smtp.abv.bg", 11, wcOther, W::ocURI},
  RecogniserRow{"WebHostPrefixOnly",        Rec::WebHost, u"www", 0, wcUnknown, kUntouched},
  RecogniserRow{"FileMaskEmpty",            Rec::FileMask, u"*.",   0, wcUnknown, kUntouched},
  RecogniserRow{"FileMaskStopsAtMark",      Rec::FileMask, u"*.tx\u0300t", 4, wcOther, W::ocFileName},
  RecogniserRow{"XMLEntityDigitsName",      Rec::XMLEntity, u"&nbsp1;", 7, wcOther, W::ocXMLEntity},
  RecogniserRow{"XMLEntityHexNeedsDigit",   Rec::XMLEntity, u"&#xg;", 0, wcUnknown, kUntouched},
  RecogniserRow{"ExtensionEmpty",           Rec::Extension, u"..txt", 0, wcUnknown, kUntouched},
  RecogniserRow{"SymbolLongestFirst",       Rec::Symbol, u"<>x",  2, wcSymbol, W::scNotEqual},
  RecogniserRow{"SymbolNone",               Rec::Symbol, u"x",    0, wcUnknown, kUntouched}),
  RowName<RecogniserRow>);
// clang-format on

// ---------------------------------------------------------------------------------------------
// SetFlags

struct SetFlagsRow {
  std::string name;
  W::TWordClass before;
  std::u16string text;
  W::TWordClass after;
  // As in MatchRow, kF stands for the character flags of the text.
  int32_t flags;
};

class SetFlagsTest : public ::testing::TestWithParam<SetFlagsRow> {};

// Runs SetFlags on a word in the middle of a segment and checks the class and flags it works out,
// and also that the other fields stay as they were.
TEST_P(SetFlagsTest, ClassAndFlags) {
  const SetFlagsRow& row = GetParam();
  // The span sits inside a longer text, so that reading outside it would show.
  const std::u16string segment = u"x\u00B7" + row.text + u"1.2";
  W word = W::Create(&kNoOptions, 2, int32_t(row.text.size()), row.before);
  // Bits left over from an earlier state must not survive, so all of them are set first. The rows
  // that expect 0 depend on this: without it they would also pass if SetFlags wrote nothing.
  word.FFlags = 0xFFFF;
  // A value that SetFlags has no reason to touch; it is expected back unchanged below.
  word.FExtraFlags = W::efParagraphEnd;
  word.SetFlags(segment);
  SCOPED_TRACE(Show(row.text));
  EXPECT_EQ(Show(word.ClassAsString()), Show(W::Create(nullptr, 0, 0, row.after).ClassAsString()));
  const uint16_t expected = row.flags == kF ? CharFlags(row.text) : uint16_t(row.flags);
  EXPECT_EQ(Hex(word.FFlags), Hex(expected));
  EXPECT_EQ(word.FExtraFlags, W::efParagraphEnd);
  EXPECT_EQ(word.FPos, 2);
  EXPECT_EQ(word.FLen, int32_t(row.text.size()));
}

constexpr auto wcWhiteSpace = W::wcWhiteSpace;
constexpr auto wcTag = W::wcTag;
constexpr auto wcPunctuation = W::wcPunctuation;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Classes, SetFlagsTest, ::testing::Values(
  SetFlagsRow{"Space",                  wcWhiteSpace, u"  ",          wcWhiteSpace, W::wsSpace},
  SetFlagsRow{"SpaceTabLines",          wcWhiteSpace, u"\t\r\n ",     wcWhiteSpace, 0x0007},
  SetFlagsRow{"OtherWhiteSpace",        wcWhiteSpace, u"\u00A0\u000B\u000C\u0085\u2003", wcWhiteSpace, W::wsOther},
  SetFlagsRow{"CleanedEscape",          wcWhiteSpace, u"\\n",         wcWhiteSpace, W::wsOther},
  SetFlagsRow{"Word",                   wcWord, u"Абв",                wcWord,   W::cfCapitalized | W::cfLower},
  SetFlagsRow{"WordHex",                wcWord, u"face",               wcWord,   0x0114},
  SetFlagsRow{"DigitsBecomeNumber",     wcWord, u"12345",              wcNumber, W::cfDigit},
  SetFlagsRow{"DecimalBecomesNumber",   wcWord, u"2.5",                wcNumber, kF},
  SetFlagsRow{"GroupedBecomesNumber",   wcWord, u"1,234.5",            wcNumber, kF},
  SetFlagsRow{"ExponentBecomesNumber",  wcWord, u"1e-3",               wcNumber, kF},
  SetFlagsRow{"HexBecomesNumber",       wcWord, u"0x1F",               wcNumber, kF},
  SetFlagsRow{"IPv4",                   wcWord, u"1.2.3.4",            wcOther,  W::ocIPv4},
  SetFlagsRow{"IPv4WithPrefix",         wcWord, u"1.2.3.4/24",         wcOther,  W::ocIPv4},
  SetFlagsRow{"IPv4PrefixRefused",      wcWord, u"1.2.3.4/33",         wcWord,   kF},
  SetFlagsRow{"Version",                wcWord, u"2.5.1",              wcOther,  W::ocVersion},
  SetFlagsRow{"VersionPrefixOnly",      wcWord, u"1.2.3.",             wcWord,   kF},
  SetFlagsRow{"NumberPrefixOnly",       wcWord, u"10.4(2)",            wcWord,   kF},
  SetFlagsRow{"Url",                    wcWord, u"https://bg.wikipedia.org/wiki/", wcOther, W::ocURI},
  SetFlagsRow{"Email",                  wcWord, u"ivan@abv.bg",        wcOther,  W::ocURI},
  SetFlagsRow{"FileMask",               wcWord, u"*.txt",              wcOther,  W::ocFileName},
  SetFlagsRow{"Extension",              wcWord, u".txt",               wcOther,  W::ocExtension},
  SetFlagsRow{"XMLEntity",              wcWord, u"&amp;",              wcOther,  W::ocXMLEntity},
  SetFlagsRow{"XMLEntityCapitalX",      wcWord, u"&#XE9;",             wcWord,   kF},
  SetFlagsRow{"LoneMinus",              wcWord, u"-",                  wcSymbol, W::scMinus},
  SetFlagsRow{"LoneSlash",              wcWord, u"/",                  wcSymbol, W::scDivide},
  SetFlagsRow{"Ellipsis",               wcWord, u"...",                wcSymbol, W::scEllipsis},
  SetFlagsRow{"EnDashStaysWord",        wcWord, u"\u2013",             wcWord,   W::cfPunctuation},
  SetFlagsRow{"SymbolEntry",            wcSymbol, u"<=",               wcSymbol, W::scLessOrEqual},
  SetFlagsRow{"SymbolDivision",         wcSymbol, u"\u00F7",           wcSymbol, W::scDivide},
  SetFlagsRow{"SymbolNotOneEntry",      wcSymbol, u"=>",               wcSymbol, 0},
  SetFlagsRow{"SymbolNotInTable",       wcSymbol, u"\u20AC",           wcSymbol, 0},
  SetFlagsRow{"NumberLosesFlags",       wcNumber, u"1995",             wcNumber, 0},
  SetFlagsRow{"TagHasNoFlags",          wcTag, u"<b>",                 wcTag,    0},
  SetFlagsRow{"PunctuationHasNoFlags",  wcPunctuation, u".",           wcPunctuation, 0},
  SetFlagsRow{"OtherHasNoFlags",        W::wcOther, u"1.2.3.4",        wcOther,  0}),
  RowName<SetFlagsRow>);
// clang-format on

TEST(SetFlagsTest, ReadsTheOwnersApostropheOption) {
  // One text with three owners. The expected values differ by 0x0400 alone, the bit that appears
  // when the owner is kApostrophes. The word covers all 5 characters, the apostrophe included.
  const std::u16string segment = u"l'ABC";
  W with = W::Create(&kApostrophes, 0, 5, W::wcWord);
  with.SetFlags(segment);
  EXPECT_EQ(Hex(with.FFlags), Hex(0x0426));
  EXPECT_TRUE(with.IsAposUpperCase());
  W without = W::Create(&kNoOptions, 0, 5, W::wcWord);
  without.SetFlags(segment);
  EXPECT_EQ(Hex(without.FFlags), Hex(0x0026));
  // A word without an owner has to work too, and gives the same flags as one with kNoOptions.
  W orphan = W::Create(nullptr, 0, 5, W::wcWord);
  orphan.SetFlags(segment);
  EXPECT_EQ(Hex(orphan.FFlags), Hex(0x0026));
}

// Positions come from the word and the text from the caller, so the two may not fit together.
// SetFlags must then read only what the text really holds.
TEST(SetFlagsTest, SpanOutsideTheTextGetsNoFlags) {
  const std::u16string segment = u"abc";
  // Starts at 5 in a text of 3 characters, so no part of the span can be read. The flags become 0
  // and the class stays wcWord.
  W beyond = W::Create(&kNoOptions, 5, 2, W::wcWord);
  beyond.SetFlags(segment);
  EXPECT_EQ(beyond.FFlags, 0);
  EXPECT_EQ(beyond.FClass, W::wcWord);
  // Position 1 and length 10 reach to 11, while the text ends at 3, which leaves 2 characters.
  // Both are small letters that are also hexadecimal digits, hence the three flags expected below.
  W overlapping = W::Create(&kNoOptions, 1, 10, W::wcWord);  // clipped to "bc"
  overlapping.SetFlags(segment);
  EXPECT_EQ(Hex(overlapping.FFlags), Hex(W::cfLower | W::cfXDigit | W::cfHexa));
}

}  // namespace
}  // namespace vettra::token_test
