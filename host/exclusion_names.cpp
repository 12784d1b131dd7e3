#include "host/exclusion_names.h"

#include "model/speller_options.h"

namespace vettra::host {

namespace {

constexpr std::string_view kNames[kVtSpellerOptionCount] = {
    "numbers",   "mixed-case",          "similar",
    "uppercase", "uppercase-in-source", "abbreviations",
    "in-source", "latin-unlike-source", "prefixed-forms",
};

}  // namespace

std::string ExclusionNameList() {
  std::string list;
  for (std::string_view name : kNames) {
    if (!list.empty()) list += ",";
    list += name;
  }
  return list;
}

std::optional<uint32_t> ExclusionBits(std::string_view aList, std::string& aUnknown) {
  uint32_t bits = 0;
  while (!aList.empty()) {
    const size_t comma = aList.find(',');
    std::string_view name = aList.substr(0, comma);
    aList.remove_prefix(comma == std::string_view::npos ? aList.size() : comma + 1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name.empty()) continue;
    bool found = false;
    for (int i = 0; i < kVtSpellerOptionCount; ++i) {
      if (name == kNames[i]) {
        bits |= 1u << i;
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
