// Input: one byte of settings (bits 0-2 the tokenizer options, bit 3 with special words, bit 4
// the special words read from the rest of the input as a special-word file), then UTF-16
// little-endian code units. Checks that the tokens cover the text exactly once, in text
// order but for a final one-unit token the trailing-punctuation pass may append, and, for texts
// short enough for it, that the recursive reference gives the same tokens.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nxl_word_list.h"
#include "engine/special_word.h"
#include "tests/tokenizer/reference_word_list.h"

namespace {

using vettra::TNxLWord;

const vettra::TNxLSpecialWordList& Specials() {
  static const vettra::TNxLSpecialWordList list = [] {
    vettra::TNxLSpecialWordList l;
    l.LoadFromBytes(
        "\xEF\xBB\xBF"
        "Sofia\tCity\nNew York\tCity\nNew\tName\n3M\tProduct\na<b\tProduct\nx y\tName\n"
        "ab. x\tName\na<ut>\tName\nb</ut>\tName\nc<b>d\tName\n1.2\tProduct\n"
        "\xD0\xA1\xD0\xBE\xD1\x84\xD0\xB8\xD1\x8F\tCity\n\xD0\x95\xD0\xA1\tAcronym\n",
        false);
    l.LoadFromBytes("etc\na\n'\n", true);
    return l;
  }();
  return list;
}

[[noreturn]] void Fail(const char* what, size_t index) {
  std::fprintf(stderr, "tokenizer invariant broken: %s (token %zu)\n", what, index);
  std::abort();
}

constexpr size_t kReferenceLimit = 256;  // the reference is cubic on long words

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t settings = data[0];
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) {
    text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  const auto options = vettra::TNxLWordListOptions::FromBits(settings & 7);
  const vettra::TNxLSpecialWordList* specials = (settings & 8) ? &Specials() : nullptr;
  vettra::TNxLSpecialWordList fromInput;
  if (settings & 16) {
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    fromInput.LoadFromBytes(bytes, (settings & 32) != 0);
    for (int32_t i = 0; i < fromInput.Count(); ++i) {
      if (fromInput[i].Text().empty()) Fail("empty special word", static_cast<size_t>(i));
      if (i > 0 && fromInput[i].Text() < fromInput[i - 1].Text()) {
        Fail("special words out of order", static_cast<size_t>(i));
      }
    }
    specials = &fromInput;
  }

  vettra::TNxLWordList list(text, options, specials);
  const auto& words = list.Words();
  std::vector<uint8_t> covered(text.size(), 0);
  for (size_t i = 0; i < words.size(); ++i) {
    const TNxLWord& w = words[i];
    if (w.FLen <= 0) Fail("length not positive", i);
    if (w.FPos < 0 || static_cast<size_t>(w.FPos) + w.FLen > text.size()) Fail("span outside", i);
    for (int32_t p = w.FPos; p < w.FPos + w.FLen; ++p) {
      if (covered[p]++) Fail("code unit in two tokens", i);
    }
    if (w.FWordList != &list) Fail("token of another list", i);
  }
  for (size_t p = 0; p < text.size(); ++p) {
    if (!covered[p]) Fail("code unit in no token", p);
  }
  // Text order; a last token that stands before its predecessor is the appended one, of one
  // unit, and fills the one gap.
  const size_t n = words.size();
  const bool appended = n >= 2 && words[n - 1].FPos < words[n - 2].FPos;
  if (appended && words[n - 1].FLen != 1) Fail("appended token longer than one unit", n - 1);
  int32_t next = 0;
  for (size_t i = 0; i < (appended ? n - 1 : n); ++i) {
    if (appended && next == words[n - 1].FPos) ++next;
    if (words[i].FPos != next) Fail("tokens out of text order", i);
    next = words[i].FPos + words[i].FLen;
  }

  if (text.size() <= kReferenceLimit) {
    vettra::TReferenceWordList reference(text, options, specials);
    if (!vettra::SameTokens(words, reference.Words())) {
      std::fprintf(stderr, "fast: %s\nslow: %s\n", vettra::DescribeTokens(words).c_str(),
                   vettra::DescribeTokens(reference.Words()).c_str());
      Fail("tokens differ from the reference", 0);
    }
  }
  return 0;
}
