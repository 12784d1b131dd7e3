#include "tests/model/model_test_support.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <cstdlib>

#include "platform/collation.h"
#include "platform/text.h"
#include "tests/support/po_corpus.h"
#include "tests/support/test_support.h"

namespace vettra::testing {
namespace {

// The lists are sorted by the user's collation; these tests pin the Bulgarian user's order
// (Cyrillic before Latin, lower case before upper case), whatever the machine's locale is.
class BulgarianLocale : public ::testing::Environment {
 public:
  void SetUp() override {
    ::unsetenv("LC_ALL");
    ::setenv("LC_COLLATE", "bg_BG.UTF-8", 1);
    platform::ResetCollator();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("bg", "BG"), status);
    ASSERT_TRUE(U_SUCCESS(status));
  }
};

[[maybe_unused]] ::testing::Environment* const kLocale =
    ::testing::AddGlobalTestEnvironment(new BulgarianLocale);

}  // namespace

std::vector<std::u16string> CorpusWords(const std::string& aFileName) {
  std::vector<std::u16string> words;
  for (const TCorpusSegment& segment : ReadPoFile(CorpusDir() / aFileName)) {
    std::u16string word;
    for (char16_t c : segment.Target + u' ') {
      if (platform::IsLetter(c)) {
        word += c;
      } else if (!word.empty()) {
        words.push_back(word);
        word.clear();
      }
    }
  }
  return words;
}

}  // namespace vettra::testing
