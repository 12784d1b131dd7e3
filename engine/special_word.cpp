#include "engine/special_word.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/char_flags.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace vettra {

namespace {

// Entries are told apart at the start by this many code units.
constexpr size_t kStartUnits = 3;

uint32_t SecondUnitKey(std::u16string_view aText) {
  return aText.size() > 1 ? uint32_t{aText[1]} + 1 : 0;
}

// Blanks and control characters at both ends, as a text line is trimmed.
std::u16string_view Trim(std::u16string_view s) {
  size_t b = 0;
  size_t e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

char16_t OneOf(std::u16string_view field, std::u16string_view allowed) {
  if (field.size() == 1 && allowed.find(field[0]) != std::u16string_view::npos) return field[0];
  return 0;
}

}  // namespace

uint16_t TNxLSpecialWord::TypeFromName(std::u16string_view aName) {
  static constexpr std::pair<std::u16string_view, uint16_t> kNames[] = {
      {u"Country", stCountry}, {u"Region", stRegion}, {u"City", stCity},
      {u"Acronym", stAcronym}, {u"Name", stName},     {u"Organisation", stOrganisation},
      {u"Product", stProduct},
  };
  for (const auto& [name, code] : kNames) {
    if (platform::EqualsIgnoringAsciiCase(aName, name)) return code;
  }
  return stNone;
}

TNxLSpecialWordList::TNxLSpecialWordList(std::u16string_view aFileName) {
  if (!aFileName.empty()) LoadFromFile(aFileName, false);
}

void TNxLSpecialWordList::LoadFromFile(std::u16string_view aFileName, bool aIsAddendum) {
  if (aFileName.empty()) return;
  const std::filesystem::path path = platform::ToPath(aFileName);
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_directory(status)) return;
  // Read before clearing: a file that cannot be read raises and leaves the list whole.
  const std::string bytes = platform::ReadWholeFile(path);
  LoadFromBytes(bytes, aIsAddendum);
}

void TNxLSpecialWordList::LoadFromBytes(std::string_view aBytes, bool aIsAddendum) {
  if (!aIsAddendum) FItems.clear();
  const std::u16string text = platform::DecodeByByteOrderMark(aBytes);
  const std::u16string_view all(text);
  size_t begin = 0;
  while (begin < all.size()) {
    size_t end = begin;
    while (end < all.size() && all[end] != u'\n' && all[end] != u'\r') ++end;
    AddLine(all.substr(begin, end - begin), aIsAddendum);
    if (end < all.size() && all[end] == u'\r' && end + 1 < all.size() && all[end + 1] == u'\n') {
      ++end;
    }
    begin = end + 1;
  }
  Sort();
}

void TNxLSpecialWordList::AddLine(std::u16string_view aLine, bool aIsAddendum) {
  const std::u16string_view line = Trim(aLine);
  if (line.empty() || line[0] == u'#') return;
  std::u16string_view fields[4];
  size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const size_t tab = line.find(u'\t', start);
    fields[i] = line.substr(start, tab == std::u16string_view::npos ? line.npos : tab - start);
    if (tab == std::u16string_view::npos) break;
    start = tab + 1;
  }
  if (fields[0].empty()) return;
  const uint16_t type = TNxLSpecialWord::TypeFromName(fields[1]);
  const char16_t gender = OneOf(fields[2], u"FMN");
  const char16_t number = OneOf(fields[3], u"NPS");
  FItems.emplace_back(fields[0], type, gender, number);
  if (!aIsAddendum) {
    const std::u16string upper = platform::ToUpperInvariant(fields[0]);
    if (upper != fields[0]) FItems.emplace_back(upper, type, gender, number);
  }
}

void TNxLSpecialWordList::Sort() {
  std::stable_sort(FItems.begin(), FItems.end(), TNxLSpecialWordComparer());
  BuildIndex();
}

void TNxLSpecialWordList::BuildIndex() {
  FBuckets.clear();
  std::fill(std::begin(FFirstUnits), std::end(FFirstUnits), 0);
  std::fill(std::begin(FStarts), std::end(FStarts), 0);
  for (int32_t i = 0; i < Count(); ++i) {
    const std::u16string_view text = FItems[i].Text();
    const char16_t first = text[0];
    if (FBuckets.empty() || FBuckets.back().First != first) FBuckets.push_back({first, i});
    FFirstUnits[first >> 6] |= uint64_t{1} << (first & 63);
    const uint32_t start = StartHash(text.substr(0, kStartUnits));
    FStarts[start >> 6] |= uint64_t{1} << (start & 63);
  }
  FSecondUnits.resize(FItems.size());
  for (size_t i = 0; i < FItems.size(); ++i) FSecondUnits[i] = SecondUnitKey(FItems[i].Text());
  FDirect.resize(kDirectUnits);
  for (char16_t c = 0; c < kDirectUnits; ++c) FDirect[c] = SearchBucket(c);
  // How far back Find's walk goes from each entry: it steps from entry k to k - 1 while the
  // leading word of k - 1 starts entry k.
  FWalkStart.resize(FItems.size());
  for (int32_t k = 0; k < Count(); ++k) {
    bool steps = false;
    if (k > 0) {
      const std::u16string_view t = FItems[k - 1].Text();
      size_t w = 0;
      while (w < t.size() && IsLetterOrDigitChar(t[w])) ++w;
      steps = w > 0 && std::u16string_view(FItems[k].Text()).starts_with(t.substr(0, w));
    }
    FWalkStart[k] = steps ? FWalkStart[k - 1] : k;
  }
}

void TNxLSpecialWordList::Add(TNxLSpecialWord aWord) {
  if (aWord.Text().empty()) return;
  const auto at = std::upper_bound(FItems.begin(), FItems.end(), aWord, TNxLSpecialWordComparer());
  FItems.insert(at, std::move(aWord));
  BuildIndex();
}

void TNxLSpecialWordList::Clear() {
  FItems.clear();
  BuildIndex();
}

// FNV-1a over the units, folded to 16 bits; MayStart runs it one unit at a time.
namespace {
constexpr uint32_t kHashBasis = 2166136261u;
uint32_t HashStep(uint32_t aHash, char16_t aUnit) {
  return (aHash ^ aUnit) * 16777619u;
}
uint32_t Fold(uint32_t aHash) {
  return (aHash ^ (aHash >> 16)) & 0xFFFF;
}
}  // namespace

uint32_t TNxLSpecialWordList::StartHash(std::u16string_view aStart) {
  uint32_t hash = kHashBasis;
  for (const char16_t c : aStart) hash = HashStep(hash, c);
  return Fold(hash);
}

bool TNxLSpecialWordList::MayStart(std::u16string_view aText) const {
  if (aText.empty() || !MayStartWith(aText[0])) return false;
  // An entry that starts the text is one of its first units, or its first three are the text's.
  uint32_t hash = kHashBasis;
  for (size_t length = 0; length < std::min(aText.size(), kStartUnits); ++length) {
    hash = HashStep(hash, aText[length]);
    const uint32_t start = Fold(hash);
    if ((FStarts[start >> 6] >> (start & 63)) & 1) return true;
  }
  return false;
}

std::pair<int32_t, int32_t> TNxLSpecialWordList::Bucket(char16_t c) const {
  return c < FDirect.size() ? FDirect[c] : SearchBucket(c);
}

std::pair<int32_t, int32_t> TNxLSpecialWordList::SearchBucket(char16_t c) const {
  const auto it = std::lower_bound(FBuckets.begin(), FBuckets.end(), c,
                                   [](const TBucket& b, char16_t v) { return b.First < v; });
  if (it == FBuckets.end()) return {Count(), Count()};
  if (it->First != c) return {it->Begin, it->Begin};
  const int32_t end = (it + 1 == FBuckets.end()) ? Count() : (it + 1)->Begin;
  return {it->Begin, end};
}

int32_t TNxLSpecialWordList::LowerBound(std::u16string_view aText) const {
  if (aText.empty()) return 0;
  auto [first, last] = Bucket(aText[0]);
  const uint32_t second = SecondUnitKey(aText);
  const auto units = FSecondUnits.begin();
  first = static_cast<int32_t>(std::lower_bound(units + first, units + last, second) - units);
  last = static_cast<int32_t>(std::upper_bound(units + first, units + last, second) - units);
  const auto it = std::lower_bound(
      FItems.begin() + first, FItems.begin() + last, aText,
      [](const TNxLSpecialWord& w, std::u16string_view v) { return w.Text() < v; });
  return static_cast<int32_t>(it - FItems.begin());
}

bool TNxLSpecialWordList::BinarySearch(std::u16string_view aText, int32_t& aIndex) const {
  aIndex = LowerBound(aText);
  if (aText.empty() || !MayStartWith(aText[0])) return false;
  return aIndex < Count() && FItems[aIndex].Text() == aText;
}

bool TNxLSpecialWordList::Find(const char16_t* aText, int32_t& aPos) const {
  return Find(platform::ZeroTerminated(aText), aPos);
}

bool TNxLSpecialWordList::Find(std::u16string_view aText, int32_t& aPos) const {
  // Every entry that Find can answer starts the text.
  if (!MayStart(aText)) return false;
  int32_t i = LowerBound(aText);
  if (i < Count() && FItems[i].Text() == aText) {
    aPos = i;
    return true;
  }
  if (i == 0) return false;
  --i;
  if (aText.starts_with(FItems[i].Text())) {
    aPos = i;
    return true;
  }
  // The walk back goes only through entries whose leading word starts the entry examined
  // before ("New York" leads back to "New", not to "Nevada"), and answers the first entry on
  // the way that starts the text. The entries that start the text sort by length, the longest
  // last, so that is the longest such entry the walk reaches: the one found here among the
  // entries from where the walk would stop, narrowing them one code unit at a time.
  const int32_t from = FWalkStart[i];
  if (from == i) return false;
  int32_t lo = from;
  int32_t hi = i;  // entry i itself does not start the text
  int32_t found = -1;
  auto unitAt = [this](int32_t k, size_t d) -> int32_t {
    const std::u16string& t = FItems[k].Text();
    return d < t.size() ? t[d] : -1;  // a text that ends here sorts first
  };
  // The first entry of [a, b) whose unit at d is above aBelow.
  auto firstAbove = [&](int32_t a, int32_t b, size_t d, int32_t aBelow) {
    while (a < b) {
      const int32_t m = a + (b - a) / 2;
      if (unitAt(m, d) <= aBelow)
        a = m + 1;
      else
        b = m;
    }
    return a;
  };
  for (size_t d = 0; lo < hi; ++d) {
    // [lo, hi) start with the first d units of the text; those of exactly d units come first.
    const int32_t ends = firstAbove(lo, hi, d, -1);
    if (ends > lo) found = ends - 1;
    if (d == aText.size()) break;
    const int32_t unit = aText[d];
    lo = firstAbove(ends, hi, d, unit - 1);
    hi = firstAbove(lo, hi, d, unit);
  }
  if (found < 0) return false;
  aPos = found;
  return true;
}

}  // namespace vettra
