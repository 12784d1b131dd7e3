/*
 * Translates between exclusion options and their command-line names, with kExclusionOptions as the
 * one table for both directions; a new entry there is listed and understood without a change here.
 */
#include "host/exclusion_names.h"

#include "model/exclusion_options.h"

namespace vettra::host {

std::string ExclusionNameList() {
  std::string list;
  for (const TExclusionOptionInfo& option : kExclusionOptions) {
    if (!list.empty()) list += ",";
    list += option.CliName;
  }
  return list;
}

std::string DefaultExclusionNameList() {
  std::string list;
  for (const TExclusionOptionInfo& option : kExclusionOptions) {
    if (!kDefaultSpellerOptions.Contains(option.Option)) continue;
    if (!list.empty()) list += ",";
    list += option.CliName;
  }
  return list;
}

std::optional<uint32_t> ExclusionBits(std::string_view aList, std::string& aUnknown) {
  uint32_t bits = 0;
  while (!aList.empty()) {
    const size_t comma = aList.find(',');
    std::string_view name = aList.substr(0, comma);
    // Without a further comma the whole rest is taken off, which ends the loop.
    aList.remove_prefix(comma == std::string_view::npos ? aList.size() : comma + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    // Empty names are skipped, so "a,,b" and a trailing comma are accepted, and an empty list
    // gives 0, not null.
    if (name.empty()) continue;
    bool found = false;
    for (const TExclusionOptionInfo& option : kExclusionOptions) {
      if (name == option.CliName) {
        // The option's number is its bit position: option 3 sets 8.
        bits |= 1u << option.Option;
        found = true;
      }
    }
    if (!found) {
      aUnknown = std::string(name);
      return std::nullopt;
    }
  }
  return bits;
}

}  // namespace vettra::host
