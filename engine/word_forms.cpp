#include "engine/word_forms.h"

#include "engine/char_flags.h"
#include "platform/text.h"

namespace vettra {

namespace {

constexpr char16_t kCombiningGrave = u'\u0300';
constexpr char16_t kIWithGrave = u'\u045D';
constexpr char16_t kIeWithGrave = u'\u0450';
// Endings such as -и, -те, -тата, -ичен, -ичния; a longer run is a word.
constexpr size_t kMaxEndingLength = 5;

bool IsCyrillic(char16_t c) {
  return c >= u'\u0400' && c <= u'\u04FF';
}
bool IsCyrillicVowel(char16_t c) {
  return std::u16string_view(u"аеиоуъюяѝѐАЕИОУЪЮЯ").find(c) != std::u16string_view::npos;
}

bool IsCyrillicEnding(std::u16string_view aText) {
  if (aText.empty() || aText.size() > kMaxEndingLength) return false;
  for (char16_t c : aText)
    if (!IsCyrillic(c) || !platform::IsLowerLetter(c)) return false;
  return true;
}

bool Touches(const TNxLWord& aLeft, const TNxLWord& aRight) {
  return aLeft.FPos + aLeft.FLen == aRight.FPos;
}

bool IsPlaceholder(const TNxLWord& aWord, std::u16string_view aText) {
  return aWord.FClass == TNxLWord::wcTag && aText.substr(aWord.FPos, 4) == u"<ut>";
}

// What an ending joined by a hyphen belongs to: 5-и, %d-те, N-тата, М-тото, URL-ът.
bool TakesHyphenEnding(const TNxLWord& aWord, std::u16string_view aText) {
  if (aWord.FClass == TNxLWord::wcNumber || IsPlaceholder(aWord, aText)) return true;
  // An acronym may be a special word of its own (URL-ът).
  if (aWord.FClass != TNxLWord::wcWord && aWord.FClass != TNxLWord::wcOther) return false;
  const std::u16string_view text = aWord.TextView(aText);
  if (text.size() == 1) return platform::IsLetter(text[0]);
  for (char16_t c : text)
    if (!IsAsciiLetter(c) || platform::IsLowerLetter(c)) return false;
  return true;
}

}  // namespace

bool IsAttachedEnding(const std::vector<TNxLWord>& aWords, size_t aIndex,
                      std::u16string_view aText) {
  if (aIndex == 0) return false;
  const TNxLWord& word = aWords[aIndex];
  if (!IsCyrillicEnding(word.TextView(aText))) return false;
  const TNxLWord& before = aWords[aIndex - 1];
  if (!Touches(before, word)) return false;
  if (IsPlaceholder(before, aText)) return true;
  if (aIndex < 2 || before.FClass != TNxLWord::wcSymbol || before.FFlags != TNxLWord::scMinus)
    return false;
  const TNxLWord& host = aWords[aIndex - 2];
  return Touches(host, before) && TakesHyphenEnding(host, aText);
}

std::u16string_view WordBeforeBracketedEnding(const std::vector<TNxLWord>& aWords, size_t aIndex,
                                              std::u16string_view aText) {
  if (aIndex < 2) return {};
  const TNxLWord& word = aWords[aIndex];
  const TNxLWord& mark = aWords[aIndex - 1];
  const TNxLWord& host = aWords[aIndex - 2];
  if (!IsCyrillicEnding(word.TextView(aText)) || mark.FLen != 1 || !Touches(mark, word) ||
      !Touches(host, mark) || host.FClass != TNxLWord::wcWord)
    return {};
  const char16_t c = aText[static_cast<size_t>(mark.FPos)];
  return c == u'(' || c == u'/' ? host.TextView(aText) : std::u16string_view();
}

bool HasStressMark(std::u16string_view aWord) {
  for (size_t i = 0; i < aWord.size(); ++i) {
    const char16_t c = aWord[i];
    if (c == kIWithGrave || c == kIeWithGrave) return true;
    if (c == kCombiningGrave && i > 0 && IsCyrillicVowel(aWord[i - 1])) return true;
  }
  return false;
}

bool IsWordWithCombiningStress(const TNxLWord& aWord, std::u16string_view aText) {
  constexpr uint16_t kNotWord =
      TNxLWord::cfPunctuation | TNxLWord::cfSeparator | TNxLWord::cfSymbol;
  if (aWord.FClass != TNxLWord::wcWord || (aWord.FFlags & TNxLWord::cfOther) == 0 ||
      (aWord.FFlags & kNotWord) != 0)
    return false;
  const std::u16string_view text = aWord.TextView(aText);
  bool marked = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == kCombiningGrave && i > 0 && IsCyrillicVowel(text[i - 1])) {
      marked = true;
    } else if (!platform::IsLetter(c) && !platform::IsDecimalDigit(c)) {
      return false;
    }
  }
  return marked;
}

std::u16string WithoutStressMarks(std::u16string_view aWord) {
  std::u16string plain;
  plain.reserve(aWord.size());
  for (size_t i = 0; i < aWord.size(); ++i) {
    const char16_t c = aWord[i];
    if (c == kIWithGrave) {
      plain.push_back(u'и');
    } else if (c == kIeWithGrave) {
      plain.push_back(u'е');
    } else if (c != kCombiningGrave || i == 0 || !IsCyrillicVowel(aWord[i - 1])) {
      plain.push_back(c);
    }
  }
  return plain;
}

bool IsDefiniteVerbalNoun(std::u16string_view aLower) {
  return aLower.size() > 6 && (aLower.ends_with(u"нето") || aLower.ends_with(u"нията"));
}

const std::vector<std::u16string>& AdjectiveWitnesses(std::u16string_view aWord,
                                                      std::vector<std::u16string>& aForms) {
  aForms.clear();
  auto add = [&](size_t aKeep, std::u16string_view aEnding) {
    aForms.emplace_back(aWord.substr(0, aKeep));
    aForms.back() += aEnding;
  };
  // At least two letters of stem before the ending.
  auto endsWith = [&](std::u16string_view aEnding) {
    return aWord.size() >= aEnding.size() + 2 && aWord.ends_with(aEnding);
  };
  const size_t n = aWord.size();
  if (n < 3 || !IsCyrillic(aWord.back())) return aForms;
  if (endsWith(u"ият")) {
    add(n - 1, u"");  // числовият: числовия
  } else if (endsWith(u"ия")) {
    add(n - 2, u"ата");  // числовия: числовата, which a noun such as версия has not
  } else if (endsWith(u"ата") || endsWith(u"ото") || endsWith(u"ите")) {
    add(n - 3, u"ия");
  } else if (endsWith(u"и")) {
    add(n, u"я");  // числови, известни, немски
  } else if (endsWith(u"а") || endsWith(u"о")) {
    add(n - 1, u"ия");  // числова, направена, известно
  } else if (!IsCyrillicVowel(aWord.back())) {
    add(n, u"ия");                            // числов, инициализиран
    if (endsWith(u"ен")) add(n - 2, u"ния");  // известен: известния
  }
  return aForms;
}

namespace {

// The endings of an -ирам verb (present, past, participles, verbal noun) and of its -ация noun,
// longer ones first.
constexpr std::u16string_view kVerbEndings[] = {
    u"ираните", u"ираният", u"ираната", u"ираното", u"иращите", u"иращият", u"иращата", u"иращото",
    u"ирането", u"ирахме",  u"ирахте",  u"ирания",  u"иращия",  u"ирайте",  u"ацията",  u"ациите",
    u"ираме",   u"ирате",   u"ираха",   u"ираше",   u"ирала",   u"ирало",   u"ирали",   u"ирана",
    u"ирано",   u"ирани",   u"иращ",    u"иране",   u"ираш",    u"ират",    u"ирах",    u"ирал",
    u"иран",    u"ирай",    u"ирам",    u"ация",    u"ации",    u"ира"};
// Forms only a verb has: nouns such as сатира end in -ира too.
constexpr std::u16string_view kVerbWitnesses[] = {u"ирам", u"ирал", u"иране"};
// The verbal noun and the participle of an -ам or -ям verb (зациклям: зацикляне, именовам:
// именован), longer ones first. The witness is the past participle (зациклял, именовал), which
// nouns such as волфрам have not.
constexpr std::u16string_view kNounAndParticipleEndings[] = {
    u"анията", u"аните", u"аният", u"аната", u"аното", u"ането", u"ания",  u"ане",
    u"ана",    u"ано",   u"ани",   u"ан",    u"яните", u"яният", u"яната", u"яното",
    u"янето",  u"яне",   u"яна",   u"яно",   u"яни",   u"ян"};
constexpr std::u16string_view kQualityEndings[] = {u"ностите", u"ността", u"ности", u"ност"};
// A stem shorter than this is too little to know the word by.
constexpr size_t kMinStem = 3;

}  // namespace

const std::vector<std::u16string>& DerivedFormWitnesses(std::u16string_view aWord,
                                                        std::vector<std::u16string>& aForms) {
  aForms.clear();
  for (const std::u16string_view ending : kVerbEndings) {
    if (aWord.size() < ending.size() + kMinStem || !aWord.ends_with(ending)) continue;
    const std::u16string_view stem = aWord.substr(0, aWord.size() - ending.size());
    for (const std::u16string_view witness : kVerbWitnesses) {
      aForms.emplace_back(stem);
      aForms.back() += witness;
    }
    break;
  }
  for (const std::u16string_view ending : kNounAndParticipleEndings) {
    if (aWord.size() < ending.size() + kMinStem || !aWord.ends_with(ending)) continue;
    aForms.emplace_back(aWord.substr(0, aWord.size() - ending.size()));
    aForms.back() += ending[0] == u'я' ? u"ял" : u"ал";
    break;
  }
  for (const std::u16string_view ending : kQualityEndings) {
    if (aWord.size() < ending.size() + kMinStem || !aWord.ends_with(ending)) continue;
    const std::u16string_view stem = aWord.substr(0, aWord.size() - ending.size());
    aForms.emplace_back(stem);
    aForms.back() += u"ен";  // четност: четен
    aForms.emplace_back(aWord.substr(0, aWord.size() - ending.size() + 1));  // целочислен
    break;
  }
  return aForms;
}

}  // namespace vettra
