// The checker over every entry of the PO corpus, with the real dictionary and special words:
// misspellings injected into correct words of real targets are all reported in their segment,
// and the corpus's addresses, tags, numbers and versions never are.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/nxl_word.h"
#include "engine/nxl_word_list.h"
#include "engine/special_word.h"
#include "engine/speller_spanish.h"
#include "platform/folders.h"
#include "platform/text.h"
#include "tests/support/po_corpus.h"
#include "tests/support/test_support.h"

namespace vettra {
namespace {

using platform::FromPath;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;
using testing::TCorpusSegment;
using Words = std::vector<std::u16string>;

constexpr TVtSpellerOptions kDefault{CVtsoExcludeWordsWithNumbers, CVtsoExcludeMixedCase,
                                     CVtsoExcludeSegmentsWithSimilarSource};

class CorpusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    segments_ = new std::vector<TCorpusSegment>(testing::ReadPoCorpus(testing::CorpusDir()));
    checker_ = new TSpellerSpanish(nullptr, {FromPath(testing::BinDir()),
                                             FromPath(testing::BinDir() / "libhunspell.so"),
                                             FromPath(testing::BinDir() / "bg_BG.vtsw"),
                                             {},
                                             FromPath(testing::BinDir() / "bg_BG.terms")});
    checker_->ReloadSpecialWords();
  }
  static void TearDownTestSuite() {
    delete checker_;
    delete segments_;
  }

  static Words Reports(const std::u16string& source, const std::u16string& target) {
    return ReportsWith(source, target, kDefault);
  }
  static Words ReportsWith(const std::u16string& source, const std::u16string& target,
                           TVtSpellerOptions options) {
    Words words;
    int32_t total = 0;
    checker_->Check(source, target, options, total,
                    [&](const std::u16string& w) { words.push_back(w); });
    return words;
  }

  static std::vector<TCorpusSegment>* segments_;
  static TSpellerSpanish* checker_;
};
std::vector<TCorpusSegment>* CorpusTest::segments_ = nullptr;
TSpellerSpanish* CorpusTest::checker_ = nullptr;

bool IsLowerCyrillic(char16_t c) {
  return (c >= u'а' && c <= u'я') || c == u'ѝ';
}

bool IsPlainLowerCyrillicWord(std::u16string_view w) {
  return w.size() >= 4 && std::all_of(w.begin(), w.end(), IsLowerCyrillic);
}

// Misspellings of a word: each letter doubled, each pair of different neighbours swapped.
Words Misspellings(const std::u16string& word) {
  Words out;
  for (size_t i = 0; i < word.size(); ++i) {
    std::u16string doubled = word;
    doubled.insert(i, 1, word[i]);
    out.push_back(doubled);
    if (i + 1 < word.size() && word[i] != word[i + 1]) {
      std::u16string swapped = word;
      std::swap(swapped[i], swapped[i + 1]);
      out.push_back(swapped);
    }
  }
  return out;
}

Words Sorted(Words w) {
  std::sort(w.begin(), w.end());
  return w;
}

std::string Show(const Words& words) {
  std::string text;
  for (const auto& w : words) text += (text.empty() ? "" : " | ") + Utf16ToUtf8(w);
  return "[" + text + "]";
}

TEST_F(CorpusTest, CorpusIsThere) {
  ASSERT_GT(segments_->size(), 4000u);
  ASSERT_GT(checker_->SpecialWords()->Count(), 0);
}

TEST_F(CorpusTest, InjectedMisspellingsAreReportedInTheirSegment) {
  struct TInjection {
    size_t Segment;
    std::u16string Target;
    std::u16string Misspelt;
  };
  std::vector<TInjection> injections;
  const TNxLSpecialWordList* special = checker_->SpecialWords();
  // Alternating between the two kinds of error and walking the word's positions.
  size_t variant = 0;
  for (size_t s = 0; s < segments_->size(); ++s) {
    const TCorpusSegment& seg = (*segments_)[s];
    if (TSpellerSpanish::IsSimilarText(seg.Source, seg.Target)) continue;
    const Words clean = Reports(seg.Source, seg.Target);
    const TNxLWordList tokens(seg.Target, TNxLWordListOptions{opCleanAllRTFEscapedChars}, special);
    for (const TNxLWord& token : tokens.Words()) {
      if (!token.IsNormal()) continue;
      const std::u16string word = token.GetText(seg.Target);
      if (!IsPlainLowerCyrillicWord(word) || !checker_->IsWordKnown(word)) continue;
      if (std::find(clean.begin(), clean.end(), word) != clean.end()) continue;
      const Words candidates = Misspellings(word);
      for (size_t k = 0; k < candidates.size(); ++k) {
        const std::u16string& bad = candidates[(variant + k) % candidates.size()];
        int32_t at = 0;
        if (checker_->IsWordKnown(bad) || special->BinarySearch(bad, at)) continue;
        std::u16string target = seg.Target;
        target.replace(static_cast<size_t>(token.FPos), static_cast<size_t>(token.FLen), bad);
        injections.push_back({s, target, bad});
        break;
      }
      ++variant;
      break;  // one misspelling per segment
    }
  }
  // A few hundred, spread evenly over the whole corpus.
  ASSERT_GE(injections.size(), 400u);
  std::vector<TInjection> chosen;
  std::set<std::string> files;
  for (size_t k = 0; k < 400; ++k) {
    chosen.push_back(injections[k * injections.size() / 400]);
    files.insert((*segments_)[chosen.back().Segment].File);
  }
  injections.swap(chosen);
  EXPECT_GE(files.size(), 12u);

  // The first three options, and the whole default set with its Latin-word and prefix rules.
  for (const TVtSpellerOptions options : {kDefault, kDefaultSpellerOptions}) {
    int missed = 0;
    for (const TInjection& inj : injections) {
      const TCorpusSegment& seg = (*segments_)[inj.Segment];
      Words expected = ReportsWith(seg.Source, seg.Target, options);
      expected.push_back(inj.Misspelt);
      const Words got = ReportsWith(seg.Source, inj.Target, options);
      if (Sorted(got) != Sorted(expected)) {
        ++missed;
        ADD_FAILURE() << seg.File << ": " << Utf16ToUtf8(inj.Target) << "\n  expected "
                      << Show(Sorted(expected)) << "\n  got      " << Show(Sorted(got));
      }
    }
    EXPECT_EQ(missed, 0) << "of " << injections.size() << " injected misspellings, options "
                         << OptionsToInteger(options);
  }
}

// What a text may hold that is never a misspelling, found independently of the tokenizer.
struct TEntityKind {
  const char* Name;
  std::regex Pattern;
};

std::vector<TEntityKind> EntityKinds() {
  const auto flags = std::regex::ECMAScript | std::regex::optimize;
  return {
      {"url",
       std::regex(R"((?:https?|ftp)://[A-Za-z0-9._~:/?#@!$&*+=%-]*[A-Za-z0-9/_~=#-])", flags)},
      {"email", std::regex(R"([A-Za-z0-9._+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)+)", flags)},
      {"tag",
       std::regex(
           R"(</?[A-Za-z][A-Za-z0-9:._-]*(?:\s+[A-Za-z_:][A-Za-z0-9:._-]*\s*=\s*(?:"[^"<]*"|'[^'<]*'))*\s*/?>)",
           flags)},
      {"number", std::regex(R"([0-9]+(?:[.,][0-9]+)*)", flags)},
  };
}

bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u) || c == '_';
}

// The end of a Cyrillic ending joined by a hyphen at `at` (16-ичен), which belongs to the number
// before it; `at` when there is none.
size_t EndOfJoinedEnding(const std::string& text, size_t at) {
  if (at >= text.size() || text[at] != '-') return at;
  size_t e = at + 1;
  while (e + 1 < text.size()) {
    const auto lead = static_cast<unsigned char>(text[e]);
    const auto next = static_cast<unsigned char>(text[e + 1]);
    const bool lower = (lead == 0xD0 && next >= 0xB0) || (lead == 0xD1 && next < 0xA0);
    if (!lower) break;
    e += 2;
  }
  return e > at + 1 ? e : at;
}

// Checks every entity of the corpus that `wanted` selects: alone it gives no report, and in
// its segment it adds none (the segment reports the same with the entity blanked out). Returns
// how many entities of each kind were found.
std::map<std::string, int> ExpectEntitiesNotReported(
    const std::vector<TCorpusSegment>& segments,
    const std::function<Words(const std::u16string&, const std::u16string&)>& reports,
    bool wantBracketed) {
  const std::vector<TEntityKind> kinds = EntityKinds();
  std::map<std::string, int> found;
  for (const TCorpusSegment& seg : segments) {
    const std::string text = Utf16ToUtf8(seg.Target);
    std::string masked = text;
    std::string taken = text;  // every entity, so that no match is counted twice
    bool any = false;
    for (const TEntityKind& kind : kinds) {
      for (auto it = std::sregex_iterator(text.begin(), text.end(), kind.Pattern);
           it != std::sregex_iterator(); ++it) {
        const size_t b = static_cast<size_t>(it->position()), e = b + it->length();
        // A number counts only standing on its own, not as part of a word such as "x86".
        if (std::string(kind.Name) == "number" &&
            ((b > 0 && IsWordByte(text[b - 1])) || (e < text.size() && IsWordByte(text[e]))))
          continue;
        if (taken.compare(b, e - b, std::string(e - b, ' ')) == 0) continue;  // inside another
        taken.replace(b, e - b, std::string(e - b, ' '));
        const bool bracketed = b > 0 && text[b - 1] == '<' && e < text.size() && text[e] == '>';
        if (bracketed != wantBracketed) continue;
        ++found[kind.Name];
        any = true;
        const Words alone = reports(u"", Utf8ToUtf16(it->str()));
        EXPECT_TRUE(alone.empty()) << kind.Name << " " << it->str() << " alone: " << Show(alone);
        const size_t maskEnd = kind.Name == std::string("number") ? EndOfJoinedEnding(text, e) : e;
        masked.replace(b, maskEnd - b, std::string(maskEnd - b, ' '));
      }
    }
    if (!any) continue;
    const Words inContext = Sorted(reports(seg.Source, seg.Target));
    const Words blanked = Sorted(reports(seg.Source, Utf8ToUtf16(masked)));
    EXPECT_EQ(Show(inContext), Show(blanked)) << seg.File << ": " << text;
  }
  return found;
}

TEST_F(CorpusTest, AddressesTagsNumbersAndVersionsAreNeverReported) {
  std::map<std::string, int> found = ExpectEntitiesNotReported(*segments_, Reports, false);
  // The targets write nearly every address in angle brackets; those have a test of their own.
  EXPECT_GE(found["url"] + found["email"], 1);
  EXPECT_GT(found["tag"], 5);
  EXPECT_GT(found["number"], 100);
}

// The usual way catalogues give an address: "<bug-make@gnu.org>", "<https://www.gnu.org/>".
TEST_F(CorpusTest, AddressesInAngleBracketsAreNeverReported) {
  std::map<std::string, int> found = ExpectEntitiesNotReported(*segments_, Reports, true);
  EXPECT_GE(found["url"], 5);
  EXPECT_GE(found["email"], 5);
}

// The corpus's packages gave the list no evidence. With the list, a segment's reports are
// those without it less the words the list holds; nothing else changes.
TEST_F(CorpusTest, TermsListTakesAwayOnlyItsOwnWords) {
  TVtSpellerOptions withTerms = kDefault;
  withTerms.Include(CVtsoExcludeTechnicalTerms);
  ASSERT_GT(checker_->Terms().Count(), 300u);
  size_t before = 0, taken = 0;
  for (const TCorpusSegment& seg : *segments_) {
    const Words off = Reports(seg.Source, seg.Target);
    Words expected;
    for (const std::u16string& w : off) {
      std::u16string word = w;
      if (!word.empty() && word.back() == u'.') word.pop_back();  // an abbreviation's stem
      if (!checker_->Terms().Knows(word, platform::ToLowerInvariant(word))) expected.push_back(w);
    }
    before += off.size();
    taken += off.size() - expected.size();
    EXPECT_EQ(Show(ReportsWith(seg.Source, seg.Target, withTerms)), Show(expected))
        << seg.File << ": " << Utf16ToUtf8(seg.Target);
  }
  EXPECT_GT(taken, 0u) << "of " << before << " reports";
}

// The whole-run check tokenizes and checks on several threads; what it reports, and in which
// order, must be what checking segment by segment gives. A checker that has asked its dictionary
// nothing yet checks the corpus three times over in all, so that every thread starts cold and
// meets the words of the others.
TEST_F(CorpusTest, CheckAllReportsWhatCheckingEachSegmentReports) {
  std::vector<std::unique_ptr<TSegmentData>> segments;
  for (int copy = 0; copy < 3; ++copy)
    for (const TCorpusSegment& seg : *segments_)
      segments.push_back(std::make_unique<TSegmentData>(nullptr, seg.Source, seg.Target));
  TVtSpellerOptions withTerms = kDefault;
  withTerms.Include(CVtsoExcludeTechnicalTerms);
  // With the fewest reports each set still gives: the whole default set reports few.
  const std::pair<TVtSpellerOptions, size_t> optionSets[] = {{kDefault, 3000},
                                                             {TVtSpellerOptions{}, 3000},
                                                             {withTerms, 3000},
                                                             {kDefaultSpellerOptions, 600}};
  for (const auto& [options, fewest] : optionSets) {
    using TReports = std::vector<std::pair<const TSegmentData*, std::u16string>>;
    TReports each, all;
    TSpellerSpanish fresh(nullptr, {FromPath(testing::BinDir()),
                                    FromPath(testing::BinDir() / "libhunspell.so"),
                                    FromPath(testing::BinDir() / "bg_BG.vtsw"),
                                    {},
                                    FromPath(testing::BinDir() / "bg_BG.terms")});
    fresh.ReloadSpecialWords();
    fresh.CheckAll(segments, options, [&](const TSegmentData& s, const std::u16string& w) {
      all.emplace_back(&s, w);
    });
    for (const auto& segment : segments) {
      int32_t total = 0;
      checker_->Check(*segment, options, total,
                      [&](const std::u16string& w) { each.emplace_back(segment.get(), w); });
    }
    ASSERT_GT(each.size(), fewest);
    EXPECT_TRUE(each == all) << each.size() << " reports one by one, " << all.size() << " in all";
  }
}

// An error of the callback ends the whole-run check with that error, whichever thread is ahead.
TEST_F(CorpusTest, CheckAllEndsWithTheCallbacksError) {
  std::vector<std::unique_ptr<TSegmentData>> segments;
  for (const TCorpusSegment& seg : *segments_)
    segments.push_back(std::make_unique<TSegmentData>(nullptr, seg.Source, seg.Target));
  size_t calls = 0;
  EXPECT_THROW(checker_->CheckAll(segments, kDefault,
                                  [&](const TSegmentData&, const std::u16string&) {
                                    if (++calls == 100) throw std::runtime_error("enough");
                                  }),
               std::runtime_error);
  EXPECT_EQ(calls, 100u);
}

}  // namespace
}  // namespace vettra
