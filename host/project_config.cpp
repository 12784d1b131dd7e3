/*
 * Turns a TOML configuration file into run settings and combines them with other layers.
 * FindProjectConfig locates the file, ReadProjectConfig parses it and passes the table to a
 * TReader, and Overlay lets the values set in one layer replace those of another. Each setting
 * carries its origin as text beside the value; DescribeSettings prints it, and ResolveExclusions
 * uses it to decide which side wins. DescribeSettings needs every value set, which starting from
 * DefaultRunSettings ensures.
 */
#include "host/project_config.h"

#include <toml++/toml.h>

#include <functional>
#include <map>
#include <system_error>

#include "host/exclusion_names.h"
#include "host/input_error.h"
#include "host/report.h"

namespace vettra::host {

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kSortOrders = {"file", "word"};

// Escapes quotes and backslashes, so C:\a comes out as "C:\\a", which TOML reads back as the same
// text.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A path of the file said from the current folder: relative when the file lies below it,
// absolute otherwise, so a report names files the way the user would type them.
std::string FromCurrentFolder(const fs::path& aFolder, const std::string& aPath) {
  std::error_code error;
  const fs::path absolute = fs::absolute(aFolder / aPath, error).lexically_normal();
  const fs::path current = fs::current_path(error);
  // The result is empty when no relative form exists, and starts with ".." when the file lies
  // outside the current folder. From /p, the file /p/a/w.txt becomes a/w.txt, while /q/w.txt stays
  // absolute.
  const fs::path relative = absolute.lexically_relative(current);
  if (error || relative.empty() || *relative.begin() == "..") return absolute.string();
  return relative.string();
}

// Holds the table by reference, so the table must outlive the reader. FKey is the key being read,
// which lets Fail name it from any converter.
class TReader {
 public:
  TReader(const fs::path& aFile, const toml::table& aTable) : FFile(aFile), FTable(aTable) {}

  TRunSettings Read() {
    TRunSettings settings;
    // Each entry converts and checks the node before Set stores it. A key absent from the file
    // leaves its setting without a value, so Overlay keeps the lower layer's.
    const std::map<std::string, std::function<void(const toml::node&)>> keys = {
        {"word-lists", [&](const toml::node& n) { Set(settings.WordLists, n, Paths(n)); }},
        {"exclude", [&](const toml::node& n) { Set(settings.Exclude, n, Exclusions(n)); }},
        {"include", [&](const toml::node& n) { Set(settings.Include, n, Exclusions(n)); }},
        {"format",
         [&](const toml::node& n) { Set(settings.Format, n, OneOf(n, ReportFormatNames())); }},
        {"sort", [&](const toml::node& n) { Set(settings.Sort, n, OneOf(n, kSortOrders)); }},
        {"suggest", [&](const toml::node& n) { Set(settings.Suggest, n, Boolean(n)); }},
        {"skip-fuzzy", [&](const toml::node& n) { Set(settings.SkipFuzzy, n, Boolean(n)); }},
        {"paths", [&](const toml::node& n) { Set(settings.Paths, n, Paths(n)); }},
        {"saved-state", [&](const toml::node& n) { Set(settings.SavedState, n, Boolean(n)); }},
    };
    for (const auto& [key, node] : FTable) {
      // Set before the lookup, so that the error for an unknown key can name it as well.
      FKey = std::string(key.str());
      const auto reader = keys.find(FKey);
      if (reader == keys.end()) Fail(key.source().begin.line, "unknown key");
      reader->second(node);
    }
    return settings;
  }

 private:
  template <typename T>
  void Set(TSetting<T>& aSetting, const toml::node& aNode, T aValue) {
    aSetting.Value = std::move(aValue);
    aSetting.Origin = FFile.string() + ":" + std::to_string(aNode.source().begin.line);
  }

  [[noreturn]] void Fail(uint32_t aLine, const std::string& aWhat) const {
    throw EInputError(FFile.string(), aLine, FKey + ": " + aWhat);
  }
  [[noreturn]] void Fail(const toml::node& aNode, const std::string& aWhat) const {
    Fail(aNode.source().begin.line, aWhat);
  }

  bool Boolean(const toml::node& aNode) const {
    if (!aNode.is_boolean()) Fail(aNode, "expected true or false");
    return aNode.as_boolean()->get();
  }

  // The loop gathers the choices for the message while it compares. A node that is not a string
  // matches none and ends in the same error, and since Fail does not return, no return is needed
  // after it.
  std::string OneOf(const toml::node& aNode, const std::vector<std::string>& aChoices) const {
    std::string names;
    for (const std::string& choice : aChoices) {
      if (aNode.is_string() && aNode.as_string()->get() == choice) return choice;
      names += (names.empty() ? "" : ", ") + choice;
    }
    Fail(aNode, "expected one of " + names);
  }

  // A string or an array of strings.
  std::vector<std::string> Strings(const toml::node& aNode) const {
    std::vector<std::string> values;
    if (aNode.is_string()) {
      values.push_back(aNode.as_string()->get());
      return values;
    }
    if (!aNode.is_array()) Fail(aNode, "expected a string or an array of strings");
    // An empty array gives an empty list, which still counts as a set value and so replaces a
    // lower layer's list.
    for (const toml::node& item : *aNode.as_array()) {
      if (!item.is_string()) Fail(item, "expected a string or an array of strings");
      values.push_back(item.as_string()->get());
    }
    return values;
  }

  std::vector<std::string> Paths(const toml::node& aNode) const {
    std::vector<std::string> paths = Strings(aNode);
    for (std::string& path : paths) {
      if (path.empty()) Fail(aNode, "an empty path");
      // Paths are taken from the configuration file's folder, so they mean the same files
      // whichever folder the run starts in.
      path = FromCurrentFolder(FFile.parent_path(), path);
    }
    return paths;
  }

  std::vector<std::string> Exclusions(const toml::node& aNode) const {
    std::vector<std::string> names = Strings(aNode);
    // The bits are dropped here: parsing now only lets the error carry the line number. The names
    // stay text until BitsOf parses them again.
    for (const std::string& list : names) {
      std::string unknown;
      if (!ExclusionBits(list, unknown))
        Fail(aNode, "unknown exclusion " + unknown + " (" + ExclusionNameList() + ")");
    }
    return names;
  }

  fs::path FFile;
  const toml::table& FTable;
  std::string FKey;
};

template <typename T>
void OverlayOne(TSetting<T>& aUnder, const TSetting<T>& aOver) {
  // The origin moves with the value. Lists are replaced whole, not merged: ["a"] under ["b"] gives
  // ["b"].
  if (aOver.Value) aUnder = aOver;
}

bool FromCommandLine(const TSetting<std::vector<std::string>>& aSetting) {
  // Tests only the start of the text, so any flag name may follow. Origins of command line
  // settings must keep this prefix, or ResolveExclusions loses their precedence.
  return aSetting.Origin.rfind("command line", 0) == 0;
}

uint32_t BitsOf(const TSetting<std::vector<std::string>>& aSetting) {
  uint32_t bits = 0;
  // A setting without a value reads as an empty list and gives 0.
  for (const std::string& list : aSetting.Value.value_or(std::vector<std::string>{})) {
    std::string unknown;
    const std::optional<uint32_t> parsed = ExclusionBits(list, unknown);
    if (!parsed) {
      throw EInputError(aSetting.Origin, 0,
                        "unknown exclusion " + unknown + " (" + ExclusionNameList() + ")");
    }
    bits |= *parsed;
  }
  return bits;
}

// The ValueText overloads dereference without a check, so the setting must hold a value.
std::string ValueText(const std::optional<bool>& aValue) {
  return *aValue ? "true" : "false";
}
std::string ValueText(const std::optional<std::string>& aValue) {
  return Quoted(*aValue);
}
std::string ValueText(const std::optional<std::vector<std::string>>& aValue) {
  std::string out = "[";
  for (const std::string& item : *aValue) out += (out.size() > 1 ? ", " : "") + Quoted(item);
  return out + "]";
}

template <typename T>
void DescribeOne(std::string& aOut, const char* aKey, const TSetting<T>& aSetting) {
  std::string line = std::string(aKey) + " = " + ValueText(aSetting.Value);
  // Pads short lines so that the origins line up: format = "table" has 16 characters and gets 24
  // spaces. Longer lines push their origin to the right.
  if (line.size() < 40) line.resize(40, ' ');
  aOut += line + "  # " + aSetting.Origin + "\n";
}

}  // namespace

TRunSettings DefaultRunSettings() {
  const std::string origin = "default";
  TRunSettings s;
  s.WordLists = {std::vector<std::string>{}, origin};
  s.Exclude = {std::vector<std::string>{}, origin};
  s.Include = {std::vector<std::string>{}, origin};
  s.Format = {"table", origin};
  s.Sort = {"file", origin};
  s.Suggest = {true, origin};
  s.SkipFuzzy = {false, origin};
  s.Paths = {std::vector<std::string>{}, origin};
  s.SavedState = {true, origin};
  return s;
}

std::optional<fs::path> FindProjectConfig(const fs::path& aStart) {
  std::error_code error;
  // Made absolute first, so that parent_path can climb all the way to the root.
  fs::path folder = fs::absolute(aStart, error).lexically_normal();
  if (error) return std::nullopt;
  while (true) {
    const fs::path candidate = folder / kProjectConfigName;
    if (fs::is_regular_file(candidate, error)) return candidate;
    // Checked after the candidate, so a configuration file beside .git is still found. Any kind of
    // entry counts, also the plain .git file of a worktree.
    if (fs::exists(folder / ".git", error)) return std::nullopt;
    // The root is its own parent, so without this stop the loop would never end.
    if (!folder.has_relative_path()) return std::nullopt;  // the root
    folder = folder.parent_path();
  }
}

TRunSettings ReadProjectConfig(const fs::path& aFile) {
  std::error_code error;
  if (!fs::is_regular_file(aFile, error))
    throw EInputError(aFile.string(), 0, "cannot read the configuration file");
  toml::table table;
  try {
    table = toml::parse_file(aFile.string());
  } catch (const toml::parse_error& e) {
    // Syntax errors become EInputError, the same type that bad keys and values throw.
    throw EInputError(aFile.string(), e.source().begin.line, std::string(e.description()));
  }
  return TReader(aFile, table).Read();
}

TRunSettings Overlay(TRunSettings aUnder, const TRunSettings& aOver) {
  OverlayOne(aUnder.WordLists, aOver.WordLists);
  OverlayOne(aUnder.Exclude, aOver.Exclude);
  OverlayOne(aUnder.Include, aOver.Include);
  OverlayOne(aUnder.Format, aOver.Format);
  OverlayOne(aUnder.Sort, aOver.Sort);
  OverlayOne(aUnder.Suggest, aOver.Suggest);
  OverlayOne(aUnder.SkipFuzzy, aOver.SkipFuzzy);
  OverlayOne(aUnder.Paths, aOver.Paths);
  OverlayOne(aUnder.SavedState, aOver.SavedState);
  return aUnder;
}

TExclusionBits ResolveExclusions(const TRunSettings& aSettings) {
  TExclusionBits bits{BitsOf(aSettings.Exclude), BitsOf(aSettings.Include)};
  const bool onFromCommandLine = FromCommandLine(aSettings.Exclude);
  const bool offFromCommandLine = FromCommandLine(aSettings.Include);
  // With On = 01 from the command line and Off = 11 from the file, Off becomes 10. When both sides
  // come from the same source, neither line applies and a shared bit stays in both.
  if (onFromCommandLine && !offFromCommandLine) bits.Off &= ~bits.On;
  if (offFromCommandLine && !onFromCommandLine) bits.On &= ~bits.Off;
  return bits;
}

std::string DescribeSettings(const TRunSettings& aSettings,
                             const std::optional<fs::path>& aConfigFile) {
  std::string out = aConfigFile ? "# configuration file: " + aConfigFile->string() + "\n"
                                : std::string("# no configuration file\n");
  DescribeOne(out, "word-lists", aSettings.WordLists);
  DescribeOne(out, "exclude", aSettings.Exclude);
  DescribeOne(out, "include", aSettings.Include);
  DescribeOne(out, "format", aSettings.Format);
  DescribeOne(out, "sort", aSettings.Sort);
  DescribeOne(out, "suggest", aSettings.Suggest);
  DescribeOne(out, "skip-fuzzy", aSettings.SkipFuzzy);
  DescribeOne(out, "paths", aSettings.Paths);
  DescribeOne(out, "saved-state", aSettings.SavedState);
  return out;
}

}  // namespace vettra::host
