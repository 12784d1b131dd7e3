#include "engine/source_spelling.h"

#include <bitset>
#include <cstddef>

#include "engine/char_flags.h"
#include "engine/source_likeness.h"

namespace vettra {

namespace {

// The Latin spellings of each Bulgarian letter, in the order of kLetters: the Streamlined System
// and the spellings names and English words are usually written back with.
constexpr std::u16string_view kLetters = u"абвгдежзийклмнопрстуфхцчшщъьюя";
// clang-format off
constexpr std::u16string_view kLatinOf[] = {
    u"a", u"b", u"v|w", u"g", u"d", u"e", u"zh|j|g", u"z|s", u"i|y|ee", u"y|i|j", u"k|c|ck|q",
    u"l", u"m", u"n", u"o", u"p", u"r", u"s|c", u"t|th", u"u|oo|w", u"f|ph", u"h|ch|kh|x",
    u"ts|tz|c|z", u"ch", u"sh", u"sht|st", u"a|u|e|o", u"y|", u"yu|iu|u", u"ya|ia"};
// clang-format on
static_assert(std::size(kLatinOf) == 30);

constexpr size_t kMaxLength = 32;

// Endings Bulgarian gives a word it borrows (копроцеса, копроцесът), longer ones first; the
// spelling before them must be whole and of four letters or more, since a short Bulgarian word
// may spell an English one (три, three) and its typo would pass for an ending (Трии).
constexpr std::u16string_view kEndings[] = {u"овете", u"ите", u"ове", u"ът", u"ят",
                                            u"та",    u"то",  u"а",   u"я",  u"и"};
constexpr size_t kMinSpelled = 4;

std::u16string_view LatinOf(char16_t aLetter) {
  const size_t at = kLetters.find(aLetter);
  return at == std::u16string_view::npos ? std::u16string_view() : kLatinOf[at];
}

// Whether aCyrillic from aFrom spells aLatin from aAt; aTried marks the pairs that do not.
bool Spells(std::u16string_view aCyrillic, size_t aFrom, std::u16string_view aLatin, size_t aAt,
            std::bitset<(kMaxLength + 1) * (kMaxLength + 1)>& aTried) {
  if (aFrom == aCyrillic.size()) return aAt == aLatin.size();
  const size_t cell = aFrom * (kMaxLength + 1) + aAt;
  if (aTried[cell]) return false;
  aTried[cell] = true;
  // Two letters for one: Linux as Линукс, Java as Джава.
  if (aFrom + 1 < aCyrillic.size() && aAt < aLatin.size()) {
    const std::u16string_view pair = aCyrillic.substr(aFrom, 2);
    if (((pair == u"кс" && aLatin[aAt] == u'x') || (pair == u"дж" && aLatin[aAt] == u'j')) &&
        Spells(aCyrillic, aFrom + 2, aLatin, aAt + 1, aTried))
      return true;
  }
  std::u16string_view options = LatinOf(aCyrillic[aFrom]);
  if (options.empty()) return false;
  while (true) {
    const size_t bar = options.find(u'|');
    const std::u16string_view piece = options.substr(0, bar);
    if (aLatin.substr(aAt).starts_with(piece)) {
      size_t next = aAt + piece.size();
      if (Spells(aCyrillic, aFrom + 1, aLatin, next, aTried)) return true;
      // Drepper as Дрепер: a doubled letter written once.
      if (!piece.empty() && next < aLatin.size() && aLatin[next] == piece.back() &&
          Spells(aCyrillic, aFrom + 1, aLatin, next + 1, aTried))
        return true;
    }
    if (bar == std::u16string_view::npos) return false;
    options.remove_prefix(bar + 1);
  }
}

// Bulgarian suffixes of borrowed words and the English ones they stand for (фрагментация for
// fragmentation, инкрементален for incremental), with their forms.
struct TSuffixPair {
  std::u16string_view Bulgarian;
  std::u16string_view English;
};
constexpr TSuffixPair kSuffixPairs[] = {
    {u"ациите", u"ations"}, {u"ацията", u"ation"}, {u"ации", u"ations"}, {u"ация", u"ation"},
    {u"алните", u"al"},     {u"алният", u"al"},    {u"алната", u"al"},   {u"алното", u"al"},
    {u"алния", u"al"},      {u"ален", u"al"},      {u"ална", u"al"},     {u"ално", u"al"},
    {u"ални", u"al"}};

// A whole Latin word of the source ending in aEnglishSuffix, less that suffix, or without it
// also that word less a plural -s.
bool SpellsWord(std::u16string_view aCyrillicLower, std::u16string_view aSourceLower,
                std::u16string_view aEnglishSuffix = {}) {
  if (aCyrillicLower.empty() || aCyrillicLower.size() > kMaxLength) return false;
  return AnyWordOf(aSourceLower, [&](std::u16string_view aWord) {
    bool latin = aWord.size() <= kMaxLength;
    for (const char16_t c : aWord) latin = latin && IsAsciiLetter(c);
    // Each Bulgarian letter stands for one to three Latin ones.
    if (!latin || aWord.size() < aCyrillicLower.size() / 2 ||
        aWord.size() > 3 * aCyrillicLower.size())
      return false;
    std::bitset<(kMaxLength + 1) * (kMaxLength + 1)> tried;
    if (!aEnglishSuffix.empty()) {
      return aWord.size() > aEnglishSuffix.size() && aWord.ends_with(aEnglishSuffix) &&
             Spells(aCyrillicLower, 0, aWord.substr(0, aWord.size() - aEnglishSuffix.size()), 0,
                    tried);
    }
    if (Spells(aCyrillicLower, 0, aWord, 0, tried)) return true;
    // УРЛ for URLs: the translation has its own plural.
    if (aWord.size() <= 2 || aWord.back() != u's') return false;
    tried.reset();
    return Spells(aCyrillicLower, 0, aWord.substr(0, aWord.size() - 1), 0, tried);
  });
}

}  // namespace

bool SpellsSourceWord(std::u16string_view aCyrillicLower, std::u16string_view aSourceLower) {
  if (SpellsWord(aCyrillicLower, aSourceLower)) return true;
  for (const std::u16string_view ending : kEndings) {
    if (aCyrillicLower.size() >= ending.size() + kMinSpelled && aCyrillicLower.ends_with(ending) &&
        SpellsWord(aCyrillicLower.substr(0, aCyrillicLower.size() - ending.size()), aSourceLower))
      return true;
  }
  for (const TSuffixPair& pair : kSuffixPairs) {
    if (aCyrillicLower.size() >= pair.Bulgarian.size() + kMinSpelled &&
        aCyrillicLower.ends_with(pair.Bulgarian) &&
        SpellsWord(aCyrillicLower.substr(0, aCyrillicLower.size() - pair.Bulgarian.size()),
                   aSourceLower, pair.English))
      return true;
  }
  return false;
}

}  // namespace vettra
