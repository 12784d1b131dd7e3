#pragma once

// The exclusion options by the names the command line uses for them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vettra::host {

// The names in option order, separated by commas, for the help text.
std::string ExclusionNameList();
// The names of the options a run starts with when none are saved, likewise.
std::string DefaultExclusionNameList();

// The option bits of a comma-separated list of names; null when a name is unknown, which then
// goes to aUnknown.
std::optional<uint32_t> ExclusionBits(std::string_view aList, std::string& aUnknown);

}  // namespace vettra::host
