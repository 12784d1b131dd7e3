#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <sstream>

#include "platform/text.h"
#include "tests/support/test_support.h"

namespace vettra::testing {
namespace {

// The lists are sorted by the user's collation; these tests pin the Bulgarian user's order
// (Cyrillic before Latin, lower case before upper case), whatever the machine's locale is.
class BulgarianLocale : public ::testing::Environment {
 public:
  void SetUp() override {
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("bg", "BG"), status);
    ASSERT_TRUE(U_SUCCESS(status));
  }
};

[[maybe_unused]] ::testing::Environment* const kLocale =
    ::testing::AddGlobalTestEnvironment(new BulgarianLocale);

}  // namespace

std::vector<std::u16string> CorpusWords(const std::string& aFileName) {
  std::string bytes = ReadFileBytes(CorpusDir() / aFileName);
  std::istringstream lines(bytes);
  std::vector<std::u16string> words;
  std::string line;
  bool inMsgstr = false;
  while (std::getline(lines, line)) {
    if (line.rfind("msgstr", 0) == 0)
      inMsgstr = true;
    else if (line.rfind("msgid", 0) == 0 || line.empty() || line[0] == '#')
      inMsgstr = false;
    if (!inMsgstr) continue;
    std::u16string text = platform::Utf8ToUtf16(line);
    std::u16string word;
    bool escaped = false;
    for (char16_t c : text + u' ') {
      // "\n" and the like are escapes, not letters of a word.
      bool letter = platform::IsLetter(c) && !escaped;
      escaped = c == u'\\' && !escaped;
      if (letter) {
        word += c;
      } else if (!word.empty()) {
        if (word != u"msgstr") words.push_back(word);
        word.clear();
      }
    }
  }
  return words;
}

}  // namespace vettra::testing
