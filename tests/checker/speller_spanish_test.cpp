/*
 * Runs the spell checker over short source and target pairs and compares the words it reports, the
 * number it returns and the number of words it counted. Rule cases are table rows that go through
 * ExpectRun to CheckText, which collects what the callback receives; one fixture asks the built
 * dictionary, the other a tiny one. The real-dictionary rows share a checker whose special words
 * are loaded beforehand, while tests that change files, addendums or state build their own.
 * Special words and terms take effect only after ReloadSpecialWords, so tests that rely on them
 * call it first. The similarity, whole-word and likeness rules are called directly, without a
 * checker.
 */
#include "engine/speller_spanish.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/addendum_files.h"
#include "engine/hun_spell.h"
#include "engine/source_likeness.h"
#include "engine/special_word.h"
#include "model/segment_data.h"
#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/module.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

namespace fs = std::filesystem;
using platform::FromPath;
using Words = std::vector<std::u16string>;

// The real dictionary, wrapper and special-word file, as the build lays them out; no terms.
TSpellerSpanish::TLocations RealLocations() {
  // The values are matched to the fields of TLocations by position, and the given ones all come
  // from FromPath, so swapped paths would still compile. The built terms list, bg_BG.terms, lies
  // in this same directory; the last path must name a file that does not exist for that list to
  // stay out of the rule cases.
  return {FromPath(testing::BinDir()),
          FromPath(testing::BinDir() / "libhunspell.so"),
          FromPath(testing::BinDir() / "bg_BG.vtsw"),
          {},
          FromPath(testing::BinDir() / "none.terms")};
}

// A tiny dictionary that knows whole hyphenated words whose parts it does not know.
TSpellerSpanish::TLocations FixtureLocations() {
  // Starts from the real locations and replaces just the dictionary directory, so the wrapper
  // library is still the built one.
  TSpellerSpanish::TLocations locations = RealLocations();
  locations.DictPath = FromPath(testing::TestDataDir() / "checker" / "dict");
  return locations;
}

// The counters start at -1, which is no possible count, so a result that was never filled in
// cannot pass for an empty run.
struct TRun {
  int32_t Result = -1;
  int32_t Total = -1;
  Words Reported;
};

// Runs one check and gathers its three outcomes. Words are appended as the callback receives them,
// so both their order and their repeats can be compared: "фийла, фийла" must give two entries. A
// marker of 0 selects the overload without a marker and another value the one that takes it, which
// lets the same rows exercise both forms.
TRun CheckText(TSpellerSpanish& checker, const std::u16string& source, const std::u16string& target,
               TVtSpellerOptions options, char16_t marker = 0) {
  TRun run;
  run.Total = 12345;  // must be reset by the checker
  const TSpellerSpanish::TReportProc report = [&](const std::u16string& w) {
    run.Reported.push_back(w);
  };
  run.Result = marker == 0 ? checker.Check(source, target, options, run.Total, report)
                           : checker.Check(source, target, marker, options, run.Total, report);
  return run;
}

// Joins the words into one UTF-8 line, so a failed comparison prints readable Cyrillic. An empty
// list gives "[]", and git followed by add gives "[git | add]"; order and repeats therefore count
// in the comparison.
std::string Show(const Words& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " | ") + platform::Utf16ToUtf8(w);
  return "[" + text + "]";
}

// With no option set a word is excluded by no rule, which makes this the counterpart for showing
// that an option is what silences a word. The sets below mostly hold a single option, so that a
// case depends on one rule at a time.
constexpr TVtSpellerOptions kNone{};
constexpr TVtSpellerOptions kNumbers{CVtsoExcludeWordsWithNumbers};
constexpr TVtSpellerOptions kMixed{CVtsoExcludeMixedCase};
constexpr TVtSpellerOptions kSimilar{CVtsoExcludeSegmentsWithSimilarSource};
// This option silences НОРЛИТ whatever the source says. The next one asks for the same capitals in
// the source, so a source with "Норлит" leaves НОРЛИТ reported.
constexpr TVtSpellerOptions kUpper{CVtsoExcludeUppercaseWords};
constexpr TVtSpellerOptions kUpperInSource{CVtsoExcludeUppercaseWordsInSource};
constexpr TVtSpellerOptions kAbbreviations{CVtsoExcludeAbbreviations};
// This comparison ignores case, unlike the mixed-case rule: HELP in the source silences help in
// the target, while under kMixed a source with VETTRA does not silence Vettra.
constexpr TVtSpellerOptions kInSource{CVtsoExcludeWordsInSource};
// Works the other way round from kInSource: a Latin word far from the source's words passes, and
// one close to a source word is reported. Gosho passes against "Credits", but acrs is reported
// against "acres" as a likely slip.
constexpr TVtSpellerOptions kLatin{CVtsoExcludeLatinWordsUnlikeSource};
constexpr TVtSpellerOptions kPrefixed{CVtsoExcludePrefixedForms};
constexpr TVtSpellerOptions kSpellings{CVtsoExcludeSourceSpellings};
// The placeholder rows repeat Latin option names such as domain from the source. The second option
// silences those, so that what remains to be decided by the first is the Cyrillic placeholder,
// such as ОБЛАСТТЕКСТ for TEXTDOMAIN.
constexpr TVtSpellerOptions kSpellingsInSource{CVtsoExcludeSourceSpellings,
                                               CVtsoExcludeWordsInSource};
constexpr TVtSpellerOptions kDerived{CVtsoExcludeDerivedForms};
// Sets the sixteen lowest bits at once, for the case that must hold whatever is switched on: a
// Cyrillic word with a Latin letter in it stays reported.
constexpr TVtSpellerOptions kAll = TVtSpellerOptions::FromBits(0xFFFF);

// One row of a rule table. Rows are written as positional initialisers, so a new field belongs at
// the end with a default value, as Marker has; anywhere else it would shift the values of the
// existing rows.
struct TRuleCase {
  const char* Name;
  std::u16string Source;
  std::u16string Target;
  TVtSpellerOptions Options;
  // Compared in target order and with repeats, each word spelt as the target has it, including
  // stress marks, access-key marks and the full stop of an abbreviation.
  Words Expected;
  // Counts the words that were checked, which is not the number reported. Exclusions differ here:
  // "жщ. пщр. пет" counts 3 even when abbreviations are excluded, but "формат MP3" counts 1 with
  // the number option and 2 without it, and a segment skipped for its similar source counts 0.
  // Special words and addresses are not counted either.
  int32_t Total;
  // With 0 the source text decides whether an underscore marks an access key. "Запа_звене" is
  // neither checked nor counted against "Save", but is one checked and reported word against
  // "Sa_ve", or against "Save" when u'_' is given here.
  char16_t Marker = 0;  // the access-key marker the file names
};

// The returned number is compared with the words actually received, not with the expected ones, so
// a wrong word list does not also fail as a wrong result. The total is compared separately because
// excluded words may still be counted. All three are non-fatal checks, so one run shows each
// mismatch.
void ExpectRun(TSpellerSpanish& checker, const TRuleCase& c) {
  const TRun run = CheckText(checker, c.Source, c.Target, c.Options, c.Marker);
  EXPECT_EQ(Show(run.Reported), Show(c.Expected));
  EXPECT_EQ(run.Result, static_cast<int32_t>(run.Reported.size())) << "one per report";
  EXPECT_EQ(run.Total, c.Total) << "words checked";
}

// --- the rules, with the real dictionary -------------------------------------------------

class RealRuleTest : public ::testing::TestWithParam<TRuleCase> {
 protected:
  // Builds the checker once for a whole instantiation instead of once for each row. GoogleTest
  // treats Cases, Marks and Precision as separate suites, so this runs for each of them. The
  // reload is needed by rows that rest on special words, such as "Вж. стр. пет" or the units.
  // Since rows share the checker, a row must not change its state, or the outcome would depend on
  // the order of the rows.
  static void SetUpTestSuite() {
    checker_ = std::make_unique<TSpellerSpanish>(nullptr, RealLocations());
    checker_->ReloadSpecialWords();
  }
  // Releases the checker while the test program is still running, rather than leaving it to the
  // destruction of static objects after main. The next instantiation starts from an empty pointer
  // and builds its own.
  static void TearDownTestSuite() { checker_.reset(); }
  static std::unique_ptr<TSpellerSpanish> checker_;
};
std::unique_ptr<TSpellerSpanish> RealRuleTest::checker_;

TEST_P(RealRuleTest, Reports) {
  ExpectRun(*checker_, GetParam());
}

// The function at the end turns Name into the test's name, so names must be unique within a table
// and hold only ASCII letters, digits and underscores. To work out a row, count the words first:
// "Изпълнете git-фийла и git" has five, since the hyphen separates git from фийла. Both instances
// of git are in the source and pass, so фийла is the one report. In "5 -ичен abc-те" the blank and
// the lower-case abc prevent a joined ending, which leaves ичен, abc and те as three words; те is
// known.
INSTANTIATE_TEST_SUITE_P(
    Cases, RealRuleTest,
    ::testing::Values(
        TRuleCase{"EmptyTarget", u"Open", u"", kNone, {}, 0},
        TRuleCase{"KnownWords", u"Open the file", u"Отвори файла.", kNone, {}, 2},
        TRuleCase{
            "UnknownWordsInTargetOrder", u"", u"фийла и Vettra", kNone, {u"фийла", u"Vettra"}, 3},
        TRuleCase{"EveryInstanceReported", u"", u"фийла, фийла", kNone, {u"фийла", u"фийла"}, 2},
        // Similar source: trimmed at both ends, punctuation may change, letters may not.
        TRuleCase{
            "SimilarSourceSkipsSegment", u"Hello, world!", u" Hello; world? ", kSimilar, {}, 0},
        TRuleCase{"SimilarSourceOptionOff",
                  u"Hello, world!",
                  u" Hello; world? ",
                  kNone,
                  {u"Hello", u"world"},
                  2},
        TRuleCase{"CaseChangeIsNotSimilar", u"Hello", u"hello", kSimilar, {u"hello"}, 1},
        // Mixed case found in the source.
        TRuleCase{"MixedCaseInSource", u"Open Vettra now", u"Отвори Vettra сега", kMixed, {}, 3},
        TRuleCase{
            "MixedCaseOptionOff", u"Open Vettra now", u"Отвори Vettra сега", kNone, {u"Vettra"}, 3},
        TRuleCase{"CapitalisedWordOpeningBothTexts",
                  u"Vettra is ready",
                  u"Vettra е готов",
                  kMixed,
                  {u"Vettra"},
                  3},
        TRuleCase{
            "CapitalisedWordOpeningTargetOnly", u"Start Vettra", u"Vettra стартира", kMixed, {}, 2},
        TRuleCase{"CapitalisedWordOpeningSourceOnly",
                  u"Vettra starts",
                  u"Стартира Vettra",
                  kMixed,
                  {},
                  2},
        TRuleCase{
            "InnerCapitalOpeningBothTexts", u"NorLith is ready", u"NorLith е готов", kMixed, {}, 3},
        TRuleCase{"SourceSearchIsCaseSensitiveAndWhole",
                  u"VETTRA, Vettranet, aVettra",
                  u"Отвори Vettra",
                  kMixed,
                  {u"Vettra"},
                  2},
        TRuleCase{
            "SourceBoundariesAreNonLetters", u"(Vettra) 2Vettra", u"Отвори Vettra", kMixed, {}, 2},
        TRuleCase{"LowercaseWordIsNotMixedCase",
                  u"Open vettra",
                  u"Отвори vettra",
                  kMixed,
                  {u"vettra"},
                  2},
        // UPPERCASE.
        TRuleCase{"UppercaseWordsExcluded", u"", u"Отвори НОРЛИТ", kUpper, {}, 2},
        TRuleCase{"UppercaseOptionOff", u"Open НОРЛИТ", u"Отвори НОРЛИТ", kNone, {u"НОРЛИТ"}, 2},
        TRuleCase{
            "UppercaseFoundInSource", u"Open НОРЛИТ", u"Отвори НОРЛИТ", kUpperInSource, {}, 2},
        TRuleCase{"UppercaseAtStartOfBothTexts",
                  u"НОРЛИТ opens",
                  u"НОРЛИТ отваря",
                  kUpperInSource,
                  {},
                  2},
        TRuleCase{"UppercaseMissingFromSource",
                  u"Open Норлит",
                  u"Отвори НОРЛИТ",
                  kUpperInSource,
                  {u"НОРЛИТ"},
                  2},
        TRuleCase{"UppercaseInSourceIsNotMixedCase",
                  u"Open НОРЛИТ",
                  u"Отвори НОРЛИТ",
                  kMixed,
                  {u"НОРЛИТ"},
                  2},
        // Words also in the source, compared whole and ignoring case.
        TRuleCase{
            "CommandInSource", u"Run git add now", u"Изпълнете git add сега", kInSource, {}, 4},
        TRuleCase{"InSourceOptionOff",
                  u"Run git add now",
                  u"Изпълнете git add сега",
                  kNone,
                  {u"git", u"add"},
                  4},
        TRuleCase{"InSourceIgnoresCase", u"See HELP", u"Вижте help и Git", kInSource, {u"Git"}, 4},
        TRuleCase{
            "OptionLetterInSource", u"  -n, --lines", u"  -n, --lines  редове", kInSource, {}, 3},
        TRuleCase{
            "InSourceOnlyAsAWholeWord", u"gitlab and mygit", u"Вижте git", kInSource, {u"git"}, 2},
        // The Latin word of the source next to a misspelt word shields only itself.
        TRuleCase{"MisspeltNeighbourOfASourceWord",
                  u"Run git-add",
                  u"Изпълнете git-фийла и git",
                  kInSource,
                  {u"фийла"},
                  5},
        TRuleCase{
            "GluedToASourceWord", u"Use git", u"Ползвайте gitфийла", kInSource, {u"gitфийла"}, 2},
        TRuleCase{
            "MixedScriptWordIsNoSourceWord", u"s", u"sпреместете", kInSource, {u"sпреместете"}, 1},
        // Endings joined to a number, a placeholder, a letter or an UPPERCASE Latin word are part
        // of that token; anything else after a hyphen is a word.
        TRuleCase{"HyphenEndings",
                  u"",
                  u"5-и, 20-те, N-тата, М-тото, 16-ичен, URL-ът, <ut>%d</ut>-ти",
                  kNone,
                  {u"N", u"М"},
                  2},
        TRuleCase{"EndingGluedToAPlaceholder", u"", u"<ut>%s</ut>та <ut>%li</ut>д", kNone, {}, 0},
        TRuleCase{"NoEndingAfterASpaceOrALowercaseWord",
                  u"",
                  u"5 -ичен abc-те",
                  kNone,
                  {u"ичен", u"abc"},
                  3},
        TRuleCase{"LongRunAfterANumberIsAWord", u"", u"5-фийлата", kNone, {u"фийлата"}, 1},
        TRuleCase{"MisspeltWordAfterATagIsChecked", u"", u"<b>фийла</b>", kNone, {u"фийла"}, 1},
        // Stress marks: asked without the mark, reported as written.
        TRuleCase{"StressMarks", u"", u"Дай ѝ книгата и промени\u0300те хо\u0300ра", kNone, {}, 6},
        TRuleCase{"MisspeltStressedWord",
                  u"",
                  u"фи\u0300йла и фийлѝ",
                  kNone,
                  {u"фи\u0300йла", u"фийлѝ"},
                  3},
        // Abbreviations: the tokenizer merges a short word with its full stop before a
        // lower-case word.
        TRuleCase{"UnknownAbbreviationReportedWithFullStop",
                  u"",
                  u"жщ. пщр. пет",
                  kNone,
                  {u"жщ.", u"пщр."},
                  3},
        TRuleCase{"AbbreviationsExcludedButCounted", u"", u"жщ. пщр. пет", kAbbreviations, {}, 3},
        // The standard abbreviations are special words: one token each, never checked.
        TRuleCase{"StandardAbbreviations",
                  u"",
                  u"Вж. стр. пет, напр. т.е. вх. и изх. и т.н. (ул. Витоша, 5 млн. лв.)",
                  kNone,
                  {},
                  3},
        TRuleCase{"KnownAbbreviationStem", u"", u"файл. и", kNone, {}, 2},
        TRuleCase{
            "FullStopBeforeCapitalIsNoAbbreviation", u"", u"на жщ. Витоша", kNone, {u"жщ"}, 3},
        // Hyphenated runs.
        TRuleCase{"HyphenatedKnownParts", u"", u"по-добре", kNone, {}, 2},
        TRuleCase{"HyphenatedUnknownFirstPart", u"", u"хип-хоп музика", kNone, {u"хип"}, 3},
        TRuleCase{"HyphenatedUnknownLastPart", u"", u"де-факто", kNone, {u"факто"}, 2},
        // Words with digits.
        TRuleCase{"WordWithDigitsExcluded", u"", u"формат MP3", kNumbers, {}, 1},
        TRuleCase{"WordWithDigitsChecked", u"", u"формат MP3", kNone, {u"MP3"}, 2},
        // Tokens with no letter and no digit (middle dots carry no punctuation flag) are
        // neither checked nor counted; a dot inside a word keeps it a word.
        TRuleCase{"LoneMiddleDotsNotChecked",
                  u"File · Edit",
                  u"Файл · Редактиране ·· край",
                  kNone,
                  {},
                  3},
        TRuleCase{"MiddleDotInsideAWordIsChecked", u"", u"фа\u00B7йл", kNone, {u"фа\u00B7йл"}, 1},
        // Entities are neither checked nor counted.
        TRuleCase{
            "EntitiesNotChecked",
            u"",
            u"Версия 2.0.1 на http://example.com/fiile.html от bug-report@example.org, <b>1995</b>",
            kNone,
            {},
            3}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- words the target writes with marks that are no letters ------------------------------

// Each misspelling next to the same mark on a correct word: the word is checked whole and
// reported as written.
INSTANTIATE_TEST_SUITE_P(
    Marks, RealRuleTest,
    ::testing::Values(
        TRuleCase{"UnderscoreMarkedLikeTheSource",
                  u"_Open",
                  u"_Отвяряне и _Отваряне",
                  kNone,
                  {u"_Отвяряне"},
                  3},
        TRuleCase{"UnderscoreInsideAWord",
                  u"Sa_ve",
                  u"Запа_звене, Запа_зване",
                  kNone,
                  {u"Запа_звене"},
                  2},
        // Neither the file nor the source marks access keys with it: not a marker.
        TRuleCase{"UnderscoreTheEntryDoesNotMark", u"Save", u"Запа_звене", kNone, {}, 0},
        TRuleCase{
            "UnderscoreTheFileNames", u"Save", u"Запа_звене", kNone, {u"Запа_звене"}, 1, u'_'},
        TRuleCase{"MarkerTheFileNames",
                  u"Save",
                  u"Запа~звене Запа~зване",
                  kNone,
                  {u"Запа~звене"},
                  2,
                  u'~'},
        // A name made of two known words: the underscore marks no access key.
        TRuleCase{"UnderscoreJoiningKnownWords",
                  u"FIRST_PAGE or Sa_ve",
                  u"ПЪРВА_СТРАНИЦА или Запа_звене",
                  kNone,
                  {u"Запа_звене"},
                  3},
        TRuleCase{"DoubledUnderscoreIsLiteral", u"_Save", u"Запа__звене", kNone, {}, 0},
        TRuleCase{"IdentifierKeepsItsUnderscore",
                  u"_Open file_name",
                  u"file_name и _Отваряне",
                  kNone,
                  {},
                  2},
        // An ampersand before a letter of a Cyrillic word marks the access key.
        TRuleCase{"AmpersandInsideAWord",
                  u"New win&dow",
                  u"Нов прозоре&ц и прозаре&ц",
                  kNone,
                  {u"прозаре&ц"},
                  4},
        TRuleCase{"AmpersandBeforeAWord", u"&File", u"&Фаил и &Файл", kNone, {u"&Фаил"}, 3},
        TRuleCase{
            "DoubledAmpersandIsLiteral", u"Find && replace", u"Търси && фаил", kNone, {u"фаил"}, 2},
        TRuleCase{"AmpersandOfLatinWordsStays", u"R&D", u"R&D отдел", kNone, {u"R", u"D"}, 3},
        // Zero-width characters separate words; a soft hyphen inside a word is no letter.
        TRuleCase{"ZeroWidthCharactersBreakWords",
                  u"",
                  u"грешкка\u200Bдума и дума\u200B\u200Bфайл\u2060файл\uFEFF",
                  kNone,
                  {u"грешкка"},
                  6},
        TRuleCase{"ZeroWidthJoinersBreakWords",
                  u"",
                  u"\uFEFFфийла\u200Cфайл\u200Dдума",
                  kNone,
                  {u"фийла"},
                  3},
        TRuleCase{"SoftHyphenInsideAWord",
                  u"",
                  u"раз\u00ADделител и гре\u00ADшкка",
                  kNone,
                  {u"гре\u00ADшкка"},
                  3},
        TRuleCase{"SoftHyphenAtAnEdge", u"", u"\u00ADфайл\u00AD фийла", kNone, {u"фийла"}, 2}),
    [](const auto& info) { return std::string(info.param.Name); });

// --- fewer false alarms, no lost error: each case beside one that must stay reported -----

INSTANTIATE_TEST_SUITE_P(
    Precision, RealRuleTest,
    ::testing::Values(
        // Latin words: reported only as a near miss of a source word.
        TRuleCase{"LatinNearMissOfASourceWord",
                  u"Browse the acres",
                  u"Разгледайте acrs",
                  kLatin,
                  {u"acrs"},
                  2},
        TRuleCase{"LatinTwoEditsFromALongSourceWord",
                  u"Set the sysroot",
                  u"Задайте systoot",
                  kLatin,
                  {u"systoot"},
                  2},
        TRuleCase{"LatinTheSourceHasInThePlural",
                  u"Thunars windows",
                  u"прозорци на Thunar",
                  kLatin,
                  {},
                  3},
        TRuleCase{"AcronymTheSourceHasInThePlural",
                  u"Load DLLs",
                  u"Зареждане на DLL-ли и DLX",
                  kLatin,
                  {u"DLX"},
                  5},
        TRuleCase{
            "LatinWordsTheSourceDoesNotHold", u"Credits", u"Превод: Gosho Petrov", kLatin, {}, 3},
        TRuleCase{"LatinWordsWithTheOptionOff",
                  u"Credits",
                  u"Превод: Gosho Petrov",
                  kNone,
                  {u"Gosho", u"Petrov"},
                  3},
        TRuleCase{"LatinLookAlikesOfBulgarianWords",
                  u"N in [5..8]",
                  u"N e 5, ce копира",
                  kLatin,
                  {u"e", u"ce"},
                  4},
        TRuleCase{"OneLatinLetterIsNoNearMiss", u"free inodes", u"свободни i-възли", kLatin, {}, 2},
        // A Latin letter in a Cyrillic word is reported whatever the options.
        TRuleCase{"MixedScriptUnderEveryOption",
                  u"РАЗДEЛИТЕЛ пакeт",
                  u"РАЗДEЛИТЕЛ и ЕДИНИЦА, пакeт",
                  kAll,
                  {u"РАЗДEЛИТЕЛ", u"пакeт"},
                  4},
        TRuleCase{"UppercaseWordUnderTheOption", u"", u"РАЗДЕЛИТЕЛЛ", kUpper, {}, 1},
        TRuleCase{"MixedScriptAbbreviation", u"", u"жщ. пщp. пет", kAbbreviations, {u"пщp."}, 3},
        // Units with prefixes and currencies are special words; misspelt forms are not.
        TRuleCase{"UnitsWithPrefixesAndCurrencies",
                  u"",
                  u"5 килобайта, 3 мебибита, 2 гигахерца, терабайтове, наносекунди, "
                  u"микросекунда, милиампера, 7 ГБ, 10 GiB, 3 евроцента, 4 йени",
                  kNone,
                  {},
                  0},
        TRuleCase{
            "MisspeltUnits", u"", u"киломентри и патабайт", kNone, {u"киломентри", u"патабайт"}, 3},
        // Greek letters and letter-like symbols, and format codes of one letter.
        TRuleCase{
            "GreekAndLetterLikeSymbols", u"", u"μс, kπ и ℤ, µs и фийла", kNone, {u"фийла"}, 3},
        TRuleCase{"FormatCodesAndPromptAnswers",
                  u"[[CC]YY]MMDDhhmm, ^[yY]",
                  u"дд.ММ.гггг и чч:мм, [[ГГ]ГГ]ММДДччмм, ^[yYдДщЩ] и ддума ммдчм",
                  kNone,
                  {u"ддума", u"ммдчм"},
                  4},
        // A standard abbreviation is one though the sentence end took its full stop.
        TRuleCase{"StandardAbbreviationAtTheEnd",
                  u"",
                  u"Готовност за вх./изх. и изхх.",
                  kNone,
                  {u"изхх"},
                  4},
        // The weekday and month abbreviations of the Bulgarian locale are special words.
        TRuleCase{"DateAbbreviations",
                  u"",
                  u"пн, вт, ср, сб; яну, фев, мар, ное, ДЕК и Пнн, янву",
                  kNone,
                  {u"Пнн", u"янву"},
                  3},
        // A list of e-mail addresses without blanks.
        TRuleCase{"EmailAfterAComma", u"", u"a@b.com,c@d.org,фийла", kNone, {u"фийла"}, 1},
        // Prefixed forms of known words; не- only before adjectives and participles.
        TRuleCase{"PrefixedFormsOfKnownWords",
                  u"",
                  u"подмасив нечислов преоразмеряване неинициализиран самообучаващ "
                  u"разпакетиране дерегистриране неизвеждането",
                  kPrefixed,
                  {},
                  8},
        TRuleCase{"NotBeforeAVerbIsAMissingBlank",
                  u"",
                  u"непозволява немога неуспя подмасивв разпакетиранне нестане поддробен полуучени "
                  u"предшиен",
                  kPrefixed,
                  {u"непозволява", u"немога", u"неуспя", u"подмасивв", u"разпакетиранне",
                   u"нестане", u"поддробен", u"полуучени", u"предшиен"},
                  9},
        TRuleCase{"PrefixedFormsWithTheOptionOff",
                  u"",
                  u"подмасив нечислов",
                  kNone,
                  {u"подмасив", u"нечислов"},
                  2},
        // Regular derived forms: the verb or the adjective they come from is known.
        TRuleCase{"DerivedFormsOfKnownWords",
                  u"",
                  u"адресация адресациите мултиплексиран буферира анотиране байцуване четност "
                  u"целочисленост паралелността",
                  kDerived,
                  {},
                  9},
        // Nouns end in -ам and -ира too (волфрам, сатира): only a verb's forms are witnesses.
        TRuleCase{"MisspeltDerivedForms",
                  u"",
                  u"буфурирането адрессация четнност задуржан волфран балсан силване",
                  kDerived,
                  {u"буфурирането", u"адрессация", u"четнност", u"задуржан", u"волфран", u"балсан",
                   u"силване"},
                  7},
        TRuleCase{"DerivedFormsWithTheOptionOff",
                  u"",
                  u"адресация четност",
                  kNone,
                  {u"адресация", u"четност"},
                  2},
        // Cyrillic spellings of source words, letter for letter; a typo spells none.
        TRuleCase{"CyrillicSpellingsOfSourceWords",
                  u"Bruno Haible, Ulrich Drepper: no URLs for the coprocess; Thunar on Xfce; "
                  u"incremental fragmentation",
                  u"Бруно Хаибле, Улрих Дрепер: без УРЛ за копроцеса, копроцесите; Тунар в Ксфце; "
                  u"инкрементална фрагментация",
                  kSpellings,
                  {},
                  14},
        TRuleCase{
            "MisspeltSpellingsOfSourceWords",
            u"Bruno Haible, Ulrich Drepper: no URLs, wildcards, three, the address, above and "
            u"fragmentation",
            u"Брнуо Хаибл, Улрх Дрепр, УРЛЛ, уайлдкардс, Трии, Адресс, анд фрагмантация",
            kSpellings,
            {u"Брнуо", u"Хаибл", u"Улрх", u"Дрепр", u"УРЛЛ", u"уайлдкардс", u"Трии", u"Адресс",
             u"анд", u"фрагмантация"},
            10},
        // An ending in brackets or after a slash makes a word of the word before it.
        TRuleCase{"BracketedEndings",
                  u"",
                  u"ФАЙЛ(ове), ИЗТОЧНИ(ци), знак/ци, ФОРМАТа/тите и НИЗ(овбе)",
                  kNone,
                  {u"овбе"},
                  11},
        // Placeholders in capitals where the source has its own, then in the prose.
        TRuleCase{"PlaceholdersOfTheSource",
                  u"  -d, --domain=TEXTDOMAIN  messages of TEXTDOMAIN\n"
                  u"  -Z,--context REGEXP  kill\n  %[-][WIDTH][.[PREC]]{doxX}LETTER",
                  u"  -d, --domain=ОБЛАСТТЕКСТ  съобщения от ОБЛАСТТЕКСТ\n"
                  u"  -Z,--context РЕГИЗР  убива\n  %[-][ШИР][.[ТЧНС]]{doxX}ЗНАК",
                  kSpellingsInSource,
                  {},
                  14},
        TRuleCase{"PlaceholdersMisspeltOrWithoutAFrame",
                  u"--file=FILE --mode=MODE, [--width=WIDTH] and VAR, --output=FILE",
                  u"--file=ФАЙЛЛ --mode=РЕЖИММ, [--width=ШИР] и ПРОМ, --output=ФАЛЙ",
                  kSpellingsInSource,
                  {u"ФАЙЛЛ", u"РЕЖИММ", u"ПРОМ", u"ФАЛЙ"},
                  10},
        TRuleCase{"SourceSpellingsWithTheOptionOff",
                  u"Bruno Haible: --domain=TEXTDOMAIN",
                  u"Бруно Хаибле: --domain=ОБЛАСТТЕКСТ",
                  kInSource,
                  {u"Бруно", u"Хаибле", u"ОБЛАСТТЕКСТ"},
                  4}),
    [](const auto& info) { return std::string(info.param.Name); });

// How near a Latin word stands to the source's words: the edges of the Latin-word rule.
TEST(SourceLikenessTest, NearMissesSameWordsAndUnlikeOnes) {
  // Word is a single word and Source a whole text that is searched for words like it. Both are
  // given in lower case here, so these rows say nothing about how case is treated.
  struct Row {
    const char* Name;
    std::u16string_view Word;
    std::u16string_view Source;
    TSourceLikeness Expected;
  };
  // acrs lacks one letter of acres and is a near miss, while systxxt differs from sysroot in three
  // places and is unlike it. A plural in -s or -es counts as the same word, not as a near miss.
  // For git against "gist or git" the close word comes first, so the search must not stop at a
  // near miss: a later word that is the same takes precedence.
  const Row rows[] = {
      {"one edit in a short word", u"acrs", u"browse the acres", TSourceLikeness::kNearMiss},
      {"two edits are too many for it", u"axrz", u"browse the acres", TSourceLikeness::kUnlike},
      {"two edits in a longer word", u"systoot", u"the sysroot", TSourceLikeness::kNearMiss},
      {"three are too many", u"systxxt", u"the sysroot", TSourceLikeness::kUnlike},
      {"neighbours swapped", u"teh", u"see the file", TSourceLikeness::kNearMiss},
      {"plural -s", u"thunar", u"thunars windows", TSourceLikeness::kSame},
      {"plural -es", u"box", u"check boxes", TSourceLikeness::kSame},
      {"the word itself", u"grep", u"run grep", TSourceLikeness::kSame},
      {"same beats near", u"git", u"gist or git", TSourceLikeness::kSame},
      {"digits belong to the word", u"mp3", u"play mp3s", TSourceLikeness::kSame},
      {"nothing near", u"petrov", u"translator credits", TSourceLikeness::kUnlike},
      {"empty source", u"petrov", u"", TSourceLikeness::kUnlike},
  };
  // Non-fatal checks with the row's name let the remaining rows run after a failure.
  for (const Row& row : rows)
    EXPECT_EQ(LikenessToSource(row.Word, row.Source), row.Expected) << row.Name;
  // Beyond the limit the distance is the limit plus one, however far the words are.
  EXPECT_EQ(BoundedEditDistance(u"abc", u"xyzuvw", 2), 3u);
  // Two equal strings of 80 letters still give 0.
  EXPECT_EQ(BoundedEditDistance(std::u16string(80, u'a'), std::u16string(80, u'a'), 2), 0u);
  // The strings differ in their last letter alone, yet the expected value is 3, the limit of 2
  // plus one. For words this long the result means "not within the limit" and must not be read as
  // a measured distance.
  EXPECT_EQ(BoundedEditDistance(std::u16string(80, u'a'), std::u16string(79, u'a') + u'b', 2), 3u);
}

// --- rules that need a dictionary holding whole hyphenated words -------------------------

class FixtureRuleTest : public ::testing::TestWithParam<TRuleCase> {};

// Each row gets a checker of its own, and ReloadSpecialWords is not called, so no special words
// take part. What these rows show comes from the dictionary and the handling of hyphens alone.
TEST_P(FixtureRuleTest, Reports) {
  TSpellerSpanish checker(nullptr, FixtureLocations());
  ExpectRun(checker, GetParam());
}

// In "хип-хоп музика" хип is unknown by itself, but the whole run хип-хоп is known, so nothing is
// reported and хоп is not counted: хип and музика make 2. The real dictionary lacks the run and
// gives 3 words and one report for the same text. In "добре-зкз-дума" the known run covers зкз and
// дума is passed over, which again leaves 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FixtureRuleTest,
    ::testing::Values(
        // The unknown first part is asked together with the rest; only it is counted.
        TRuleCase{"UnknownFirstPartJoinedWithRun", u"", u"хип-хоп музика", kNone, {}, 2},
        // A run ending at the unknown part is never asked as a whole.
        TRuleCase{"UnknownLastPartNeverJoined", u"", u"добре-зкз", kNone, {u"зкз"}, 2},
        // The run reaches back before the unknown part and on after it.
        TRuleCase{"RunFromItsFirstToItsLastToken", u"", u"добре-зкз-дума", kNone, {}, 2},
        TRuleCase{"RunIsAskedInItsOwnCase", u"", u"Хип-Хоп", kNone, {u"Хип", u"Хоп"}, 2},
        TRuleCase{"CapitalisedRunKnown", u"", u"Хип-хоп", kNone, {}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(SpellerSpanishTest, TypographicApostropheIsAskedAsApostrophe) {
  // The word is in the fixture dictionary with a plain apostrophe, so the first question below
  // succeeds only if U+2019 is replaced before the dictionary is asked.
  TSpellerSpanish checker(nullptr, FixtureLocations());
  EXPECT_TRUE(checker.IsWordKnown(u"don\u2019t"));
  EXPECT_TRUE(checker.IsWordKnown(u"don't"));
  // The opening quotation mark U+2018 is not treated as an apostrophe, so this spelling stays
  // unknown.
  EXPECT_FALSE(checker.IsWordKnown(u"don\u2018t"));
  // Suggestions get the word exactly as given.
  TStringArray suggestions;
  // The return value must agree with the array. It may be 0, in which case the loop below has
  // nothing to compare.
  const int32_t count = checker.GetSuggestions(u"don\u2019t", suggestions);
  EXPECT_EQ(count, static_cast<int32_t>(suggestions.size()));
  for (const auto& s : suggestions) EXPECT_NE(s, u"don\u2019t");
}

// --- construction, dictionary and callbacks ----------------------------------------------

TEST(SpellerSpanishTest, DefaultsAreTheFilesBesideTheModule) {
  // Built without arguments, so the paths have to come from the module's own directory. The test
  // only reads properties and asks about no word, because the dictionary is loaded on demand and a
  // question would change the status expected below.
  TSpellerSpanish checker;
  const std::u16string dir = FromPath(platform::OwnModuleDir());
  EXPECT_EQ(checker.SpecialWordsFile(), dir + u"/bg_BG.vtsw");
  EXPECT_EQ(checker.TermsFile(), dir + u"/bg_BG.terms");
  EXPECT_EQ(checker.Dict().Lang(), u"bg_BG");
  EXPECT_EQ(checker.Dict().DictPath(), u"");
  EXPECT_EQ(checker.Dict().LibPath(), dir + u"/libhunspell.so");
  EXPECT_EQ(checker.Dict().Status(), THunSpell::stUnloaded) << "nothing loaded yet";
  // The pointer is null until the first ReloadSpecialWords, so a caller has to test it before use.
  // After a reload it is set even if no file was found; the list is then empty.
  EXPECT_EQ(checker.SpecialWords(), nullptr);
  // No load has been tried yet, so a missing dictionary could not be known at this point.
  EXPECT_FALSE(checker.NoDictionary());
  EXPECT_TRUE(checker.Enabled());
}

TEST(SpellerSpanishTest, MissingDictionaryReportsEveryCheckedWord) {
  // Declared before the checker so that it is destroyed after it: a message box raised at any time
  // in the checker's life is recorded instead of shown.
  platform::ScopedRecordingMessageBoxes boxes;
  testing::TempDir empty;
  TSpellerSpanish::TLocations locations = RealLocations();
  // An existing but empty directory takes the dictionary's place, while the wrapper library stays
  // the real one. The load therefore fails for want of dictionary files, not for want of the
  // library.
  locations.DictPath = FromPath(empty.Path());
  TSpellerSpanish checker(nullptr, locations);
  EXPECT_TRUE(checker.Enabled());

  // Both words are correct Bulgarian and are reported because there is nothing that could know
  // them. The number 42 is not a word to check, so it is not reported even now.
  EXPECT_EQ(Show(CheckText(checker, u"", u"Отвори файла 42", kNone).Reported),
            Show({u"Отвори", u"файла"}));
  // Options still exclude what they exclude.
  EXPECT_EQ(CheckText(checker, u"", u"Отвори MP3 ЛИНУКС",
                      TVtSpellerOptions{CVtsoExcludeWordsWithNumbers, CVtsoExcludeUppercaseWords})
                .Reported.size(),
            1u);
  // Two checks have run by now, so a box for each failed question would show here as a larger
  // count. The check is fatal because the next line reads the first element.
  ASSERT_EQ(boxes.shown.size(), 1u) << "the binding tells once";
  EXPECT_EQ(boxes.shown[0].kind, platform::MessageKind::Error);
  // Enabled stays true after the failed load, so it cannot be used to find out whether there is a
  // dictionary.
  EXPECT_TRUE(checker.Enabled());
  // The array starts with an old entry to show that a call without results empties it, instead of
  // leaving the previous word's suggestions in place.
  TStringArray suggestions{u"stale"};
  EXPECT_EQ(checker.GetSuggestions(u"фийла", suggestions), 0);
  EXPECT_TRUE(suggestions.empty());
  // No second handle on a dictionary that is not there, and no second error box.
  EXPECT_EQ(checker.CreateSuggester(), nullptr);
  EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(SpellerSpanishTest, SuggestionsComeFromTheDictionary) {
  TSpellerSpanish checker(nullptr, RealLocations());
  TStringArray suggestions;
  const int32_t count = checker.GetSuggestions(u"фийла", suggestions);
  EXPECT_EQ(count, static_cast<int32_t>(suggestions.size()));
  // Looks for the one correction that matters and leaves the order and the other suggestions open,
  // as those depend on the dictionary's contents.
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), u"файла"), suggestions.end());
}

TEST(SpellerSpanishTest, SuggesterOfItsOwnAnswersOnAnotherThreadWhileTheCheckerChecks) {
  TSpellerSpanish checker(nullptr, RealLocations());
  TStringArray expected;
  // Asked through the checker's own handle first, to have an answer the second handle must match
  // exactly, order included.
  checker.GetSuggestions(u"фийла", expected);
  std::unique_ptr<IVtSuggester> suggester = checker.CreateSuggester();
  // CreateSuggester gives null when there is no dictionary, and the thread below would then call
  // through a null pointer, so the test stops here.
  ASSERT_NE(suggester, nullptr);
  TStringArray suggestions;
  int32_t count = -1;
  // The thread writes count and suggestions, so the test must not read them before the join. The
  // checks made while it runs have to be non-fatal: a fatal one would return from the test and
  // destroy a thread that was not joined, which ends the whole program.
  std::thread other([&] { count = suggester->GetSuggestions(u"фийла", suggestions); });
  // The checker's own handle goes on meanwhile.
  for (int i = 0; i < 200; ++i) EXPECT_FALSE(checker.IsWordKnown(u"фийла"));
  other.join();
  EXPECT_EQ(count, static_cast<int32_t>(suggestions.size()));
  EXPECT_EQ(suggestions, expected);
}

TEST(SpellerSpanishTest, SegmentFormChecksTargetAgainstSource) {
  TSpellerSpanish checker(nullptr, RealLocations());
  int id = 0;
  // The source is what makes the difference here. Vettra has a capital, stands inside the source
  // and is silenced by kMixed, which leaves фийла as the single report among three checked words.
  // If the target were checked without its source, there would be two.
  const TSegmentData segment(&id, u"Open Vettra", u"Отвори Vettra фийла");
  // Calling through the interface shows that the segment form can be reached without knowing the
  // concrete class.
  IVtSpeller& speller = checker;
  int32_t total = -1;
  Words reported;
  const int32_t result = speller.Check(segment, kMixed, total,
                                       [&](const std::u16string& w) { reported.push_back(w); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(total, 3);
  EXPECT_EQ(Show(reported), Show({u"фийла"}));
}

TEST(SpellerSpanishTest, ExceptionFromTheCallbackEndsTheCheck) {
  TSpellerSpanish checker(nullptr, RealLocations());
  int calls = 0;
  int32_t total = 0;
  // Both words are unknown, so without the exception the callback would run twice. One call shows
  // that the check stops at the throw and that the error reaches the caller instead of being
  // swallowed.
  EXPECT_THROW(checker.Check(u"", u"фийла зкз", kNone, total,
                             [&](const std::u16string&) {
                               ++calls;
                               throw std::runtime_error("stop");
                             }),
               std::runtime_error);
  EXPECT_EQ(calls, 1);
  // The checker is still usable afterwards.
  EXPECT_EQ(CheckText(checker, u"", u"фийла зкз", kNone).Result, 2);
}

TEST(SpellerSpanishTest, CheckerIsSharedThroughTheInterface) {
  std::weak_ptr<IVtSpeller> watch;
  {
    std::shared_ptr<IVtSpeller> speller =
        std::make_shared<TSpellerSpanish>(nullptr, RealLocations());
    std::shared_ptr<IVtSpeller> second = speller;
    watch = speller;
    // The first owner lets go, but the second still holds the same object, so it must survive this
    // line. It is destroyed at the end of the block, when the last owner goes, and the weak
    // pointer sees that without keeping it alive.
    speller.reset();
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

// --- special words and addendums ---------------------------------------------------------

class SpecialWordsTest : public ::testing::Test {
 protected:
  // The folder is written to the settings before the list is made, so that the list can find it
  // there. The members are constructed before SetUp runs, so the scoped user directories are
  // already in place when the setting is written.
  void SetUp() override {
    platform::SettingsStore(platform::SettingsHive::CurrentUser)
        .WriteString(TNxAddendumFilesList::kSettingsKey, TNxAddendumFilesList::kSettingsValue,
                     FromPath(folder_.Path()));
    addendums_ = std::make_unique<TNxAddendumFilesList>(u"VettraQASpellerH_bg_BG.");
  }
  // The entry is added first because it supplies the file name to write to. The file appears only
  // after that, so Refresh is needed for the entry to take notice of it, and the active flag is
  // set last. The bytes written begin with the UTF-8 byte order mark, followed by the words as
  // given.
  void WriteAddendum(const std::u16string& name, const std::string& words, bool active) {
    TNxAddendumFile& a = addendums_->AddAddendum(name);
    testing::WriteFileBytes(platform::ToPath(a.FileName()), "\xEF\xBB\xBF" + words);
    a.Refresh();
    a.SetIsActive(active);
  }

  // Members are destroyed in reverse order, so the addendum list goes first, then the folder with
  // its files, and the user directories last. Moving this member down would end the scoped
  // directories while the others still exist.
  testing::ScopedUserDirs userDirs_;
  testing::TempDir folder_;
  std::unique_ptr<TNxAddendumFilesList> addendums_;
};

TEST_F(SpecialWordsTest, ActiveAddendumEntriesMatchOnlyAsWritten) {
  // The text after the tab is a field of the entry and not part of what is matched: the target
  // below holds "New Vettra" without it.
  WriteAddendum(u"Names", "# comment\r\nНорлит\r\nNew Vettra\tProduct\r\n", true);
  WriteAddendum(u"Off", "фийла\r\n", false);
  addendums_->AddAddendum(u"NoFile");  // active, but its file does not exist
  // The checker gets a plain pointer, and the fixture keeps ownership. The list must outlive the
  // checker, which reads it again at the second reload below.
  TSpellerSpanish checker(addendums_.get(), RealLocations());
  checker.ReloadSpecialWords();

  const TRun run =
      CheckText(checker, u"", u"Норлит, НОРЛИТ, норлит и фийла в New Vettra и Vettra", kNone);
  EXPECT_EQ(Show(run.Reported), Show({u"НОРЛИТ", u"норлит", u"фийла", u"Vettra"}));
  // The entries Норлит and "New Vettra" drop out of the count. What remains is НОРЛИТ, норлит, и,
  // фийла, в, и and the lone Vettra, which makes 7.
  EXPECT_EQ(run.Total, 7) << "entries found in the target are not counted";

  // Switching an addendum on takes effect at the next reload.
  addendums_->FindAddendum(u"off")->SetIsActive(true);
  EXPECT_EQ(CheckText(checker, u"", u"фийла", kNone).Result, 1);
  checker.ReloadSpecialWords();
  EXPECT_EQ(CheckText(checker, u"", u"фийла", kNone).Result, 0);
}

TEST_F(SpecialWordsTest, SpecialWordFileEntriesMatchAlsoInCapitals) {
  testing::TempDir dir;
  const fs::path file = dir.Path() / "bg_BG.vtsw";
  // The hexadecimal escapes may run straight into the word only because a Cyrillic letter follows.
  // A Latin letter from a to f or a digit would be read as part of the last escape, and the
  // literal would have to be split.
  testing::WriteFileBytes(file, "\xEF\xBB\xBFНорлит\tOrganisation\r\n");
  TSpellerSpanish::TLocations locations = RealLocations();
  locations.SpecialWordsFile = FromPath(file);
  TSpellerSpanish checker(addendums_.get(), locations);

  // The file already exists, but constructing the checker does not read it, so the word is still
  // unknown here.
  EXPECT_EQ(CheckText(checker, u"", u"Норлит", kNone).Result, 1)
      << "no special words before reload";
  checker.ReloadSpecialWords();
  ASSERT_NE(checker.SpecialWords(), nullptr);
  // One line gives two entries, the word as written and its form in capitals. The addendum list is
  // empty in this test, so both come from the file. An addendum entry gets no such second form.
  EXPECT_EQ(checker.SpecialWords()->Count(), 2);
  const TRun run = CheckText(checker, u"", u"Норлит и НОРЛИТ, не норлит", kNone);
  EXPECT_EQ(Show(run.Reported), Show({u"норлит"}));
  // Норлит and НОРЛИТ are entries and are not counted, which leaves и, не and норлит.
  EXPECT_EQ(run.Total, 3);
}

TEST_F(SpecialWordsTest, MissingFilesGiveAnEmptyList) {
  TSpellerSpanish::TLocations locations = RealLocations();
  locations.SpecialWordsFile = FromPath(folder_.Path() / "none.vtsw");
  // Neither addendums nor a file are available. The reload must still produce a list, because null
  // is the state before any reload.
  TSpellerSpanish checker(nullptr, locations);
  checker.ReloadSpecialWords();
  ASSERT_NE(checker.SpecialWords(), nullptr);
  EXPECT_EQ(checker.SpecialWords()->Count(), 0);
}

TEST_F(SpecialWordsTest, RealSpecialWordFileIsLoaded) {
  TSpellerSpanish checker(nullptr, RealLocations());
  checker.ReloadSpecialWords();
  ASSERT_NE(checker.SpecialWords(), nullptr);
  ASSERT_GT(checker.SpecialWords()->Count(), 0) << "bg_BG.vtsw beside the plug-in";
  // Every entry of the file, alone in a target, is neither checked nor reported.
  const TNxLSpecialWordList& list = *checker.SpecialWords();
  // The reference to the list is used throughout the loop, so the loop must not reload the special
  // words, which could replace the list it is walking. An entry may hold several words or full
  // stops and is checked as one text. The count was tested above, so the loop cannot pass by
  // having nothing to do.
  for (int32_t i = 0; i < list.Count(); ++i) {
    const TRun run = CheckText(checker, u"", list[i].Text(), kNone);
    EXPECT_EQ(run.Result, 0) << platform::Utf16ToUtf8(list[i].Text());
  }
}

// --- the technical-terms list ----------------------------------------------------------

constexpr TVtSpellerOptions kTerms{CVtsoExcludeTechnicalTerms};

class TermsTest : public ::testing::Test {
 protected:
  // Writes the bytes as the terms file and returns locations that name it. Nothing is parsed here:
  // the checker reads the file at its first reload, so dir_ has to exist until then, which it does
  // as a member of the fixture. A second call would overwrite the same file.
  TSpellerSpanish::TLocations WithTerms(const std::string& aBytes) {
    const fs::path file = dir_.Path() / "bg_BG.terms";
    testing::WriteFileBytes(file, aBytes);
    TSpellerSpanish::TLocations locations = RealLocations();
    locations.TermsFile = FromPath(file);
    return locations;
  }
  testing::TempDir dir_;
};

TEST_F(TermsTest, TheListAnswersLikeTheDictionaryWhenTheOptionIsOn) {
  TSpellerSpanish checker(nullptr,
                          WithTerms("# terms\r\nкликване\r\n\nГугъл\nбекенд\nхориз\nверт.\n"));
  checker.ReloadSpecialWords();
  // The comment line and the empty line are not counted, and lines may end in either CR LF or LF.
  // The five entries are кликване, Гугъл, бекенд, хориз and верт with its full stop.
  EXPECT_EQ(checker.Terms().Count(), 5u);
  struct Row {
    const char* name;
    std::u16string target;
    Words on;   // reported with the list
    Words off;  // reported without it
  };
  // The words in the last column must be unknown to the real dictionary, or the rows would not
  // show the list at work. In "верт и хориз" both are reported without the list. With it хориз
  // passes, since its entry has no full stop and serves both the bare word and the abbreviation,
  // while the entry "верт." does not cover a bare верт.
  const Row rows[] = {
      {"a lower-case entry in any case",
       u"кликване, Кликване, КЛИКВАНЕ",
       {},
       {u"кликване", u"Кликване", u"КЛИКВАНЕ"}},
      {"a capitalised entry as written and in capitals, not in lower case",
       u"Гугъл, ГУГЪЛ, гугъл",
       {u"гугъл"},
       {u"Гугъл", u"ГУГЪЛ", u"гугъл"}},
      {"only the forms the list holds", u"бекенд и бекенда", {u"бекенда"}, {u"бекенд", u"бекенда"}},
      {"a misspelt term stays reported",
       u"кликвне и кликване",
       {u"кликвне"},
       {u"кликвне", u"кликване"}},
      {"abbreviations, by their stem or with their full stop",
       u"хориз. и верт. ос",
       {},
       {u"хориз.", u"верт."}},
      {"an entry with its full stop only as an abbreviation",
       u"верт и хориз",
       {u"верт"},
       {u"верт", u"хориз"}},
      {"dictionary words as before", u"Отваряне на файла", {}, {}},
  };
  for (const Row& row : rows) {
    // Adds the row's name to any failure in this pass of the loop, which the joined word lists
    // alone would not identify.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Show(CheckText(checker, u"", row.target, kTerms).Reported), Show(row.on));
    EXPECT_EQ(Show(CheckText(checker, u"", row.target, kNone).Reported), Show(row.off));
    // Counted the same either way: the list changes what is known, not what is checked.
    EXPECT_EQ(CheckText(checker, u"", row.target, kTerms).Total,
              CheckText(checker, u"", row.target, kNone).Total);
  }
}

TEST_F(TermsTest, TheListIsReadAtTheFirstReloadOnly) {
  TSpellerSpanish checker(nullptr, WithTerms("кликване\n"));
  EXPECT_EQ(CheckText(checker, u"", u"кликване", kTerms).Result, 1) << "nothing read yet";
  checker.ReloadSpecialWords();
  EXPECT_EQ(CheckText(checker, u"", u"кликване", kTerms).Result, 0);
  // Empties the file between the two reloads. If the second reload read it again, the word would
  // be unknown and reported, so a result of 0 shows that the first reading is kept.
  testing::WriteFileBytes(dir_.Path() / "bg_BG.terms", "");
  checker.ReloadSpecialWords();
  EXPECT_EQ(CheckText(checker, u"", u"кликване", kTerms).Result, 0) << "read once, kept";
}

TEST_F(TermsTest, MissingListChecksWithTheDictionaryAlone) {
  TSpellerSpanish::TLocations locations = RealLocations();
  locations.TermsFile = FromPath(dir_.Path() / "none.terms");
  TSpellerSpanish checker(nullptr, locations);
  checker.ReloadSpecialWords();
  // A missing file is no error and leaves an empty list. With the option on, the term is then
  // reported like other words the dictionary lacks.
  EXPECT_TRUE(checker.Terms().Empty());
  EXPECT_EQ(Show(CheckText(checker, u"", u"кликване", kTerms).Reported), Show({u"кликване"}));
}

TEST(SpellerSpanishTest, RealTermsListIsLoadedAndKnowsEveryEntry) {
  TSpellerSpanish::TLocations locations = RealLocations();
  // RealLocations names a terms file that does not exist, so the built list has to be set
  // explicitly here.
  locations.TermsFile = FromPath(testing::BinDir() / "bg_BG.terms");
  TSpellerSpanish checker(nullptr, locations);
  checker.ReloadSpecialWords();
  ASSERT_GT(checker.Terms().Count(), 300u) << "bg_BG.terms beside the plug-in";
  // The file is read a second time as raw bytes, so that the entries to test come from the file
  // itself and not from the list the checker made of it.
  const std::string bytes = testing::ReadFileBytes(testing::BinDir() / "bg_BG.terms");
  size_t checked = 0;
  for (size_t at = 0; at < bytes.size();) {
    // The last line may have no line feed, and find then returns npos. Without the limit to the
    // size, adding one below would wrap round to 0 and the loop would start again from the first
    // line without end.
    const size_t end = std::min(bytes.find('\n', at), bytes.size());
    const std::string line = bytes.substr(at, end - at);
    // Moves on before the test for comments, since the continue below would otherwise come back to
    // the same line forever.
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const std::u16string entry = platform::Utf8ToUtf16(line);
    // Each entry is one word the dictionary does not know, reported without the list; an
    // abbreviation stands before a lower-case word, where it keeps its full stop.
    const std::u16string text = entry + u" и още";
    // Units and currencies are special words too (мегабайта, евро): known either way.
    int32_t special = 0;
    // Only the answer is used; the position is needed as an argument.
    const bool alsoSpecial = checker.SpecialWords()->BinarySearch(entry, special);
    EXPECT_EQ(CheckText(checker, u"", text, kNone).Result, alsoSpecial ? 0 : 1) << line;
    EXPECT_EQ(CheckText(checker, u"", text, kTerms).Result, 0) << line;
    // An entry with its own full stop is left out, because the word after it would be in capitals
    // here. A full stop before a capital ends a sentence and is not taken as part of an
    // abbreviation, so such an entry would not match.
    if (entry.back() != u'.') {
      const std::u16string upper = platform::ToUpperInvariant(entry) + u" И ОЩЕ";
      EXPECT_EQ(CheckText(checker, u"", upper, kTerms).Result, 0) << line;
    }
    ++checked;
  }
  // Ties the file to the list: a line that the checker dropped, split or merged with another would
  // make the two numbers differ.
  EXPECT_EQ(checked, checker.Terms().Count());
}

// --- the two text rules on their own -----------------------------------------------------

struct TSimilarCase {
  const char* Name;
  std::u16string Source;
  std::u16string Target;
  bool Similar;
};

class SimilarTextTest : public ::testing::TestWithParam<TSimilarCase> {};

TEST_P(SimilarTextTest, Decides) {
  // The rule is a static function, so these rows need neither a dictionary nor a checker.
  EXPECT_EQ(TSpellerSpanish::IsSimilarText(GetParam().Source, GetParam().Target),
            GetParam().Similar);
}

// The rows describe three steps. Blanks and control characters are cut at both ends, then the
// lengths must agree, then letters and digits must be equal place by place while other characters
// may stand for one another. So "a+b" is similar to "a-b", but "ab" is not similar to "ab."
// because of the length. A non-breaking space is not cut at the end, which makes "ab" with one
// longer than "ab", yet inside a text it may replace a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimilarTextTest,
    ::testing::Values(TSimilarCase{"Equal", u"abc", u"abc", true},
                      TSimilarCase{"BothEmpty", u"", u"", true},
                      TSimilarCase{"EmptyAfterTrimming", u" \t", u"\r\n", true},
                      TSimilarCase{"TrailingControlsTrimmed", u"abc\t\n", u"abc  ", true},
                      TSimilarCase{"LeadingBlanksTrimmed", u"  a.b", u"a,b", true},
                      TSimilarCase{"PunctuationChanged", u"Hello, world!", u" Hello; world? ",
                                   true},
                      TSimilarCase{"SymbolChanged", u"a+b", u"a-b", true},
                      TSimilarCase{"LetterChanged", u"Hello", u"hello", false},
                      TSimilarCase{"CyrillicLetterChanged", u"дума", u"думи", false},
                      TSimilarCase{"DigitChanged", u"v1", u"v2", false},
                      TSimilarCase{"LetterForPunctuation", u"a.b", u"aab", false},
                      TSimilarCase{"LengthDiffers", u"ab", u"ab.", false},
                      TSimilarCase{"NonBreakingSpaceNotTrimmed", u"ab\u00A0", u"ab", false},
                      TSimilarCase{"NonBreakingSpaceForSpace", u"a b", u"a\u00A0b", true}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TWholeWordCase {
  const char* Name;
  std::u16string Word;
  std::u16string Text;
  // Positions count from 1, which leaves 0 free to mean that nothing was found.
  int32_t Pos;  // 0: not found
};

class WholeWordTest : public ::testing::TestWithParam<TWholeWordCase> {};

TEST_P(WholeWordTest, Finds) {
  // Starts at a value no row expects, so the rows with 0 also show that the function sets the
  // position when it finds nothing.
  int32_t pos = -1;
  const bool found = TSpellerSpanish::FindWholeWord(GetParam().Word, GetParam().Text, pos);
  EXPECT_EQ(found, GetParam().Pos != 0);
  EXPECT_EQ(pos, GetParam().Pos);
}

// A match counts when no letter stands directly before or after it; digits and brackets are
// boundaries, and a Cyrillic letter is as much a letter as a Latin one. A rejected match must not
// end the search. In "Sofianet Sofia" the one at 1 is followed by n, so the answer is 10. In "aaa
// aa" the matches at 1 and 2 both touch another a, and the one at 5 is taken. An empty word is not
// found anywhere.
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeWordTest,
    ::testing::Values(TWholeWordCase{"Alone", u"Sofia", u"Sofia", 1},
                      TWholeWordCase{"InBrackets", u"Sofia", u"(Sofia)", 2},
                      TWholeWordCase{"AfterDigit", u"Sofia", u"2Sofia", 2},
                      TWholeWordCase{"OtherCase", u"Sofia", u"SOFIA", 0},
                      TWholeWordCase{"PartOfLongerWord", u"Sofia", u"Sofianet", 0},
                      TWholeWordCase{"AfterLetter", u"Sofia", u"aSofia", 0},
                      TWholeWordCase{"LaterOccurrenceCounts", u"Sofia", u"Sofianet Sofia", 10},
                      TWholeWordCase{"OverlappingRetry", u"aa", u"aaa aa", 5},
                      TWholeWordCase{"CyrillicNeighbour", u"Vettra", u"жVettra Vettra", 9},
                      TWholeWordCase{"EmptyWord", u"", u"abc", 0},
                      TWholeWordCase{"EmptyText", u"abc", u"", 0}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vettra
