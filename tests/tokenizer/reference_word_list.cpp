/*
 * Turns a segment into tokens in two stages, both run by the constructor. A state machine walks
 * FText and cuts it into blanks, tags and words, with TrySpecialWord taking out listed words;
 * plain stretches go through Emit to AddWord, which splits them recursively. PostProcess then
 * joins, splits and reclassifies the finished list. Scanning reads FText, where escapes may be
 * blanked, while flags and splits read FSegment; both have the same length, so one position serves
 * for both. FBegin marks the start of the stretch not yet emitted and FP the read position.
 */
#include "tests/tokenizer/reference_word_list.h"

#include <cstdio>

#include "engine/char_flags.h"
#include "engine/special_word.h"

namespace vettra {

namespace {

using W = TNxLWord;

// The size check comes before substr, which throws when the position lies past the end. At the
// very end the rest is empty, so a non-empty s simply does not match.
bool At(std::u16string_view t, int32_t p, std::u16string_view s) {
  return p >= 0 && static_cast<size_t>(p) <= t.size() && t.substr(p).starts_with(s);
}

char16_t CharAt(std::u16string_view t, size_t p) {
  return p < t.size() ? t[p] : 0;
}

bool IsNameStart(char16_t c) {
  return IsLetterChar(c) || c == ':' || c == '_';
}
bool IsNameChar(char16_t c) {
  return IsLetterOrDigitChar(c) || c == '-' || c == '.' || c == ':' || c == '_';
}

}  // namespace

TReferenceWordList::TReferenceWordList(std::u16string_view aSegment, TNxLWordListOptions aOptions,
                                       const TNxLSpecialWordList* aSpecialWordList)
    : TNxLWordOwner(aOptions), FSegment(aSegment), FText(aSegment), FSpecial(aSpecialWordList) {
  std::u16string& t = FText;
  // Escapes.
  bool clean = aOptions.Contains(opCleanAllRTFEscapedChars);
  // One telling escape switches cleaning on for the whole text: backslash-n followed by a capital,
  // as in \nThe, does so, while \new does not.
  if (!clean && aOptions.Contains(opCleanDetectedRTFEscapedChars)) {
    for (size_t i = 0; i + 2 < t.size(); ++i) {
      if (t[i] == '\\' && (t[i + 1] == 'n' || t[i + 1] == 'r' || t[i + 1] == 't') &&
          (t[i + 2] == '\\' || IsUpperChar(t[i + 2]))) {
        clean = true;
      }
    }
  }
  if (clean) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      // Two units become two blanks, so positions stay valid in FSegment. An escape whose
      // backslash follows another backslash is left alone.
      if (t[i] == '\\' && (i == 0 || t[i - 1] != '\\') &&
          (t[i + 1] == 'n' || t[i + 1] == 'r' || t[i + 1] == 't')) {
        t[i] = t[i + 1] = ' ';
      }
    }
  }
  if (t.empty()) return;
  const auto n = static_cast<int32_t>(t.size());
  if (IsWhiteSpaceChar(t[0])) {
    FState = W::wcWhiteSpace;
  } else if (At(t, 0, u"<ut>")) {
    FState = W::wcTag;
  } else {
    FState = W::wcWord;
  }
  FBegin = FP = 0;
  while (FP < n) {
    switch (FState) {
      case W::wcWhiteSpace:
        if (IsWhiteSpaceChar(t[FP])) {
          ++FP;
        } else {
          if (FP > FBegin) {
            Emit(FBegin, FP, W::wcWhiteSpace);
            FBegin = FP;
          }
          FState = W::wcWord;
        }
        break;
      case W::wcWord: {
        int32_t q = 0;
        // Tested before ScanTag, which would accept the ut opener as a tag of its own and end it
        // at the angle bracket. Here the tag state swallows everything up to the ut closer, blanks
        // included, or up to the end of the text if there is none.
        if (At(t, FP, u"<ut>")) {
          if (FP > FBegin && !TrySpecialWord(FP, false)) {
            Emit(FBegin, FP, W::wcWord);
            FBegin = FP;
          }
          FP += 4;
          FState = W::wcTag;
        } else if (t[FP] == '<' && (q = ScanTag(FP)) > FP) {
          if (FP > FBegin && !TrySpecialWord(FP, false)) Emit(FBegin, FP, W::wcWord);
          Emit(FP, q, W::wcTag);
          FBegin = FP = q;
        } else if (IsWhiteSpaceChar(t[FP])) {
          if (FP > FBegin) {
            if (TrySpecialWord(FP, true)) break;
            Emit(FBegin, FP, W::wcWord);
            FBegin = FP;
          }
          FState = W::wcWhiteSpace;
        } else {
          ++FP;
        }
        break;
      }
      default:
        if (At(t, FP, u"</ut>")) {
          FP += 5;
          Emit(FBegin, FP, W::wcTag);
          FBegin = FP;
          FState = W::wcWord;
        } else {
          ++FP;
        }
        break;
    }
  }
  if (FP > FBegin) {
    if (FState != W::wcWord || !TrySpecialWord(FP, true)) Emit(FBegin, FP, FState);
  }
  PostProcess();
}

void TReferenceWordList::Emit(int32_t b, int32_t e, TNxLWord::TWordClass k) {
  AddWord(W::Create(this, b, e - b, k), -1);
}

// Looks for a listed word from the first letter in the pending stretch, stepping back over digits
// before it so that "3M" is looked up whole. True means the match reached end or ran past it, and
// FP, FBegin and FState are set. False can still mean that tokens were added: for "(Sofia)" it
// emits the opening bracket, stores the word and leaves FBegin at the closing bracket, which the
// caller then emits.
bool TReferenceWordList::TrySpecialWord(int32_t end, bool mayPassEnd) {
  if (!FSpecial) return false;
  const std::u16string_view t = FText;
  int32_t q = FBegin;
  while (q < end && !IsLetterChar(t[q])) ++q;
  if (q >= end) return false;
  while (q > FBegin && IsAsciiDigit(t[q - 1])) --q;
  int32_t pos = -1;
  // Searches to the end of the text, not to end, so an entry such as "New York" can match across
  // the blank where the scan stopped.
  if (!FSpecial->Find(t.substr(q), pos)) return false;
  for (auto h : {u"www.", u"ftp.", u"smtp.", u"mail.", u"webmail."}) {
    if (At(t, q, h)) return false;
  }
  const int32_t r = q + static_cast<int32_t>((*FSpecial)[pos].Text().size());
  if (!mayPassEnd && r > end) return false;
  const char16_t c = CharAt(t, r);
  // The match has to end at a word boundary. With "New York" listed, "New Yorker" fails here on
  // the e, and no shorter entry is tried.
  if (IsLetterOrDigitChar(c) || c == u'@' || At(t, r, u"://")) return false;
  if (q > FBegin) {
    Emit(FBegin, q, W::wcWord);
    FBegin = q;
  }
  W word = W::Create(this, q, r - q, W::wcOther);
  word.FFlags = (*FSpecial)[pos].Type();
  // Stored directly, because AddWord would set character flags and could split the word. FFlags
  // holds the type of the entry instead.
  FWords.push_back(word);
  FBegin = r;
  if (r < end) return false;
  FP = r;
  FState = IsWhiteSpaceChar(CharAt(t, r)) ? W::wcWhiteSpace : W::wcWord;
  return true;
}

// Returns the position after the closing angle bracket, or p0 itself when no tag starts there, so
// callers test for a result greater than p0.
int32_t TReferenceWordList::ScanTag(int32_t p0) const {
  const std::u16string_view t = FText;
  size_t p = p0 + 1;
  auto name = [&](size_t& i) {
    if (!IsNameStart(CharAt(t, i))) return false;
    ++i;
    while (IsNameChar(CharAt(t, i))) ++i;
    return true;
  };
  auto ws = [&](size_t& i) {
    while (i < t.size() && IsWhiteSpaceChar(t[i])) ++i;
  };
  if (CharAt(t, p) == '/') {
    ++p;
    if (!name(p)) return p0;
    ws(p);
    return CharAt(t, p) == '>' ? static_cast<int32_t>(p + 1) : p0;
  }
  if (!name(p)) return p0;
  auto value = [&](size_t& i) {
    const char16_t quote = CharAt(t, i);
    if (quote != '"' && quote != '\'') return false;
    ++i;
    for (;;) {
      const char16_t c = CharAt(t, i);
      if (i >= t.size() || c == 0 || c == '<') return false;
      if (c == quote) {
        ++i;
        return true;
      }
      if (c == '&') {
        ++i;
        // j marks where the body of the entity must begin. If i has not moved from it, the body is
        // empty and the value is refused, as is one without a semicolon. An upper-case X after #
        // takes the decimal branch and fails for want of digits.
        size_t j = i;
        if (CharAt(t, i) == '#' && CharAt(t, i + 1) == 'x') {
          i += 2;
          j = i;
          while (IsHexDigit(CharAt(t, i))) ++i;
        } else if (CharAt(t, i) == '#') {
          ++i;
          j = i;
          while (IsAsciiDigit(CharAt(t, i))) ++i;
        } else {
          name(i);
        }
        if (i == j || CharAt(t, i) != ';') return false;
      }
      ++i;
    }
  };
  // p moves only past complete attributes. In an input tag with the bare word disabled, p stays
  // before the blank, and the final test then meets the d instead of the closing bracket and
  // refuses the tag.
  for (;;) {
    if (!IsWhiteSpaceChar(CharAt(t, p)) || p >= t.size()) break;
    size_t i = p;
    ws(i);
    if (!name(i)) {
      p = i;
      break;
    }
    ws(i);
    if (CharAt(t, i) != '=') break;
    ++i;
    ws(i);
    if (!value(i)) break;
    p = i;
  }
  ws(p);
  if (CharAt(t, p) == '/') ++p;
  return CharAt(t, p) == '>' ? static_cast<int32_t>(p + 1) : p0;
}

// Puts the word at aIndex, or at the end for -1, and runs five passes over it and the tokens after
// it. Inserting can move the storage of FWords, so elements are reached by index and no reference
// is held across a split.
int32_t TReferenceWordList::AddWord(TNxLWord aWord, int32_t aIndex) {
  const std::u16string_view seg = FSegment;
  aWord.SetFlags(seg);
  int32_t i0;
  if (aIndex >= 0) {
    FWords.insert(FWords.begin() + aIndex, aWord);
    i0 = aIndex;
  } else {
    FWords.push_back(aWord);
    i0 = static_cast<int32_t>(FWords.size()) - 1;
  }
  if (!FWords[i0].Breakable()) return i0;
  auto split = [&](int32_t i, int32_t x) {
    const int32_t e = FWords[i].FPos + FWords[i].FLen;
    FWords[i].FLen = x - FWords[i].FPos;
    FWords[i].SetFlags(seg);
    AddWord(W::Create(this, x, e - x, W::wcWord), i + 1);
  };
  // Openers and closers pair up by index. The two-unit pairs stand first, or a bracket followed by
  // a star would match as a bare bracket.
  static const std::u16string_view kOpen[] = {u"(*", u"/*", u"(", u"[",     u"{",
                                              u"<",  u"\"", u"'", u"\u00AB"};
  static const std::u16string_view kClose[] = {u"*)", u"*/", u")", u"]",     u"}",
                                               u">",  u"\"", u"'", u"\u00BB"};
  for (int pass = 1; pass <= 5; ++pass) {
    for (int32_t i = i0; i < static_cast<int32_t>(FWords.size()); ++i) {
      if (!FWords[i].Breakable()) continue;
      const int32_t s = FWords[i].FPos;
      const int32_t e = s + FWords[i].FLen;
      const char16_t* b = seg.data();
      if (pass == 1) {
        W::TWordClass k = W::wcWord;
        uint16_t f = 0;
        const int32_t r = static_cast<int32_t>(MatchEntity(b + s, b + e, k, this, f) - b);
        if (s < r && r < e) split(i, r);
      } else if (pass == 2) {
        const int32_t len = FWords[i].FLen;
        if (len <= 2) continue;
        const std::u16string_view span = seg.substr(s, len);
        for (int k = 0; k < 9; ++k) {
          const auto n = static_cast<int32_t>(kOpen[k].size());
          if (2 * n >= len) break;
          if (span.starts_with(kOpen[k]) && span.ends_with(kClose[k])) {
            FWords[i].FLen = n;
            FWords[i].SetFlags(seg);
            // The closer goes in first and the inner part second, both at i + 1. The inner part
            // pushes the closer back, so "(abc)" ends up as bracket, abc, bracket.
            AddWord(W::Create(this, e - n, n, W::wcWord), i + 1);
            AddWord(W::Create(this, s + n, len - 2 * n, W::wcWord), i + 1);
            break;
          }
          if (n == 1 && span.starts_with(kOpen[k])) break;
        }
      } else if (pass == 3) {
        int32_t p = s;
        while (p < e - 1 && IsBreakChar(seg[p])) {
          ++p;
          W::TWordClass k = W::wcWord;
          uint16_t f = 0;
          if (MatchEntity(b + p, b + e, k, this, f) != b + p) {
            split(i, p);
            break;
          }
        }
      } else if (pass == 4) {
        if (IsBreakChar(seg[s])) split(i, s + 1);
      } else {
        for (int32_t x = s; x < e; ++x) {
          if (IsBreakChar(seg[x])) {
            split(i, x);
            break;
          }
        }
      }
    }
  }
  return i0;
}

void TReferenceWordList::DeleteWord(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<int32_t>(FWords.size())) return;
  FWords.erase(FWords.begin() + aIndex);
}

// The steps build on each other: punct accepts only the class given by the reclassification,
// abbreviations take their full stop away before sentence ends are looked for, and special words
// come last so that joined tokens can match too. Loops that delete run from the back, which keeps
// the indices still to be visited valid.
void TReferenceWordList::PostProcess() {
  const std::u16string_view seg = FSegment;
  std::vector<W>& w = FWords;
  if (w.empty()) return;
  auto count = [&] { return static_cast<int32_t>(w.size()); };
  // Trailing punctuation.
  for (int32_t i = count() - 1; i >= 1; --i) {
    if (w[i].FClass == W::wcWhiteSpace) continue;
    if (w[i].FClass != W::wcSymbol && w[i].FClass != W::wcOther && w[i].FLen > 1 &&
        IsPunctuationChar(seg[w[i].FPos + w[i].FLen - 1])) {
      w[i].FLen -= 1;
      w[i].SetFlags(seg);
      AddWord(W::Create(this, w[i].FPos + w[i].FLen, 1, W::wcWord), -1);
    }
    break;
  }
  // Reclassification.
  for (W& t : w) {
    if (t.FClass == W::wcWord && t.FFlags == W::cfPunctuation) {
      t.FClass = W::wcPunctuation;
      t.SetFlags(seg);
    } else if (t.FClass == W::wcWord && t.FFlags == W::cfSymbol) {
      t.FClass = W::wcSymbol;
      t.SetFlags(seg);
    }
  }
  auto punct = [&](int32_t i, std::u16string_view chars) {
    if (i >= count() || w[i].FClass != W::wcPunctuation || w[i].FLen != 1) return false;
    return chars.find(seg[w[i].FPos]) != std::u16string_view::npos;
  };
  // Abbreviations.
  for (int32_t i = count() - 3; i >= 0; --i) {
    const W& c = w[i];
    if (c.FClass != W::wcWord || c.FLen > 5) continue;
    if (c.FFlags & (W::cfDigit | W::cfPunctuation | W::cfSymbol | W::cfUpper)) continue;
    if (!(c.FFlags & (W::cfLower | W::cfCapitalized))) continue;
    if (!punct(i + 1, u".")) continue;
    int32_t j = i + 2;
    while (j < count() && w[j].FClass == W::wcTag) ++j;
    if (j >= count()) continue;
    bool abbr = false;
    if (punct(j, u")]}")) {
      int32_t k = j + 1;
      while (k < count() && (w[k].FClass == W::wcWhiteSpace || w[k].FClass == W::wcTag)) ++k;
      abbr = k < count();
    } else if (punct(j, u",.:;")) {
      abbr = true;
    } else if (w[j].FClass == W::wcWhiteSpace) {
      int32_t k = j + 1;
      while (k < count() && (w[k].FClass == W::wcWhiteSpace || w[k].FClass == W::wcTag)) ++k;
      if (k < count()) {
        if (w[k].FClass == W::wcWord && !(w[k].FFlags & W::cfCapitalized)) abbr = true;
        if (punct(k, u"([{") && k + 1 < count() && w[k + 1].FClass == W::wcWord &&
            (w[k + 1].FFlags & W::cfUpper) && !(w[k + 1].FFlags & W::cfCapitalized)) {
          abbr = true;
        }
      }
    }
    if (abbr) {
      w[i].FLen += 1;
      w[i].SetFlags(seg);
      w[i].FFlags |= W::cfAbbreviation;
      DeleteWord(i + 1);
    }
  }
  // Sentence ends.
  for (int32_t i = count() - 1; i >= 0; --i) {
    if (!punct(i, u".")) continue;
    int32_t j = i;
    while (j + 1 < count() && w[j + 1].FClass == W::wcWhiteSpace) ++j;
    // The mark goes on the last blank token after the full stop, or on the full stop itself when
    // it is the last token. A full stop followed directly by other text gets none.
    if (j > i || i == count() - 1) w[j].FExtraFlags |= W::efParagraphEnd;
  }
  // Apostrophes.
  if (FOptions.Contains(opNonBreakableApostrophes)) {
    for (int32_t i = count() - 3; i >= 0; --i) {
      // A join removes two tokens, so i + 2 can lie past the end on the next step. In "a'b'c" the
      // right pair joins first, and then a joins with the result.
      if (i + 2 >= count()) continue;
      if (w[i].FClass == W::wcWord && punct(i + 1, u"'\u2019") && w[i + 2].FClass == W::wcWord) {
        const uint16_t third = w[i + 2].FFlags;
        w[i].FLen += w[i + 1].FLen + w[i + 2].FLen;
        w[i].SetFlags(seg);
        if ((third & W::cfCapitalized) && !(third & W::cfLower)) {
          w[i].FFlags |= W::cfUpperApostrophed;
        }
        DeleteWord(i + 1);
        DeleteWord(i + 1);
      }
    }
  }
  // Whole special words.
  if (FSpecial) {
    for (W& t : w) {
      if (t.FClass != W::wcWord || t.FLen <= 1) continue;
      const std::u16string text(seg.substr(t.FPos, t.FLen));
      int32_t index;
      // Catches listed words that the scan passed over, such as "New" in "New Yorker".
      if (FSpecial->BinarySearch(TNxLSpecialWord(text), index)) {
        t.FClass = W::wcOther;
        t.FFlags = (*FSpecial)[index].Type();
      }
    }
  }
}

bool SameTokens(const std::vector<TNxLWord>& a, const std::vector<TNxLWord>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].FPos != b[i].FPos || a[i].FLen != b[i].FLen || a[i].FClass != b[i].FClass ||
        a[i].FFlags != b[i].FFlags || a[i].FExtraFlags != b[i].FExtraFlags) {
      return false;
    }
  }
  return true;
}

std::string DescribeTokens(const std::vector<TNxLWord>& aWords) {
  std::string out;
  char buf[64];
  for (const TNxLWord& w : aWords) {
    std::snprintf(buf, sizeof buf, "%d@%d+%d/%04x/%x ", static_cast<int>(w.FClass), w.FPos, w.FLen,
                  w.FFlags, w.FExtraFlags);
    out += buf;
  }
  return out;
}

}  // namespace vettra
