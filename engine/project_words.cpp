/*
 * Sorts the lines of a word list into dictionary additions and entries matched as written. Each
 * line is trimmed, then judged by its text before the first tab. Results are appended, so several
 * lists can be gathered in one TProjectWords.
 */
#include "engine/project_words.h"

#include <algorithm>

#include "platform/text.h"

namespace vettra {

namespace {

bool IsBlank(char16_t c) {
  return c <= 0x20 || c == u'\u00A0';
}

std::u16string_view Trim(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One word without a capital: what the dictionary can take with its case forms.
bool IsLowerCaseWord(std::u16string_view s) {
  return !s.empty() && std::none_of(s.begin(), s.end(), IsBlank) &&
         std::any_of(s.begin(), s.end(), platform::IsLetter) &&
         std::none_of(s.begin(), s.end(), platform::IsUpperLetter);
}

}  // namespace

void ParseProjectWords(std::u16string_view aText, TProjectWords& aWords) {
  while (!aText.empty()) {
    const size_t end = std::min(aText.find_first_of(u"\r\n"), aText.size());
    const std::u16string_view line = Trim(aText.substr(0, end));
    // The last line may have no line break, so the cut stops at the end of the text. CRLF gives an
    // extra empty line, which is skipped.
    aText.remove_prefix(std::min(end + 1, aText.size()));
    if (line.empty() || line[0] == u'#') continue;
    const std::u16string_view entry = line.substr(0, line.find(u'\t'));
    const size_t slash = entry.find(u'/');
    if (slash != std::u16string_view::npos) {
      const std::u16string_view word = entry.substr(0, slash);
      const std::u16string_view model = entry.substr(slash + 1);
      // "TCP/IP" and the like stay entries of their own.
      if (IsLowerCaseWord(word) && IsLowerCaseWord(model) &&
          model.find(u'/') == std::u16string_view::npos) {
        aWords.Additions.push_back({std::u16string(word), std::u16string(model)});
        continue;
      }
    } else if (IsLowerCaseWord(entry)) {
      // No continue here, unlike for a pair: a plain lower-case word goes to both stores. The
      // whole line is kept below, with whatever follows its tab.
      aWords.Additions.push_back({std::u16string(entry), std::u16string()});
    }
    aWords.SpecialWords.append(line);
    aWords.SpecialWords.push_back(u'\n');
  }
}

}  // namespace vettra
