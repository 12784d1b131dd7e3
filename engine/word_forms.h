#pragma once

// How Bulgarian writes some words that are no words of their own or that the dictionary holds
// in another form: an ending joined to a number, a placeholder or a Latin name (5-и, %sта,
// URL-ът), a vowel marked for stress with a grave accent (ѝ, ѐ, or U+0300 after a vowel), and
// a known word behind a prefix (подмасив, нечислов).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nxl_word.h"

namespace vettra {

// The token at aIndex is a Cyrillic ending that belongs to the token before it: glued to a
// placeholder, or joined by a hyphen to a number, a placeholder, a single letter or an
// UPPERCASE Latin word, with nothing between them.
bool IsAttachedEnding(const std::vector<TNxLWord>& aWords, size_t aIndex,
                      std::u16string_view aText);

// ФАЙЛ(ове), ИЗТОЧНИ(ци), знак/ци: when the token at aIndex is a Cyrillic ending glued by "(" or
// "/" to the word before it, that word; empty otherwise. Whether the two make a word is the
// dictionary's to say.
std::u16string_view WordBeforeBracketedEnding(const std::vector<TNxLWord>& aWords, size_t aIndex,
                                              std::u16string_view aText);

// The text holds a stress mark: U+045D, U+0450, or U+0300 after a Cyrillic vowel.
bool HasStressMark(std::u16string_view aWord);
// The word is a word but for its combining stress marks, the only characters that gave it the
// Other flag.
bool IsWordWithCombiningStress(const TNxLWord& aWord, std::u16string_view aText);
// The word without its stress marks: ѝ as и, ѐ as е, a combining U+0300 left out.
std::u16string WithoutStressMarks(std::u16string_view aWord);

// Prefixes that make words of known words: подмасив, преоразмеряване, самообучение. Longer
// ones first, so that пред- is tried before пре-.
inline constexpr std::u16string_view kWordPrefixes[] = {
    u"псевдо", u"свръх", u"между", u"много", u"супер", u"мулти", u"анти", u"полу", u"пред",
    u"пост",   u"само",  u"под",   u"пре",   u"над",   u"без",   u"раз",  u"де"};
// не- makes words of adjectives and participles only (нечислов, неинициализиран): before a verb
// it is a missing blank (непозволява for не позволява).
inline constexpr std::u16string_view kNegativePrefix = u"не";
// A verbal noun with its article (извеждането, изпълненията), which не- may precede
// (неизвеждането) and no verb form is spelt like: стане, a verb, ends in -не too.
bool IsDefiniteVerbalNoun(std::u16string_view aLower);
inline constexpr size_t kMinPrefixedWord = 4;

// Forms whose being known shows aWord (lower case) to be an adjective or participle: the
// masculine form with the short definite article, which only they have (числов → числовия,
// направена → направения, известни → известния). Filled into aForms, which is returned.
const std::vector<std::u16string>& AdjectiveWitnesses(std::u16string_view aWord,
                                                      std::vector<std::u16string>& aForms);

// Forms whose being known shows aWord (lower case) to be a regular derived form: any form of
// an -ирам verb or its -ация noun beside the verb (адресация, мултиплексиран beside адресирам,
// мултиплексиране), the verbal noun and participle of an -ам or -ям verb beside its past
// participle (зацикляне beside зациклял), an -ност noun beside its -ен adjective (четност beside
// четен, целочисленост beside целочислен). Filled into aForms, which is returned.
const std::vector<std::u16string>& DerivedFormWitnesses(std::u16string_view aWord,
                                                        std::vector<std::u16string>& aForms);

}  // namespace vettra
