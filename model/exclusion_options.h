/*
 * Holds the wording of the speller's exclusion options in one constant table, so that code in need
 * of a name, caption or help text can read a row instead of keeping its own list. Two compile-time
 * checks tie the table to the enumeration: one compares the number of rows with the number of
 * options, the other walks the rows and tests position and texts. Once both hold, an option's
 * value serves directly as its index into the table.
 */
#pragma once

// Every exclusion option with its names, in option order: the command line's name, the short
// name of the options frame's summary, the caption of its check box and the help text of the
// help page's option list. A new option is one enumerator in speller_options.h and one row here.

#include <array>
#include <string_view>

#include "model/speller_options.h"

namespace vettra {

// Rows fill these fields by position, and four of the five share one type, so two texts given in
// the wrong order still compile. A text left off at the end of a row becomes an empty view, which
// ExclusionOptionsInOrder rejects.
struct TExclusionOptionInfo {
  TVtSpellerOption Option;
  // Written in lower case with hyphens and no blanks in each row, so it can stand as one word on a
  // command line.
  std::string_view CliName;
  std::string_view ShortName;
  std::string_view Caption;
  std::string_view HelpText;  // what the option leaves out, as the help page says it
};

// The array takes its size from the rows, which is what gives the count check below something to
// compare. Neighbouring string literals join into one text, so the blank between two words has to
// stand inside one of the pieces. The help text of "uppercase-in-source" speaks of the previous
// option and so relies on "uppercase" staying directly before it.
inline constexpr std::array kExclusionOptions{
    TExclusionOptionInfo{CVtsoExcludeWordsWithNumbers, "numbers", "Words with numbers",
                         "Words with numbers", "words that contain a digit"},
    TExclusionOptionInfo{CVtsoExcludeMixedCase, "mixed-case", "Mixed case words in source",
                         "Words in mixed case with a match in source text",
                         "words such as eMail or MacLeod that also stand in the segment's source "
                         "text"},
    TExclusionOptionInfo{CVtsoExcludeSegmentsWithSimilarSource, "similar",
                         "Segments with source=target",
                         "Segments where target text matches source text",
                         "every word of a segment whose target repeats its source"},
    TExclusionOptionInfo{CVtsoExcludeUppercaseWords, "uppercase", "UPPERCASE words",
                         "Words in UPPERCASE", "words written entirely in capitals"},
    TExclusionOptionInfo{CVtsoExcludeUppercaseWordsInSource, "uppercase-in-source",
                         "UPPERCASE words in source",
                         "Words in UPPERCASE with a match in source text",
                         "words in capitals that also stand in the source text (included in the "
                         "previous option when that is on)"},
    TExclusionOptionInfo{CVtsoExcludeAbbreviations, "abbreviations", "Abbreviations",
                         "Abbreviations", "abbreviations"},
    TExclusionOptionInfo{CVtsoExcludeWordsInSource, "in-source", "Words in source",
                         "Words also in the source",
                         "words that stand whole in the segment's source text, in any case"},
    TExclusionOptionInfo{CVtsoExcludeTechnicalTerms, "terms", "Technical terms",
                         "Words in the technical-terms list",
                         "words of the technical-terms list beside the dictionary (bg_BG.terms): "
                         "terms that the Bulgarian translations of many independent programs "
                         "write the same way"},
    TExclusionOptionInfo{CVtsoExcludeLatinWordsUnlikeSource, "latin-unlike-source",
                         "Latin words unlike source",
                         "Latin words that are no near miss of a source word",
                         "words in Latin letters unless the source holds a word one or two letters "
                         "away (acrs beside acres stays reported) or the word looks like a "
                         "Bulgarian one (ce for се)"},
    TExclusionOptionInfo{CVtsoExcludePrefixedForms, "prefixed-forms", "Prefixed forms",
                         "Prefixed forms of known words",
                         "a known word of four letters or more behind a prefix such as под-, пре-, "
                         "само-; не- only before an adjective or participle (нечислов), since "
                         "непозволява misses a blank"},
    TExclusionOptionInfo{CVtsoExcludeSourceSpellings, "source-spellings",
                         "Source words in Cyrillic",
                         "Source words and placeholders written in Cyrillic",
                         "Cyrillic words that spell a Latin word of the source letter for letter "
                         "(Бруно for Bruno, УРЛ for URL), and words in capitals that stand where "
                         "the source has a placeholder in capitals (--domain=ОБЛАСТТЕКСТ for "
                         "--domain=TEXTDOMAIN)"},
    TExclusionOptionInfo{
        CVtsoExcludeDerivedForms, "derived-forms", "Derived forms",
        "Regular derived forms of known words",
        "forms of an -ирам verb or its -ация noun when the dictionary knows the "
        "verb (адресация beside адресирам), the verbal noun and participle of an "
        "-ам verb beside its past participle (байцуване beside байцувал), and -ност "
        "nouns of a known -ен adjective (четност beside четен)"},
};

// Catches an option added without its row: eleven rows in the right order would pass the order
// check, which looks only at rows that exist.
static_assert(kExclusionOptions.size() == kVtSpellerOptionCount,
              "one row of kExclusionOptions per exclusion option");

constexpr bool ExclusionOptionsInOrder() {
  for (std::size_t i = 0; i < kExclusionOptions.size(); ++i) {
    const TExclusionOptionInfo& row = kExclusionOptions[i];
    // The option is compared as a number with its position. If the first two rows changed places,
    // row 0 would hold CVtsoExcludeMixedCase, whose value is 1, and the build would stop. A row
    // entered twice fails the same way at its second place.
    if (row.Option != i || row.CliName.empty() || row.ShortName.empty() || row.Caption.empty() ||
        row.HelpText.empty()) {
      return false;
    }
  }
  return true;
}
static_assert(ExclusionOptionsInOrder(),
              "row i of kExclusionOptions is option i, with every name filled in");

}  // namespace vettra
