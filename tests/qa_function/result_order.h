#pragma once

// The order in which the host must receive results: words in the collation order of their keys,
// the results of one word together.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/collation.h"
#include "platform/text.h"

namespace vettra::testing {

// Each group holds the entries "key@..." of one word; the groups come back in key order.
inline std::vector<std::string> InKeyOrder(std::vector<std::vector<std::string>> groups) {
  auto keyOf = [](const std::vector<std::string>& group) {
    return platform::Utf8ToUtf16(group.front().substr(0, group.front().find('@')));
  };
  std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
    return platform::CollateCompare(keyOf(a), keyOf(b)) < 0;
  });
  std::vector<std::string> out;
  for (const auto& group : groups) out.insert(out.end(), group.begin(), group.end());
  return out;
}

}  // namespace vettra::testing
