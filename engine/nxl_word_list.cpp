#include "engine/nxl_word_list.h"

#include <algorithm>

#include "engine/char_flags.h"
#include "engine/special_word.h"

namespace vettra {

namespace {

using W = TNxLWord;

bool StartsAt(std::u16string_view aText, int32_t aPos, std::u16string_view aPrefix) {
  return aText.size() - static_cast<size_t>(aPos) >= aPrefix.size() &&
         aText.compare(static_cast<size_t>(aPos), aPrefix.size(), aPrefix) == 0;
}

bool IsEscapeLetter(char16_t c) {
  return c == u'n' || c == u'r' || c == u't';
}

// A backslash, an escape letter, then a backslash or a capital: escapes that look real.
bool HasDetectedEscape(std::u16string_view aText) {
  for (size_t i = 0; i + 2 < aText.size(); ++i) {
    if (aText[i] == u'\\' && IsEscapeLetter(aText[i + 1]) &&
        (aText[i + 2] == u'\\' || IsUpperChar(aText[i + 2]))) {
      return true;
    }
  }
  return false;
}

// Replaces every escape (a backslash not preceded by a backslash, then n, r or t) by two blanks,
// so that positions stay those of the text as given. Answers the text to scan.
std::u16string_view CleanEscapes(std::u16string_view aText, TNxLWordListOptions aOptions,
                                 std::u16string& aBuffer) {
  const bool clean =
      aOptions.Contains(opCleanAllRTFEscapedChars) ||
      (aOptions.Contains(opCleanDetectedRTFEscapedChars) && HasDetectedEscape(aText));
  if (!clean || aText.find(u'\\') == std::u16string_view::npos) return aText;
  aBuffer.assign(aText);
  for (size_t i = 0; i + 1 < aBuffer.size(); ++i) {
    if (aBuffer[i] == u'\\' && IsEscapeLetter(aBuffer[i + 1]) &&
        (i == 0 || aBuffer[i - 1] != u'\\')) {
      aBuffer[i] = u' ';
      aBuffer[i + 1] = u' ';
      ++i;
    }
  }
  return aBuffer;
}

bool IsNameStart(char16_t c) {
  return IsLetterChar(c) || c == u':' || c == u'_';
}
bool IsNameChar(char16_t c) {
  return IsLetterOrDigitChar(c) || c == u'-' || c == u'.' || c == u':' || c == u'_';
}

// The end of a name at p, or p when none starts there.
size_t ScanName(std::u16string_view t, size_t p) {
  if (p >= t.size() || !IsNameStart(t[p])) return p;
  ++p;
  while (p < t.size() && IsNameChar(t[p])) ++p;
  return p;
}

size_t SkipWhiteSpace(std::u16string_view t, size_t p) {
  while (p < t.size() && IsWhiteSpaceChar(t[p])) ++p;
  return p;
}

// A reference inside an attribute value: '&' then "#digits", "#x" hex digits or a name, then
// ';'. Answers the position after the ';', or 0 when there is no valid reference.
size_t ScanReference(std::u16string_view t, size_t p) {
  ++p;  // '&'
  size_t q;
  if (p < t.size() && t[p] == u'#') {
    ++p;
    q = p;
    if (p < t.size() && t[p] == u'x') {
      q = ++p;
      while (q < t.size() && IsHexDigit(t[q])) ++q;
    } else {
      while (q < t.size() && IsAsciiDigit(t[q])) ++q;
    }
  } else {
    q = ScanName(t, p);
  }
  if (q == p || q >= t.size() || t[q] != u';') return 0;
  return q + 1;
}

// A quoted value at p; answers the position after its closing quote, or 0 when invalid.
size_t ScanQuoted(std::u16string_view t, size_t p) {
  if (p >= t.size() || (t[p] != u'"' && t[p] != u'\'')) return 0;
  const char16_t quote = t[p++];
  while (p < t.size()) {
    const char16_t c = t[p];
    if (c == quote) return p + 1;
    if (c == 0 || c == u'<') return 0;
    if (c == u'&') {
      p = ScanReference(t, p);
      if (p == 0) return 0;
    } else {
      ++p;
    }
  }
  return 0;
}

struct TEnclosure {
  std::u16string_view Opener;
  std::u16string_view Closer;
};
constexpr TEnclosure kEnclosures[] = {
    {u"(*", u"*)"}, {u"/*", u"*/"}, {u"(", u")"}, {u"[", u"]"},           {u"{", u"}"},
    {u"<", u">"},   {u"\"", u"\""}, {u"'", u"'"}, {u"\u00AB", u"\u00BB"},
};

// The opener length of the enclosure around the span, 0 when there is none.
int32_t FindEnclosure(std::u16string_view aSpan) {
  const size_t len = aSpan.size();
  for (const TEnclosure& pair : kEnclosures) {
    const size_t n = pair.Opener.size();
    if (2 * n >= len) return 0;
    const bool opens = aSpan.starts_with(pair.Opener);
    if (opens && aSpan.ends_with(pair.Closer)) return static_cast<int32_t>(n);
    if (opens && n == 1) return 0;
  }
  return 0;
}

bool IsOneOf(const W& aWord, std::u16string_view aSegment, std::u16string_view aChars) {
  return aWord.FLen == 1 && aChars.find(aSegment[aWord.FPos]) != std::u16string_view::npos;
}

bool IsPunctuationOf(const W& aWord, std::u16string_view aSegment, std::u16string_view aChars) {
  return aWord.FClass == W::wcPunctuation && IsOneOf(aWord, aSegment, aChars);
}

}  // namespace

TNxLWordList::TNxLWordList(TOptions aOptions) : TNxLWordOwner(aOptions) {}

TNxLWordList::TNxLWordList(std::u16string_view aSegment, TOptions aOptions,
                           const TNxLSpecialWordList* aSpecialWordList)
    : TNxLWordOwner(aOptions) {
  if (!aSegment.empty()) FromSegment(aSegment, aOptions, aSpecialWordList);
}

void TNxLWordList::Emit(int32_t aBegin, int32_t aEnd, TNxLWord::TWordClass aClass) {
  if (aClass == W::wcWord && aEnd - aBegin > kMaxWordRun) {
    EmitLongWord(aBegin, aEnd);
    return;
  }
  AddWord(FSegment, TNxLWord::Create(this, aBegin, aEnd - aBegin, aClass), -1);
}

namespace {

// Breaks that no entity holds (no address, number, version or symbol of two units runs
// through them): a cut there splits nothing that the whole run would have kept.
bool IsSafeCut(char16_t c) {
  if (!IsBreakChar(c)) return false;
  if (c > 0x7F) return true;
  return std::u16string_view(u"\"\\^`{|}").find(c) != std::u16string_view::npos;
}

// The last units of the closers: a part ending with one could be taken for an enclosure.
bool EndsACloser(char16_t c) {
  return std::u16string_view(u")/]}>\"'\u00BB").find(c) != std::u16string_view::npos;
}

}  // namespace

int32_t TNxLWordList::EntityEndInRun(int32_t aPos, int32_t aEnd) {
  // Entities are read over the rest of the run, but not without end: one that would reach
  // past kEntityReach is not taken here (the parts then split it as they split any text).
  // Most entities are short, so a short reading comes first.
  const char16_t* const base = FSegment.data();
  for (const int32_t reach : {2 * kPartLength, kEntityReach}) {
    const int32_t end = std::min(aEnd, aPos + reach);
    W::TWordClass cls = W::wcWord;
    uint16_t flags = 0;
    const auto r =
        static_cast<int32_t>(MatchEntity(base + aPos, base + end, cls, this, flags) - base);
    if (r < end || end == aEnd) return r;
  }
  return aPos;
}

int32_t TNxLWordList::CutAfter(int32_t aFrom, int32_t aEnd) const {
  const std::u16string_view t = FSegment;
  const int32_t window = std::min(aEnd, aFrom + kPartLength);
  for (int32_t w = aFrom; w < window; ++w) {
    if (IsSafeCut(t[w]) && !EndsACloser(t[w - 1])) return w;
  }
  for (int32_t w = aFrom; w < window; ++w) {
    if (IsBreakChar(t[w]) && !EndsACloser(t[w - 1])) return w;
  }
  // No break near: the part runs to the next one, which the splitting would stop at anyway.
  for (int32_t w = window; w < aEnd; ++w) {
    if (IsBreakChar(t[w])) return w;
  }
  return aEnd;
}

// Splitting re-reads the rest of a word at every piece, so a word run of hostile length (a
// megabyte of punctuation) is split in parts of about kPartLength units, each on its own. The
// parts end only at break characters, preferably at one that no entity holds; the pieces near a
// part's end are read again with the next part, and an entity found running past the end
// becomes a token of its own, read over the rest of the run.
void TNxLWordList::EmitLongWord(int32_t aBegin, int32_t aEnd) {
  const std::u16string_view t = FSegment;
  auto add = [this](int32_t b, int32_t e) {
    AddWord(FSegment, TNxLWord::Create(this, b, e - b, W::wcWord), -1);
  };
  // A whole run in brackets or quotes: opener, the run inside, closer, as for a shorter word.
  FClosers.clear();
  if (EntityEndInRun(aBegin, aEnd) == aBegin) {
    while (aEnd - aBegin > kMaxWordRun) {
      const int32_t n = FindEnclosure(t.substr(aBegin, aEnd - aBegin));
      if (n == 0) break;
      add(aBegin, aBegin + n);
      aBegin += n;
      aEnd -= n;
      FClosers.push_back({aEnd, n});
    }
  }
  int32_t x = aBegin;
  int32_t nextAt = -1;   // the first "@" at or after the last part's end (aEnd: none)
  int32_t decides = -1;  // the "@" or "." after it
  int32_t stop = -1;     // the first "@" or "." at or after the last part's end
  while (aEnd - x > kPartLength) {
    const int32_t r = EntityEndInRun(x, aEnd);
    if (r - x >= kPartLength) {
      add(x, r);
      x = r;
      continue;
    }
    const int32_t w = CutAfter(x + kPartLength, aEnd);
    if (w >= aEnd) break;
    const size_t first = FWords.size();
    // The pieces of the part that reach its end look for an e-mail "@" as far as they would
    // over the whole run. The first "@" after the part is found once for all the parts it
    // follows.
    if (nextAt < w) {
      nextAt = w;
      while (nextAt < aEnd && t[nextAt] != u'@') ++nextAt;
      decides = nextAt + 1;
      while (decides < aEnd && t[decides] != u'@' && t[decides] != u'.') ++decides;
    }
    if (stop < w) {
      stop = w;
      while (stop < nextAt && t[stop] != u'.') ++stop;
    }
    const char16_t* const base = t.data();
    const TNxLMailReach reach{base + w, nextAt < aEnd ? base + nextAt : nullptr,
                              stop < aEnd ? base + stop : nullptr,
                              decides < aEnd ? base + decides : nullptr};
    FMailReach = &reach;
    add(x, w);
    FMailReach = nullptr;
    x = w;
    // The pieces near the cut were read without what follows it: they are read again with the
    // next part, unless the part was nothing else.
    size_t keep = FWords.size();
    while (keep > first + 1 && FWords[keep - 1].FPos >= w - kPartOverlap) --keep;
    if (keep < FWords.size()) {
      x = FWords[keep].FPos;
      FWords.resize(keep);
    }
    // An entity that the cut went through starts in one of the last pieces kept.
    for (size_t i = std::max(first + 1, keep - std::min<size_t>(keep, 2)); i < keep; ++i) {
      const int32_t p = FWords[i].FPos;
      if (const int32_t q = EntityEndInRun(p, aEnd); q > x) {
        FWords.resize(i);
        add(p, q);
        x = q;
        break;
      }
    }
  }
  if (x < aEnd) add(x, aEnd);
  for (size_t i = FClosers.size(); i-- > 0;)
    add(FClosers[i].Pos, FClosers[i].Pos + FClosers[i].Len);
}

void TNxLWordList::FromSegment(std::u16string_view aSegment, TOptions aOptions,
                               const TNxLSpecialWordList* aSpecialWordList) {
  FWords.clear();
  FWords.reserve(aSegment.size() / 3 + 4);
  FSegment = aSegment;
  FText = CleanEscapes(aSegment, aOptions, FCleaned);
  FSpecialWords = aSpecialWordList;
  const std::u16string_view t = FText;
  if (t.empty()) return;
  const auto n = static_cast<int32_t>(t.size());

  int32_t& p = FScanPos;
  int32_t& begin = FScanBegin;
  W::TWordClass& state = FScanState;
  state = IsWhiteSpaceChar(t[0]) ? W::wcWhiteSpace : StartsAt(t, 0, u"<ut>") ? W::wcTag : W::wcWord;
  p = begin = 0;
  while (p < n) {
    const char16_t c = t[p];
    if (state == W::wcWhiteSpace) {
      if (IsWhiteSpaceChar(c)) {
        ++p;
        continue;
      }
      if (p > begin) {
        Emit(begin, p, W::wcWhiteSpace);
        begin = p;
      }
      state = W::wcWord;
    } else if (state == W::wcWord) {
      if (c == u'<') {
        if (StartsAt(t, p, u"<ut>")) {
          if (p > begin && !TrySpecialWord(p, false)) {
            Emit(begin, p, W::wcWord);
            begin = p;
          }
          p += 4;
          state = W::wcTag;
          continue;
        }
        const int32_t q = ScanTag(p);
        if (q > p) {
          if (p > begin && !TrySpecialWord(p, false)) Emit(begin, p, W::wcWord);
          Emit(p, q, W::wcTag);
          begin = p = q;
          continue;
        }
        ++p;
      } else if (IsWhiteSpaceChar(c)) {
        if (p > begin) {
          if (TrySpecialWord(p, true)) continue;
          Emit(begin, p, W::wcWord);
          begin = p;
        }
        state = W::wcWhiteSpace;
      } else {
        ++p;
      }
    } else {  // inside <ut>...</ut>
      if (c == u'<' && StartsAt(t, p, u"</ut>")) {
        p += 5;
        Emit(begin, p, W::wcTag);
        begin = p;
        state = W::wcWord;
      } else {
        ++p;
      }
    }
  }
  if (p > begin) {
    if (state != W::wcWord || !TrySpecialWord(p, true)) Emit(begin, p, state);
  }
  PostProcess(aSegment, aSpecialWordList);
}

bool TNxLWordList::TrySpecialWord(int32_t aEnd, bool aMayPassEnd) {
  if (!FSpecialWords) return false;
  const std::u16string_view t = FText;
  int32_t q = FScanBegin;
  while (q < aEnd && !IsLetterChar(t[q])) ++q;
  if (q == aEnd) return false;
  while (q > FScanBegin && IsAsciiDigit(t[q - 1])) --q;
  const std::u16string_view key = t.substr(static_cast<size_t>(q));
  int32_t index;
  if (!FSpecialWords->Find(key, index)) return false;
  for (std::u16string_view host : {u"www.", u"ftp.", u"smtp.", u"mail.", u"webmail."}) {
    if (key.starts_with(host)) return false;
  }
  const TNxLSpecialWord& entry = (*FSpecialWords)[index];
  const auto r = static_cast<int32_t>(q + entry.Text().size());
  if (r > aEnd && !aMayPassEnd) return false;
  if (r < static_cast<int32_t>(t.size()) && (IsLetterOrDigitChar(t[r]) || t[r] == u'@')) {
    return false;
  }
  if (StartsAt(t, r, u"://")) return false;

  if (q > FScanBegin) {
    Emit(FScanBegin, q, W::wcWord);
    FScanBegin = q;
  }
  TNxLWord word = TNxLWord::Create(this, q, r - q, W::wcOther);
  word.FFlags = entry.Type();
  FWords.push_back(word);
  FScanBegin = r;
  if (r < aEnd) return false;
  FScanPos = r;
  FScanState =
      (r < static_cast<int32_t>(t.size()) && IsWhiteSpaceChar(t[r])) ? W::wcWhiteSpace : W::wcWord;
  return true;
}

int32_t TNxLWordList::ScanTag(int32_t aPos) const {
  const std::u16string_view t = FText;
  size_t p = static_cast<size_t>(aPos) + 1;
  if (p < t.size() && t[p] == u'/') {
    const size_t name = ScanName(t, p + 1);
    if (name == p + 1) return aPos;
    p = SkipWhiteSpace(t, name);
    return (p < t.size() && t[p] == u'>') ? static_cast<int32_t>(p + 1) : aPos;
  }
  const size_t name = ScanName(t, p);
  if (name == p) return aPos;
  p = name;
  while (p < t.size() && IsWhiteSpaceChar(t[p])) {
    const size_t attr = SkipWhiteSpace(t, p);
    const size_t attrEnd = ScanName(t, attr);
    if (attrEnd == attr) {
      p = attr;  // the blanks are consumed; no more attributes
      break;
    }
    size_t v = SkipWhiteSpace(t, attrEnd);
    if (v >= t.size() || t[v] != u'=') break;
    v = ScanQuoted(t, SkipWhiteSpace(t, v + 1));
    if (v == 0) break;
    p = v;
  }
  p = SkipWhiteSpace(t, p);
  if (p < t.size() && t[p] == u'/') ++p;
  return (p < t.size() && t[p] == u'>') ? static_cast<int32_t>(p + 1) : aPos;
}

int32_t TNxLWordList::AddWord(std::u16string_view aSegment, TNxLWord aWord, int32_t aIndex) {
  aWord.SetFlags(aSegment);
  const auto count = static_cast<int32_t>(FWords.size());
  if (aIndex < 0 || aIndex >= count) {
    if (aWord.Breakable()) {
      SplitWord(aSegment, aWord, FWords);
    } else {
      FWords.push_back(aWord);
    }
    return count;
  }
  if (!aWord.Breakable()) {
    FWords.insert(FWords.begin() + aIndex, aWord);
  } else {
    TNxLWordArray pieces;
    SplitWord(aSegment, aWord, pieces);
    FWords.insert(FWords.begin() + aIndex, pieces.begin(), pieces.end());
  }
  return aIndex;
}

// Splitting a word as five passes that each walk the token and everything inserted after it,
// recursing for every piece split off, is quadratic in the pieces and as deep as their number.
// Every piece that such a call leaves behind is settled: no pass would split it again (a piece
// that is still breakable holds no break character, and no pass splits such a piece). So the
// walks over later tokens do nothing, and each piece only meets the passes once, in order, on
// itself. Here that runs as a loop over a stack of pieces still to split, leftmost on top, which
// yields the tokens in text order, each appended once.
void TNxLWordList::SplitWord(std::u16string_view aSegment, TNxLWord aWord, TNxLWordArray& aOut) {
  const char16_t* const base = aSegment.data();
  const size_t bottom = FPending.size();
  // The pieces split off the front of a word end where the word (or its enclosed part) ends,
  // and the entity searches of passes 1 and 3 ask about the same starts again and again: on a
  // long word their answers are kept, for a few distinct ends.
  const int32_t wordStart = aWord.FPos;
  const bool remember = aWord.FLen > kRememberFrom;
  FEntityEnds.clear();
  FEndSlots.clear();
  FEndSlots.reserve(kEndSlots);  // slots are held by pointer while a pass runs
  auto slotFor = [&](int32_t e) -> TEndSlot* {
    if (!remember) return nullptr;
    size_t slot = 0;
    while (slot < FEndSlots.size() && FEndSlots[slot].End != e) ++slot;
    if (slot == FEndSlots.size()) {
      if (slot == kEndSlots) return nullptr;
      FEndSlots.push_back({e, FEntityEnds.size(), -1, -1});
      FEntityEnds.resize(FEntityEnds.size() + static_cast<size_t>(e - wordStart), -1);
    }
    return &FEndSlots[slot];
  };
  auto entityEnd = [&](TEndSlot* slot, int32_t p, int32_t e) {
    int32_t* known = slot ? &FEntityEnds[slot->Offset + (p - wordStart)] : nullptr;
    if (known && *known >= 0) return *known;
    W::TWordClass cls = W::wcWord;
    uint16_t flags = 0;
    const auto r = static_cast<int32_t>(MatchEntity(base + p, base + e, cls, this, flags) - base);
    if (known) *known = r;
    return r;
  };
  TNxLWord t = aWord;
  for (;;) {
    // The piece keeps [s, x); the rest waits on the stack as a word of its own.
    auto split = [&](int32_t x) {
      const int32_t e = t.FPos + t.FLen;
      t.FLen = x - t.FPos;
      t.SetFlags(aSegment);
      FPending.push_back({x, e - x});
    };

    // 1. An entity at the start of the word.
    if (t.Breakable()) {
      const int32_t s = t.FPos;
      const int32_t e = s + t.FLen;
      const int32_t r = entityEnd(slotFor(e), s, e);
      if (s < r && r < e) split(r);
    }
    // 2. An enclosure: opener, inner part, closer.
    if (t.Breakable() && t.FLen > 2) {
      const int32_t s = t.FPos;
      const int32_t e = s + t.FLen;
      const int32_t n = FindEnclosure(aSegment.substr(s, t.FLen));
      if (n > 0) {
        t.FLen = n;
        t.SetFlags(aSegment);
        FPending.push_back({e - n, n});
        FPending.push_back({s + n, e - n - (s + n)});
      }
    }
    // 3. Leading marks before an entity.
    if (t.Breakable()) {
      const int32_t s = t.FPos;
      const int32_t e = s + t.FLen;
      TEndSlot* slot = slotFor(e);
      // A start inside a run of marks already searched in vain finds nothing either: it meets
      // the same positions up to the same end of the run.
      if (!slot || s < slot->CleanFrom || s >= slot->CleanTo) {
        int32_t p = s;
        bool found = false;
        while (p < e - 1 && IsBreakChar(base[p])) {
          ++p;
          if (entityEnd(slot, p, e) != p) {
            split(p);
            found = true;
            break;
          }
        }
        if (slot && !found && p > s) {
          slot->CleanFrom = s;
          slot->CleanTo = p;
        }
      }
    }
    // 4. A leading break character.
    if (t.Breakable() && IsBreakChar(base[t.FPos])) split(t.FPos + 1);
    // 5. The first inner break character starts the rest.
    if (t.Breakable()) {
      const int32_t e = t.FPos + t.FLen;
      for (int32_t x = t.FPos + 1; x < e; ++x) {
        if (IsBreakChar(base[x])) {
          split(x);
          break;
        }
      }
    }

    aOut.push_back(t);
    if (FPending.size() == bottom) break;
    const TPending next = FPending.back();
    FPending.pop_back();
    t = TNxLWord::Create(this, next.Pos, next.Len, W::wcWord);
    t.SetFlags(aSegment);
  }
}

void TNxLWordList::DeleteWord(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<int32_t>(FWords.size())) return;
  FWords.erase(FWords.begin() + aIndex);
}

// The passes that delete tokens walk downwards. Instead of deleting in place (quadratic on long
// texts), each keeps the tokens already walked packed at the end of the array and closes the
// gap once at the end.
void TNxLWordList::PostProcess(std::u16string_view aSegment,
                               const TNxLSpecialWordList* aSpecialWordList) {
  if (FWords.empty()) return;

  // 1. Trailing punctuation: mostly the full stop that a final number took with it.
  {
    int32_t i = static_cast<int32_t>(FWords.size()) - 1;
    while (i >= 1 && FWords[i].FClass == W::wcWhiteSpace) --i;
    if (i >= 1) {
      TNxLWord& last = FWords[i];
      if (last.FClass != W::wcSymbol && last.FClass != W::wcOther && last.FLen > 1 &&
          IsPunctuationChar(aSegment[last.FPos + last.FLen - 1])) {
        --last.FLen;
        last.SetFlags(aSegment);
        const int32_t mark = last.FPos + last.FLen;
        AddWord(aSegment, TNxLWord::Create(this, mark, 1, W::wcWord), -1);
      }
    }
  }

  // 2. Words made only of punctuation or only of symbols.
  for (TNxLWord& word : FWords) {
    if (word.FClass != W::wcWord) continue;
    if (word.FFlags == W::cfPunctuation) {
      word.FClass = W::wcPunctuation;
      word.SetFlags(aSegment);
    } else if (word.FFlags == W::cfSymbol) {
      word.FClass = W::wcSymbol;
      word.SetFlags(aSegment);
    }
  }

  // The walk stands at i; the tokens after it in the current array are FWords[top...]: a
  // deletion moves top up, the token at i is then written to top - 1.
  size_t top = 0;
  auto at = [this, &top](size_t d) -> const TNxLWord* {
    const size_t k = top + d - 1;
    return k < FWords.size() ? &FWords[k] : nullptr;
  };
  auto skip = [&at](size_t d, bool aWhiteSpaceToo) {
    while (const TNxLWord* w = at(d)) {
      if (w->FClass != W::wcTag && !(aWhiteSpaceToo && w->FClass == W::wcWhiteSpace)) break;
      ++d;
    }
    return d;
  };
  auto push = [this, &top](int32_t i, const TNxLWord& word) {
    --top;
    if (top != static_cast<size_t>(i)) FWords[top] = word;
  };
  auto compact = [this, &top] { FWords.erase(FWords.begin(), FWords.begin() + top); };

  // 3. Abbreviations: a short word takes its full stop when what follows shows that the
  // sentence goes on.
  const auto count = static_cast<int32_t>(FWords.size());
  if (count >= 3) {
    top = FWords.size();
    for (int32_t i = count - 1; i >= 0; --i) {
      TNxLWord word = FWords[i];
      if (i <= count - 3 && word.FClass == W::wcWord && word.FLen <= 5 &&
          (word.FFlags & (W::cfDigit | W::cfPunctuation | W::cfSymbol | W::cfUpper)) == 0 &&
          (word.FFlags & (W::cfLower | W::cfCapitalized)) != 0 && at(1) &&
          IsPunctuationOf(*at(1), aSegment, u".")) {
        const size_t j = skip(2, false);
        bool abbreviation = false;
        if (const TNxLWord* next = at(j)) {
          if (IsPunctuationOf(*next, aSegment, u")]}")) {
            abbreviation = at(skip(j + 1, true)) != nullptr;
          } else if (IsPunctuationOf(*next, aSegment, u",.:;")) {
            abbreviation = true;
          } else if (next->FClass == W::wcWhiteSpace) {
            const size_t k = skip(j + 1, true);
            if (const TNxLWord* w = at(k)) {
              if (w->FClass == W::wcWord) {
                abbreviation = (w->FFlags & W::cfCapitalized) == 0;
              } else if (IsPunctuationOf(*w, aSegment, u"([{")) {
                const TNxLWord* inner = at(k + 1);
                abbreviation = inner && inner->FClass == W::wcWord &&
                               (inner->FFlags & W::cfUpper) != 0 &&
                               (inner->FFlags & W::cfCapitalized) == 0;
              }
            }
          }
        }
        if (abbreviation) {
          ++word.FLen;
          word.SetFlags(aSegment);
          word.FFlags |= W::cfAbbreviation;
          ++top;  // the full stop goes
          push(i, word);
          continue;
        }
      }
      push(i, word);
    }
    compact();
  }

  // 4. Sentence ends: the whitespace after a full stop, or a full stop that ends the text.
  {
    const auto n = static_cast<int32_t>(FWords.size());
    for (int32_t i = 0; i < n; ++i) {
      if (!IsPunctuationOf(FWords[i], aSegment, u".")) continue;
      int32_t j = i;
      while (j + 1 < n && FWords[j + 1].FClass == W::wcWhiteSpace) ++j;
      if (j > i || i == n - 1) FWords[j].FExtraFlags |= W::efParagraphEnd;
    }
  }

  // 5. Apostrophes: the parts of l'homme or don't stay one word.
  if (FOptions.Contains(opNonBreakableApostrophes)) {
    const auto n = static_cast<int32_t>(FWords.size());
    if (n >= 3) {
      top = FWords.size();
      for (int32_t i = n - 1; i >= 0; --i) {
        TNxLWord word = FWords[i];
        if (i <= n - 3 && word.FClass == W::wcWord && at(2) &&
            IsPunctuationOf(*at(1), aSegment, u"'\u2019") && at(2)->FClass == W::wcWord) {
          const TNxLWord third = *at(2);
          word.FLen += at(1)->FLen + third.FLen;
          word.SetFlags(aSegment);
          if ((third.FFlags & W::cfCapitalized) != 0 && (third.FFlags & W::cfLower) == 0) {
            word.FFlags |= W::cfUpperApostrophed;
          }
          top += 2;  // the apostrophe and the third part go
          push(i, word);
          continue;
        }
        push(i, word);
      }
      compact();
    }
  }

  // 6. Whole words that are special words, where the scan did not see them as a run of their
  // own (between tags, after splitting), and standard abbreviations whose full stop the
  // sentence end took (вх./изх. at the end of the text).
  if (aSpecialWordList) {
    for (TNxLWord& word : FWords) {
      if (word.FClass != W::wcWord || word.FLen <= 1) continue;
      int32_t index;
      const auto end = static_cast<size_t>(word.FPos + word.FLen);
      const bool stop = end < aSegment.size() && aSegment[end] == u'.';
      // Both searches look for entries that start the longer text.
      if (!aSpecialWordList->MayStart(aSegment.substr(word.FPos, word.FLen + (stop ? 1 : 0))))
        continue;
      if (aSpecialWordList->BinarySearch(aSegment.substr(word.FPos, word.FLen), index) ||
          (stop &&
           aSpecialWordList->BinarySearch(aSegment.substr(word.FPos, word.FLen + 1), index))) {
        word.FClass = W::wcOther;
        word.FFlags = (*aSpecialWordList)[index].Type();
      }
    }
  }
}

}  // namespace vettra
