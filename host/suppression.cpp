/*
 * Parses exemption directives out of comment text and then filters findings by them.
 * ReadSuppression adds what it reads to a TSuppression but leaves Segment to the caller;
 * DropSuppressed matches that index against each result's Segment. Both lower-case words with the
 * same function, so a difference in case does not prevent a match.
 */
#include "host/suppression.h"

#include <algorithm>
#include <unordered_map>

#include "platform/text.h"

namespace vettra::host {

namespace {

constexpr std::string_view kMarker = "vettra-qa:";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// Cuts the next word off the front of rest; an empty result means only white space was left, which
// ends the word loop in ReadSuppression.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  size_t end = 0;
  while (end < rest.size() && !IsSpace(rest[end])) ++end;
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

}  // namespace

bool ReadSuppression(std::string_view aText, TSuppression& aInto) {
  bool found = false;
  while (!aText.empty()) {
    const size_t end = std::min(aText.find('\n'), aText.size());
    std::string_view line = Trim(aText.substr(0, end));
    // The last line may lack a line feed: end is then the text's size, and the clamp keeps
    // remove_prefix within bounds.
    aText.remove_prefix(std::min(end + 1, aText.size()));
    if (line.substr(0, kMarker.size()) != kMarker) continue;
    line.remove_prefix(kMarker.size());
    const std::string_view verb = NextWord(line);
    // The verb counts only when nothing follows it on the line: "skip foo" sets nothing.
    if (verb == "skip" && Trim(line).empty()) {
      aInto.Skip = true;
      found = true;
    } else if (verb == "ignore") {
      for (std::string_view word = NextWord(line); !word.empty(); word = NextWord(line)) {
        aInto.Words.push_back(platform::ToLowerInvariant(platform::Utf8ToUtf16(word)));
        found = true;
      }
    }
  }
  return found;
}

uint32_t DropSuppressed(const std::vector<TSuppression>& aSuppressions,
                        std::vector<TQAResult>& aResults) {
  if (aSuppressions.empty()) return 0;
  std::unordered_map<size_t, const TSuppression*> bySegment;
  for (const TSuppression& s : aSuppressions) bySegment[s.Segment] = &s;
  const auto covered = [&](const TQAResult& aResult) {
    const auto found = bySegment.find(aResult.Segment);
    if (found == bySegment.end()) return false;
    const TSuppression& s = *found->second;
    if (s.Skip) return true;
    const std::u16string word = platform::ToLowerInvariant(aResult.Word);
    return std::find(s.Words.begin(), s.Words.end(), word) != s.Words.end();
  };
  const size_t before = aResults.size();
  // remove_if keeps the remaining results in their order.
  aResults.erase(std::remove_if(aResults.begin(), aResults.end(), covered), aResults.end());
  return static_cast<uint32_t>(before - aResults.size());
}

}  // namespace vettra::host
