/*
 * Turns findings into keys of file, entry, part and word and counts how often each key occurs.
 * WriteBaseline stores these counts as JSON; ApplyBaseline reads them back, forms the keys of the
 * present run the same way and strikes its findings off against the counts. Both go through Count
 * and FileKey, so a change in how a key is formed keeps stored baselines from matching.
 */
#include "host/baseline.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <map>
#include <system_error>

#include "host/input_error.h"
#include "platform/files.h"
#include "platform/text.h"

namespace vettra::host {

namespace fs = std::filesystem;

namespace {

constexpr char kFormatKey[] = "vettra-qa-baseline";
constexpr int kFormatVersion = 1;

// The defaulted comparison orders by file, then entry, part and word; as the key of a std::map it
// also sets the order of the findings in the written file.
struct TKey {
  std::string File, Entry, Part, Word;
  auto operator<=>(const TKey&) const = default;
};

// The file as the baseline names it: relative to the baseline's folder, '/' between folders.
std::string FileKey(const fs::path& aBaselineFolder, const std::string& aFile) {
  std::error_code error;
  // Only the text of the path is normalized, symbolic links are not followed. With the baseline in
  // /w/qa, the file /w/po/bg.po becomes ../po/bg.po.
  const fs::path file = fs::absolute(aFile, error).lexically_normal();
  const fs::path relative = file.lexically_relative(aBaselineFolder);
  // There may be no relative path, as when only one of the two is absolute; the file's own path
  // then serves as the key.
  return (relative.empty() ? file : relative).generic_string();
}

std::map<TKey, uint32_t> Count(const fs::path& aBaseline, const std::vector<std::string>& aFiles,
                               const TSegmentStore& aSegments,
                               const std::vector<TQAResult>& aResults,
                               std::vector<TKey>* aKeys = nullptr) {
  std::error_code error;
  const fs::path folder = fs::absolute(aBaseline, error).lexically_normal().parent_path();
  std::vector<std::string> fileKeys;
  for (const std::string& file : aFiles) fileKeys.push_back(FileKey(folder, file));
  std::map<TKey, uint32_t> counts;
  for (const TQAResult& result : aResults) {
    TKey key;
    // A result whose segment number is out of range keeps an empty file, entry and part, and is
    // counted by its word alone.
    if (result.Segment < aSegments.size()) {
      const TSegmentStore::TLocation where = aSegments.LocationOf(result.Segment);
      if (where.FileIndex < fileKeys.size()) key.File = fileKeys[where.FileIndex];
      key.Entry = std::string(where.Id);
      key.Part = std::string(where.Part);
    }
    key.Word = platform::Utf16ToUtf8(result.Word);
    ++counts[key];
    // One key is added for each result, in the order of aResults; ApplyBaseline relies on keys[i]
    // belonging to aResults[i].
    if (aKeys) aKeys->push_back(key);
  }
  return counts;
}

}  // namespace

void WriteBaseline(const fs::path& aFile, const std::vector<std::string>& aFiles,
                   const TSegmentStore& aSegments, const std::vector<TQAResult>& aResults) {
  nlohmann::ordered_json findings = nlohmann::ordered_json::array();
  for (const auto& [key, count] : Count(aFile, aFiles, aSegments, aResults)) {
    nlohmann::ordered_json f;
    f["file"] = key.File;
    f["entry"] = key.Entry;
    if (!key.Part.empty()) f["part"] = key.Part;
    f["word"] = key.Word;
    // A count of 1 is left out, as is an empty part above; ApplyBaseline puts the same defaults
    // back when it reads.
    if (count > 1) f["count"] = count;
    findings.push_back(std::move(f));
  }
  // One finding a line, so that a change of the baseline reads well in a diff.
  std::string text = "{\n  \"" + std::string(kFormatKey) + "\": " + std::to_string(kFormatVersion) +
                     ",\n  \"findings\": [";
  for (size_t i = 0; i < findings.size(); ++i) {
    text += (i ? ",\n    " : "\n    ") +
            findings[i].dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  text += findings.empty() ? "]\n}\n" : "\n  ]\n}\n";
  platform::AtomicFileWriter writer(aFile);
  writer.Write(text);
  writer.Commit();
}

TBaselineOutcome ApplyBaseline(const fs::path& aFile, const std::vector<std::string>& aFiles,
                               const TSegmentStore& aSegments, std::vector<TQAResult>& aResults) {
  const std::string name = aFile.string();
  std::string bytes;
  if (const auto failure = platform::TryReadWholeFile(aFile, bytes))
    throw EInputError(name, 0,
                      "cannot read the baseline: " + std::string(std::strerror(failure->error)));
  std::map<TKey, uint32_t> held;
  try {
    const nlohmann::json document = nlohmann::json::parse(bytes);
    // A missing format key reads as 0, which is no valid version, so foreign JSON and other
    // versions are refused alike. A key of the wrong type throws a JSON exception, which the
    // handler below turns into an EInputError.
    if (!document.is_object() || document.value(kFormatKey, 0) != kFormatVersion)
      throw EInputError(name, 0, "not a vettra-qa baseline");
    for (const nlohmann::json& f : document.at("findings")) {
      TKey key{f.at("file").get<std::string>(), f.at("entry").get<std::string>(),
               f.value("part", std::string()), f.at("word").get<std::string>()};
      // Adding instead of assigning lets a key listed twice count for both entries.
      held[key] += f.value("count", 1u);
    }
  } catch (const nlohmann::json::exception& e) {
    throw EInputError(name, 0, std::string("not a vettra-qa baseline: ") + e.what());
  }
  std::vector<TKey> keys;
  Count(aFile, aFiles, aSegments, aResults, &keys);
  // What the baseline holds of files this run did not check is not gone, only not looked at.
  std::error_code error;
  const fs::path folder = fs::absolute(aFile, error).lexically_normal().parent_path();
  std::vector<std::string> checked;
  for (const std::string& file : aFiles) checked.push_back(FileKey(folder, file));
  TBaselineOutcome outcome;
  size_t kept = 0;
  // Each match uses up one of the held count. With 2 held and 3 equal findings in the run, the
  // first two are left out and the third stays; with 3 held and 1 found, 2 remain and are added to
  // Gone.
  for (size_t i = 0; i < aResults.size(); ++i) {
    const auto found = held.find(keys[i]);
    if (found != held.end() && found->second > 0) {
      --found->second;
      ++outcome.LeftOut;
      continue;
    }
    // The findings that stay move forward over the gaps in their old order; the test avoids moving
    // an element onto itself.
    if (kept != i) aResults[kept] = std::move(aResults[i]);
    ++kept;
  }
  aResults.resize(kept);
  for (const auto& [key, count] : held)
    if (std::find(checked.begin(), checked.end(), key.File) != checked.end()) outcome.Gone += count;
  return outcome;
}

}  // namespace vettra::host
