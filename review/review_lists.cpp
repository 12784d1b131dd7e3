#include "review/review_lists.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "common/norlith_error.h"
#include "platform/collation.h"
#include "platform/text.h"

namespace vettra {
namespace {

[[noreturn]] void IndexError(int32_t aIndex) {
  throw ENorlith("List index out of bounds (" + std::to_string(aIndex) + ")");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TUnknownWordSortedList

TUnknownWordSortedList::TUnknownWordSortedList() = default;
TUnknownWordSortedList::~TUnknownWordSortedList() = default;

TUnknownWord* TUnknownWordSortedList::Items(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  return FOrder.find_by_order(static_cast<std::size_t>(aIndex))->second.Word;
}

const std::string& TUnknownWordSortedList::FoldAt(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  TItem& item = FOrder.find_by_order(static_cast<std::size_t>(aIndex))->second;
  if (item.Fold.empty()) item.Fold = TExcludedList::FoldKey(item.Word->Text());
  return item.Fold;
}

int32_t TUnknownWordSortedList::Add(TUnknownWord* aWord, std::string aFold) {
  if (aWord == nullptr) throw std::invalid_argument("TUnknownWordSortedList::Add: null word");
  int64_t place = FNextPlace++;
  FOrder.insert({place, TItem{aWord, std::move(aFold)}});
  FByText.emplace(aWord->Text(), place);
  return Count() - 1;
}

void TUnknownWordSortedList::Delete(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  auto it = FOrder.find_by_order(static_cast<std::size_t>(aIndex));
  int64_t place = it->first;
  auto [first, last] = FByText.equal_range(it->second.Word->Text());
  for (auto t = first; t != last; ++t) {
    if (t->second == place) {
      FByText.erase(t);
      break;
    }
  }
  FOrder.erase(it);
}

void TUnknownWordSortedList::Clear() {
  FOrder.clear();
  FByText.clear();
  FNextPlace = 0;
}

int32_t TUnknownWordSortedList::IndexOfText(std::u16string_view aText) const {
  // Texts of one run are distinct, so the range holds one word at most; should it hold more,
  // the first in display order is the one a scan from the top meets.
  auto [first, last] = FByText.equal_range(aText);
  int32_t best = -1;
  for (auto t = first; t != last; ++t) {
    auto index = static_cast<int32_t>(FOrder.order_of_key(t->second));
    if (best < 0 || index < best) best = index;
  }
  return best;
}

bool TUnknownWordSortedList::ContainsText(std::u16string_view aText) const {
  return FByText.find(aText) != FByText.end();
}

std::vector<TUnknownWord*> TUnknownWordSortedList::ToVector() const {
  std::vector<TUnknownWord*> words;
  words.reserve(FOrder.size());
  for (const auto& [place, item] : FOrder) words.push_back(item.Word);
  return words;
}

void TUnknownWordSortedList::Assign(const std::vector<TUnknownWord*>& aWords) {
  Clear();
  FByText.reserve(aWords.size());
  for (TUnknownWord* word : aWords) Add(word);
}

std::vector<TUnknownWordSortedList::TItem> TUnknownWordSortedList::TakeItems() {
  std::vector<TItem> items;
  items.reserve(FOrder.size());
  for (auto& [place, item] : FOrder) items.push_back(std::move(item));
  Clear();
  return items;
}

void TUnknownWordSortedList::PutItems(std::vector<TItem> aItems) {
  Clear();
  FByText.reserve(aItems.size());
  for (TItem& item : aItems) Add(item.Word, std::move(item.Fold));
}

// ---------------------------------------------------------------------------------------------
// TExcludedList

TExcludedList::TExcludedList() = default;
TExcludedList::~TExcludedList() = default;

TExcludedList::TKey::TKey(std::string aFold, uint64_t aSeq)
    : Head1(0), Head2(0), Fold(std::move(aFold)), Seq(aSeq) {
  // Big-endian, so the numbers order as the bytes do; missing bytes count as 0, which sorts a
  // shorter fold first as the string comparison does.
  for (std::size_t i = 0; i < 16; ++i) {
    uint64_t byte = i < Fold.size() ? static_cast<unsigned char>(Fold[i]) : 0;
    uint64_t& head = i < 8 ? Head1 : Head2;
    head = (head << 8) | byte;
  }
}

std::string TExcludedList::FoldKey(std::u16string_view aText) {
  // The collation key of the lower-case text orders the list as the user expects; the
  // lower-case text itself after a zero byte (which collation keys never hold) separates texts
  // that collate alike without being equal ignoring case.
  std::u16string lower = platform::ToLowerInvariant(aText);
  std::string key = platform::CollationSortKey(lower);
  key.reserve(key.size() + 1 + lower.size() * 2);
  key.push_back('\0');
  for (char16_t c : lower) {
    key.push_back(static_cast<char>(c >> 8));
    key.push_back(static_cast<char>(c & 0xFF));
  }
  return key;
}

TExcludedList::TEntries::const_iterator TExcludedList::At(int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  return FEntries.find_by_order(static_cast<std::size_t>(aIndex));
}

const std::u16string& TExcludedList::Text(int32_t aIndex) const {
  return At(aIndex)->second.Text;
}

TUnknownWord* TExcludedList::Word(int32_t aIndex) const {
  return At(aIndex)->second.Word;
}

const std::string& TExcludedList::Fold(int32_t aIndex) const {
  return At(aIndex)->first.Fold;
}

int32_t TExcludedList::InsertPosition(std::u16string_view aText) const {
  return InsertPositionOfFold(FoldKey(aText));
}

int32_t TExcludedList::InsertPositionOfFold(const std::string& aFold) const {
  return static_cast<int32_t>(FEntries.order_of_key(TKey{aFold, FNextSeq}));
}

int32_t TExcludedList::Add(std::u16string aText, TUnknownWord* aWord) {
  std::string fold = FoldKey(aText);
  return AddWithFold(std::move(fold), std::move(aText), aWord);
}

int32_t TExcludedList::AddWithFold(std::string aFold, std::u16string aText, TUnknownWord* aWord) {
  TKey key{std::move(aFold), FNextSeq++};
  auto [it, inserted] = FEntries.insert({key, TEntry{std::move(aText), aWord}});
  return static_cast<int32_t>(FEntries.order_of_key(it->first));
}

void TExcludedList::Delete(int32_t aIndex) {
  if (aIndex < 0 || aIndex >= Count()) IndexError(aIndex);
  FEntries.erase(FEntries.find_by_order(static_cast<std::size_t>(aIndex)));
}

void TExcludedList::Clear() {
  FEntries.clear();
}

int32_t TExcludedList::FindIgnoringCase(std::u16string_view aText) const {
  return FindIgnoringCaseOfFold(FoldKey(aText));
}

int32_t TExcludedList::FindIgnoringCaseOfFold(const std::string& aFold) const {
  auto it = FEntries.lower_bound(TKey{aFold, 0});
  if (it == FEntries.end() || it->first.Fold != aFold) return -1;
  return static_cast<int32_t>(FEntries.order_of_key(it->first));
}

int32_t TExcludedList::FindExact(std::u16string_view aText) const {
  return FindExactOfFold(aText, FoldKey(aText));
}

int32_t TExcludedList::FindExactOfFold(std::u16string_view aText, const std::string& aFold) const {
  for (auto it = FEntries.lower_bound(TKey{aFold, 0});
       it != FEntries.end() && it->first.Fold == aFold; ++it) {
    if (it->second.Text == aText) return static_cast<int32_t>(FEntries.order_of_key(it->first));
  }
  return -1;
}

std::vector<std::pair<std::u16string, std::string>> TExcludedList::TextsAndFolds() const {
  std::vector<std::pair<std::u16string, std::string>> texts;
  texts.reserve(FEntries.size());
  for (const auto& [key, entry] : FEntries) texts.emplace_back(entry.Text, key.Fold);
  return texts;
}

std::vector<std::u16string> TExcludedList::Texts() const {
  std::vector<std::u16string> texts;
  texts.reserve(FEntries.size());
  for (const auto& [key, entry] : FEntries) texts.push_back(entry.Text);
  return texts;
}

}  // namespace vettra
