#pragma once

// A project's own settings for vettra-qa: the file .vettra-qa.toml in the project's folders, the
// command line on top of it, and where each setting of a run came from.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vettra::host {

inline constexpr char kProjectConfigName[] = ".vettra-qa.toml";

// One setting: its value when something set it, and what did ("default", "FILE:LINE" or
// "command line (--flag)").
template <typename T>
struct TSetting {
  std::optional<T> Value;
  std::string Origin;
};

struct TRunSettings {
  TSetting<std::vector<std::string>> WordLists;  // files
  TSetting<std::vector<std::string>> Exclude;    // exclusion names
  TSetting<std::vector<std::string>> Include;
  TSetting<std::string> Format;  // table, json, csv, gnu, sarif
  TSetting<std::string> Sort;    // file, word
  TSetting<bool> Suggest;
  TSetting<bool> SkipFuzzy;
  TSetting<std::vector<std::string>> Paths;  // what to check when no file is named
  TSetting<bool> SavedState;                 // the user's saved decisions apply to batch runs
};

// The settings of a run that names nothing.
TRunSettings DefaultRunSettings();

// The first .vettra-qa.toml from aStart upward, stopping after the first folder that holds
// .git (a repository's top) or at the root.
std::optional<std::filesystem::path> FindProjectConfig(const std::filesystem::path& aStart);

// Reads a configuration file; the paths in it become paths relative to the current folder (or
// absolute ones when that is shorter to say). An unknown key or a bad value throws EInputError
// naming the file, the line and the key.
TRunSettings ReadProjectConfig(const std::filesystem::path& aFile);

// aUnder with every setting that aOver holds replaced by aOver's.
TRunSettings Overlay(TRunSettings aUnder, const TRunSettings& aOver);

// The exclusion bits turned on and off. A name the command line gives on one side takes it off
// the other side when that side came from the file, so the command line always wins.
struct TExclusionBits {
  uint32_t On = 0;
  uint32_t Off = 0;
};
TExclusionBits ResolveExclusions(const TRunSettings& aSettings);

// The settings in effect, one TOML line each with its origin as a comment, after a line naming
// the configuration file (or saying there is none).
std::string DescribeSettings(const TRunSettings& aSettings,
                             const std::optional<std::filesystem::path>& aConfigFile);

}  // namespace vettra::host
