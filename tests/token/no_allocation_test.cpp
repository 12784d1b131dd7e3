// Flag computation and entity recognition run for every word of every segment: none of them may
// allocate. This program replaces the global allocation functions to count calls.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/nxl_word.h"
#include "tests/token/token_test_support.h"

namespace {
// Atomic because the operators below serve the whole program, whichever thread allocates. Both
// tests compare two loads of it, so whatever static setup and the test framework allocated earlier
// does not matter.
std::atomic<long> allocations{0};
}

// The replacements pair malloc with free by design.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  // Counted before malloc runs, so a request that fails is counted as well.
  ++allocations;
  // malloc(0) may return null, which would be mistaken here for exhausted memory; asking for one
  // byte gives a zero-size new a real pointer.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the scalar form, so one array allocation adds exactly one to the counter.
void* operator new[](std::size_t size) {
  return operator new(size);
}
// Memory from the operators above comes from malloc and must go back through free, which also
// accepts null.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace vettra::token_test {
namespace {

using W = TNxLWord;

TEST(NoAllocationTest, FlagsPredicatesAndRecognisers) {
  const std::vector<std::u16string> texts = {u"дума",        u"София",
                                             u"l'ABC",       u"12345",
                                             u"1,234.5",     u"1.000.000",
                                             u"0x1F",        u"1e-3",
                                             u"1.2.3.4/24",  u"1.2.3.4/33",
                                             u"1.2.3.256",   u"10.4(2)",
                                             u"1.2.3.",      u"http://[::1]:8080/a%20b?q#f",
                                             u"ivan@abv.bg", u"www.example.com",
                                             u"*.txt",       u".txt",
                                             u"&#xE9;",      u"...",
                                             u"\u2260",      u"ду\u0300ма",
                                             u"a\xD800",     u"word:word",
                                             u"(скоби)"};
  // Each of the 25 texts runs under all four classes, whether or not the class suits it, giving
  // 100 rounds of SetFlags and the predicates.
  const W::TWordClass classes[] = {W::wcWord, W::wcWhiteSpace, W::wcSymbol, W::wcNumber};
  // The character table is built on first use; build it before counting.
  W warm = W::Create(&kApostrophes, 0, 4, W::wcWord);
  warm.SetFlags(texts[0]);

  long count = 0;
  // Summing the answers gives the predicate results a use, so the calls cannot be dropped as dead
  // code.
  int answers = 0;
  // Taken after the texts and the table exist. Anything added between here and the subtraction,
  // such as a string or an assertion message, would be counted too.
  const long before = allocations.load();
  for (const std::u16string& text : texts) {
    for (W::TWordClass cls : classes) {
      W word = W::Create(&kApostrophes, 0, int32_t(text.size()), cls);
      word.SetFlags(text);
      answers += word.Breakable() + word.IsNormal() + word.IsNormalWithNumbers() +
                 word.IsUpperCase() + word.IsAposUpperCase() + word.IsMixedCase() +
                 word.IsAbbreviation();
      (void)word.TextView(text);
    }
    // Left unset on purpose: ComputeCharFlags assigns the whole value and does not merge into it.
    uint16_t flags;
    ComputeCharFlags(text.data(), text.data() + text.size(), flags, &kApostrophes);
    W::TWordClass cls = W::wcWord;
    // Needs the flags from the call above, so the order matters. The result is ignored; only
    // allocations are of interest.
    MatchEntity(text.data(), text.data() + text.size(), cls, &kApostrophes, flags);
    answers += IsBreakChar(text[0]);
  }
  // The difference is fixed before the assertions, which may allocate themselves.
  count = allocations.load() - before;
  EXPECT_EQ(count, 0);
  EXPECT_GT(answers, 0);
}

// The counter itself must see allocations, or the test above proves nothing.
TEST(NoAllocationTest, CounterSeesAllocations) {
  const long before = allocations.load();
  W word = W::Create(nullptr, 0, 1, W::wcWord);
  word.FFlags = W::cfLower;
  // The literal alone has 35 characters, too many for the inline buffer of the usual string
  // implementations, so the concatenation has to allocate.
  const std::u16string text = word.FlagsAsString() + u" and a text long enough to allocate";
  EXPECT_GT(allocations.load() - before, 0) << text.size();
}

}  // namespace
}  // namespace vettra::token_test
