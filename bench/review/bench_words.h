#pragma once

// The unknown words of the review benchmarks.

#include <cstddef>
#include <string>

namespace vettra::bench {

// Distinct words of Cyrillic letters, every third one capitalised.
inline std::u16string WordOf(int i) {
  static const std::u16string letters = u"абвгдежзийклмнопрстуфхцчшщъьюя";
  std::u16string word = u"д";
  int n = i;
  do {
    word.push_back(letters[static_cast<std::size_t>(n % 30)]);
    n /= 30;
  } while (n != 0);
  word += u"ам";
  if (i % 3 == 0) word[0] = u'Д';
  return word;
}

}  // namespace vettra::bench
