// vettra-qa: the QA host stand-in. Loads the plug-in, shows its declaration, and checks
// bilingual files through the plug-in's QA function.

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "about/version_info.h"
#include "base/norlith_error.h"
#include "host/baseline.h"
#include "host/display_text.h"
#include "host/exclusion_names.h"
#include "host/exit_guard.h"
#include "host/help_text.h"
#include "host/input.h"
#include "host/input_error.h"
#include "host/input_files.h"
#include "host/input_reading.h"
#include "host/plugin_library.h"
#include "host/progress.h"
#include "host/project_config.h"
#include "host/qa_run.h"
#include "host/report.h"
#include "host/suggestion_cache.h"
#include "host/temp_copy.h"
#include "host/terminal.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "plugin/batch_environment.h"

namespace {

using namespace vettra;
using namespace vettra::host;

constexpr int kExitClean = 0;
constexpr int kExitFound = 1;
constexpr int kExitError = 2;
constexpr int kExitCancelled = 3;
// A check of this many segments takes a while: its progress is shown at once.
constexpr size_t kManySegments = 10000;

// Every message goes to standard error on one line, the file names and texts in it escaped.
void Complain(const std::string& message) {
  TProgress::ClearShown();
  std::cerr << "vettra-qa: " << TerminalText(message) << "\n";
}

std::string FunctionName(const TPluginFunction& f) {
  return platform::Utf16ToUtf8(platform::AnsiToUtf16(f.Name));
}

std::string DeclarationText(const TPluginLibrary& plugin, const TPluginDeclaration& d, bool json) {
  if (json) {
    nlohmann::ordered_json j;
    j["plugin"] = WellFormedUtf8(plugin.Path().string());
    j["name"] = Utf8(d.Name);
    j["description"] = Utf8(d.Description);
    j["keywords"] = Utf8(d.Keywords);
    j["struct_version"] = d.StructVersion;
    j["version"] = d.Version;
    j["source_lang"] = d.SourceLang;
    j["target_lang"] = d.TargetLang;
    j["allows_unicode"] = d.AllowsUnicode;
    j["allows_ansi"] = d.AllowsAnsi;
    j["functions"] = nlohmann::ordered_json::array();
    for (const TPluginFunction& f : d.Functions)
      j["functions"].push_back({{"number", f.Number}, {"name", FunctionName(f)}});
    return j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  }
  std::string out;
  out += "Plug-in:         " + TerminalText(plugin.Path().string()) + "\n";
  out += "Declaration:     " + TerminalText(d.Name) + "\n";
  out += "Description:     " + TerminalText(d.Description) + "\n";
  out += "Keywords:        " + TerminalText(d.Keywords) + "\n";
  out += "Version:         " + std::to_string(d.Version) + " (structure " +
         std::to_string(d.StructVersion) + ")\n";
  out += "Languages:       source " + std::to_string(d.SourceLang) + ", target " +
         std::to_string(d.TargetLang) + "\n";
  out += std::string("Allows Unicode:  ") + (d.AllowsUnicode ? "yes" : "no") + "\n";
  out += std::string("Allows ANSI:     ") + (d.AllowsAnsi ? "yes" : "no") + "\n";
  out += "Functions:       " + std::to_string(d.Functions.size()) + "\n";
  for (const TPluginFunction& f : d.Functions)
    out += "  " + std::to_string(f.Number) + "  " + TerminalText(FunctionName(f)) + "\n";
  return out;
}

// The program's version and the plug-in's, read from its version block without loading it.
std::string VersionText(const std::filesystem::path& pluginPath) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(pluginPath, error))
    throw EPluginError(pluginPath.string() + ": plug-in not found");
  std::string out = std::string("vettra-qa ") + VETTRA_VERSION + "\n";
  TVersionStrings strings;
  if (ReadVersionStrings(pluginPath, strings)) {
    out += "plug-in " + TerminalText(strings.FileVersion) + " (" +
           TerminalText(strings.FileDescription) + "): " + TerminalText(pluginPath.string()) + "\n";
  } else {
    out += "plug-in without a version block: " + TerminalText(pluginPath.string()) + "\n";
  }
  return out;
}

// Where the report goes: standard output (no --output, or "-"), a device or pipe named by
// --output (written in place: renaming a new file over /dev/null would replace the device), or
// a file, through its links, replaced whole only once the report is complete.
class TOutput {
 public:
  explicit TOutput(const std::string& path)
      : name_(IsStandardOutput(path) ? "standard output" : path) {
    std::error_code error;
    if (IsStandardOutput(path)) return;
    if (std::filesystem::exists(path, error) && !std::filesystem::is_regular_file(path, error)) {
      stream_ = std::fopen(path.c_str(), "wb");
      if (!stream_) throw ENorlith(path + ": cannot open for writing: " + std::strerror(errno));
      ownsStream_ = true;
    } else {
      file_ = std::make_unique<platform::AtomicFileWriter>(path);
    }
  }
  ~TOutput() {
    if (ownsStream_) std::fclose(stream_);
  }
  TOutput(const TOutput&) = delete;
  TOutput& operator=(const TOutput&) = delete;

  static bool IsStandardOutput(const std::string& path) { return path.empty() || path == "-"; }

  // Pieces are gathered into writes of about a megabyte.
  void Write(std::string_view piece) {
    buffer_ += piece;
    if (buffer_.size() >= (1u << 20)) Flush();
  }
  // A report that did not reach its place in full is a failed run, not a clean one.
  void Finish() {
    Flush();
    if (file_) {
      file_->Commit();
      return;
    }
    bool failed = std::fflush(stream_) != 0 || std::ferror(stream_);
    if (ownsStream_) {
      ownsStream_ = false;
      failed = std::fclose(stream_) != 0 || failed;
    }
    if (failed) Fail();
  }

 private:
  void Flush() {
    if (file_) {
      file_->Write(buffer_);
    } else if (std::fwrite(buffer_.data(), 1, buffer_.size(), stream_) != buffer_.size()) {
      Fail();
    }
    buffer_.clear();
  }
  [[noreturn]] void Fail() const {
    throw ENorlith(name_ + ": cannot write the report: " + std::strerror(errno));
  }
  std::string name_;
  std::unique_ptr<platform::AtomicFileWriter> file_;
  FILE* stream_ = stdout;
  bool ownsStream_ = false;
  std::string buffer_;
};

// The size of the input files together, which the run's memory is measured against.
size_t InputBytes(const std::vector<std::string>& paths) {
  size_t bytes = 0;
  for (const std::string& path : paths) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error) bytes += static_cast<size_t>(size);
  }
  return bytes;
}

void Emit(const std::string& text, const std::string& outputFile) {
  TOutput output(outputFile);
  output.Write(text);
  output.Finish();
}

// Text that must reach standard output whole (the usage), or the run is a failure.
int PrintToStandardOutput(const std::string& text, int status) {
  std::cout << text << std::flush;
  if (std::cout) return status;
  Complain(std::string("standard output: cannot write the usage: ") + std::strerror(errno));
  return kExitError;
}

int Run(int argc, char** argv) {
  platform::RemoveTemporaryFilesOnSignals();
  const auto started = std::chrono::steady_clock::now();  // the suggestions' threads follow it
  CLI::App app{
      "Checks the spelling of the target texts of bilingual files through the QA plug-in.\n"
      "Without files (and with --declaration), shows the plug-in's declaration and functions.",
      "vettra-qa"};
  std::vector<std::string> files;
  std::string pluginPath;
  std::string formatIn;
  std::string outputFile;
  std::string function;
  TReadOptions readOptions;
  bool json = false;
  bool csv = false;
  bool batch = false;
  bool info = false;
  bool declarationOnly = false;
  bool suggest = true;
  bool savedState = true;
  bool exitZero = false;
  bool noConfig = false;
  bool printConfig = false;
  std::string writeBaselineFile;
  std::string baselineFile;
  std::string configFile;
  bool noCache = false;
  bool version = false;
  std::string sortOrder = "file";
  std::string colorMode = "auto";
  std::string reportFormatName;
  std::vector<std::string> wordFiles;
  std::vector<std::string> excludeLists;
  std::vector<std::string> includeLists;
  app.add_option("files", files, "XLIFF 1.2/2.x, PO, TMX or tab-separated files");
  app.add_option("--plugin", pluginPath, "the plug-in library (default: the one beside vettra-qa)");
  app.add_option("--format-in", formatIn,
                 "input format: xliff, po, tmx or tsv (default: by extension)");
  app.add_option("--source-lang", readOptions.SourceLang, "TMX: the source language");
  app.add_option("--target-lang", readOptions.TargetLang, "TMX: the target language");
  auto* skipFuzzyFlag =
      app.add_flag("--skip-fuzzy,!--no-skip-fuzzy", readOptions.SkipFuzzy,
                   "PO: leave the entries marked fuzzy out (counted as not checked)");
  app.add_option("--function", function, "the QA function by name or number (default: the first)");
  auto* jsonFlag = app.add_flag("--json", json, "report as JSON");
  auto* csvFlag = app.add_flag("--csv", csv, "report as CSV")->excludes(jsonFlag);
  app.add_option("--output,-o", outputFile,
                 "write the report to this file (through its links; - is standard output)");
  app.add_option("--format", reportFormatName, "report form: " + ReportFormatHelp())
      ->check(CLI::IsMember(ReportFormatNames()))
      ->excludes(jsonFlag)
      ->excludes(csvFlag);
  app.add_flag("--batch", batch, "review without windows (VETTRA_QA_REVIEW=batch)");
  app.add_flag("--info", info, "show the declaration and functions");
  app.add_flag("--declaration", declarationOnly, "show the declaration and functions, and stop");
  auto* suggestFlag = app.add_flag("--suggest,!--no-suggest", suggest,
                                   "report with (the default) or without Hunspell's suggestions");
  app.add_flag("--no-cache", noCache,
               "neither use nor keep the suggestions remembered from earlier runs");
  app.add_flag("--version", version, "show the program's and the plug-in's versions, and stop");
  app.add_option("--sort", sortOrder,
                 "file: results in file order (file, entry, position; the default); word: in the "
                 "plug-in's order, words in key order")
      ->check(CLI::IsMember({"file", "word"}));
  app.add_option("--color", colorMode,
                 "the table's words in colour: auto (on a terminal, unless NO_COLOR is set; the "
                 "default), always or never")
      ->check(CLI::IsMember({"auto", "always", "never"}));
  app.add_option("--words", wordFiles,
                 "a project word list (UTF-8, one word a line, # comments), matched as one more "
                 "active addendum for this batch run; repeatable")
      ->type_size(1)
      ->allow_extra_args(false);
  const std::string names = ExclusionNameList();
  app.add_option(
         "--exclude", excludeLists,
         "exclusion options turned on for this batch run, the saved ones untouched: " + names)
      ->type_size(1)
      ->allow_extra_args(false);
  app.add_option(
         "--include", includeLists,
         "exclusion options turned off for this batch run (those words are checked): " + names)
      ->type_size(1)
      ->allow_extra_args(false);
  auto* savedStateFlag =
      app.add_flag("--saved-state,!--no-saved-state", savedState,
                   "whether the user's saved review decisions, options and addendums apply to a "
                   "--batch run (the default); without them runs are the same on every machine");
  app.add_flag("--exit-zero", exitZero,
               "exit 0 when misspellings are reported (2 still on errors)");
  auto* configOption =
      app.add_option("--config", configFile,
                     "the project's settings file (default: " + std::string(kProjectConfigName) +
                         " here or in a folder above, up to the repository's top)");
  app.add_flag("--no-config", noConfig, "read no settings file")->excludes(configOption);
  app.add_option("--write-baseline", writeBaselineFile,
                 "write this run's findings to FILE, to be left out of later runs with --baseline");
  app.add_option(
      "--baseline", baselineFile,
      "report and fail only on findings that FILE (from --write-baseline) does not hold, "
      "matched by file, entry and word");
  app.add_flag("--print-config", printConfig,
               "show the settings in effect and where each came from");
  app.footer(HelpFooter());
  if (argc <= 1) return PrintToStandardOutput(app.help(), kExitClean);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    return PrintToStandardOutput(app.help(), kExitClean);
  } catch (const CLI::CallForAllHelp&) {
    return PrintToStandardOutput(app.help("", CLI::AppFormatMode::All), kExitClean);
  } catch (const CLI::ParseError& e) {
    Complain(std::string(e.what()) + " (see --help)");
    return kExitError;
  }

  if (version) {
    Emit(VersionText(pluginPath.empty() ? TPluginLibrary::DefaultPath()
                                        : std::filesystem::path(pluginPath)),
         outputFile);
    return kExitClean;
  }

  // The defaults, the project's file over them, the command line over both.
  std::optional<std::filesystem::path> configPath;
  if (!configFile.empty())
    configPath = configFile;
  else if (!noConfig)
    configPath = FindProjectConfig(std::filesystem::current_path());
  TRunSettings settings = DefaultRunSettings();
  if (configPath) settings = Overlay(settings, ReadProjectConfig(*configPath));
  {
    TRunSettings given;
    const auto by = [](const std::string& flag) { return "command line (" + flag + ")"; };
    if (!files.empty()) given.Paths = {files, "command line"};
    if (!wordFiles.empty()) given.WordLists = {wordFiles, by("--words")};
    if (!excludeLists.empty()) given.Exclude = {excludeLists, by("--exclude")};
    if (!includeLists.empty()) given.Include = {includeLists, by("--include")};
    if (json) given.Format = {"json", by("--json")};
    if (csv) given.Format = {"csv", by("--csv")};
    if (!reportFormatName.empty()) given.Format = {reportFormatName, by("--format")};
    if (app.count("--sort")) given.Sort = {sortOrder, by("--sort")};
    if (suggestFlag->count()) given.Suggest = {suggest, by(suggest ? "--suggest" : "--no-suggest")};
    if (skipFuzzyFlag->count()) {
      given.SkipFuzzy = {readOptions.SkipFuzzy,
                         by(readOptions.SkipFuzzy ? "--skip-fuzzy" : "--no-skip-fuzzy")};
    }
    if (savedStateFlag->count())
      given.SavedState = {savedState, by(savedState ? "--saved-state" : "--no-saved-state")};
    settings = Overlay(settings, given);
  }
  if (printConfig) {
    std::cout << DescribeSettings(settings, configPath);
    return kExitClean;
  }
  files = *settings.Paths.Value;
  reportFormatName = *settings.Format.Value;
  sortOrder = *settings.Sort.Value;
  suggest = *settings.Suggest.Value;
  savedState = *settings.SavedState.Value;
  readOptions.SkipFuzzy = *settings.SkipFuzzy.Value;
  std::vector<std::string> wordLists = *settings.WordLists.Value;

  std::optional<TInputFormat> format;
  if (!formatIn.empty()) {
    format = FormatFromName(formatIn);
    if (!format) {
      Complain("unknown input format " + formatIn + " (xliff, po, tmx or tsv)");
      return kExitError;
    }
  }

  // A folder stands for the files under it; one that gives none is named like an unreadable file.
  bool anyFileFailed = false;
  if (!files.empty()) {
    std::vector<std::string> problems;
    files = ExpandFolders(files, format, problems);
    for (const std::string& problem : problems) Complain(problem);
    anyFileFailed = !problems.empty();
    if (files.empty()) return kExitError;
  }

  // The report never takes the place of what it reports on, nor of a word list it reads.
  for (const auto& [inputs, what] :
       {std::pair{&files, "the input file "}, std::pair{&wordLists, "the word list "}}) {
    for (const std::string& file : *inputs) {
      std::error_code error;
      if (!TOutput::IsStandardOutput(outputFile) &&
          std::filesystem::equivalent(outputFile, file, error)) {
        Complain("--output " + outputFile + " is " + what + file);
        return kExitError;
      }
    }
  }

  const TExclusionBits exclusions = ResolveExclusions(settings);
  // The project's file names them for batch runs; an interactive run has the user's own.
  if (!batch && (!excludeLists.empty() || !includeLists.empty() || !wordFiles.empty())) {
    Complain("--words, --exclude and --include apply to --batch runs");
    return kExitError;
  }
  std::string wordFileList;
  for (const std::string& file : wordLists) {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(file, error);
    if (error || !std::filesystem::is_regular_file(path, error) ||
        access(path.c_str(), R_OK) != 0) {
      const bool named = settings.WordLists.Origin.rfind("command line", 0) == 0;
      Complain(file + ": cannot read the word list" +
               (named ? "" : " (word-lists, " + settings.WordLists.Origin + ")"));
      return kExitError;
    }
    wordFileList += path.string() + "\n";
  }

  // A report that cannot be written is known before any input is read; the old file stays
  // whole until the report is complete.
  TOutput output(outputFile);

  // "-" is standard input, read once into a copy that the readers and the report read by name.
  std::unique_ptr<TTempCopy> standardInput;
  std::vector<std::string> readPaths = files;
  for (std::string& path : readPaths) {
    if (path != "-") continue;
    if (!format) {
      Complain("-: standard input needs --format-in (xliff, po, tmx or tsv)");
      return kExitError;
    }
    if (!standardInput) {
      std::string bytes{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
      standardInput = std::make_unique<TTempCopy>(bytes);
    }
    path = standardInput->Path().string();
  }

  // Every file is read before the plug-in sees anything. A file that cannot be read is named
  // and left out; the others are checked, and the run ends with status 2.
  TReadResult input;
  TProgress progress(IsTerminal(STDERR_FILENO));
  progress.Show("reading " + std::to_string(files.size()) +
                (files.size() == 1 ? " file" : " files"));
  if (ReadInputFiles(readPaths, files, format, readOptions, input, Complain)) anyFileFailed = true;
  if (anyFileFailed && input.Segments.empty() && input.Skipped == 0 && input.NotTranslated == 0)
    return kExitError;
  // The readers' catalogs and trees are gone; their pages go back now rather than staying
  // resident beside the plug-in's run.
  platform::ReleaseFreeMemory();

  if (batch) {
    setenv(kReviewModeVariable, kReviewModeBatch, 1);
    setenv(kExcludeOptionsVariable, std::to_string(exclusions.On).c_str(), 1);
    setenv(kIncludeOptionsVariable, std::to_string(exclusions.Off).c_str(), 1);
    setenv(kSavedStateVariable, savedState ? "1" : "0", 1);
    setenv(kProjectWordsVariable, wordFileList.c_str(), 1);
    // The suggestions load dictionaries of their own after the run. For a small input the
    // process's fixed share outweighs the dictionary, and freeing it would only take time.
    constexpr size_t kInputWorthFreeing = 1u << 20;
    if (suggest && InputBytes(readPaths) >= kInputWorthFreeing)
      setenv(kFreeCheckerVariable, "1", 1);
    else
      unsetenv(kFreeCheckerVariable);
  }
  std::unique_ptr<TPluginLibrary> plugin = TPluginLibrary::Load(
      pluginPath.empty() ? TPluginLibrary::DefaultPath() : std::filesystem::path(pluginPath));
  TPluginDeclaration declaration = plugin->ReadDeclaration();

  if (files.empty() || info || declarationOnly) {
    std::string text = DeclarationText(*plugin, declaration, json);
    if (files.empty() || declarationOnly) {
      output.Write(text);
      output.Finish();
      return kExitClean;
    }
    std::cerr << text;
  }

  const TPluginFunction* chosen = nullptr;
  for (const TPluginFunction& f : declaration.Functions) {
    if (function.empty() || function == FunctionName(f) || function == std::to_string(f.Number)) {
      chosen = &f;
      break;
    }
  }
  if (!chosen) {
    Complain(
        plugin->Path().string() + ": " +
        (function.empty() ? "the plug-in declares no QA function" : "no QA function " + function));
    return kExitError;
  }

  // The review window waits for the user; without a display nobody could ever answer it, so the
  // run would hang. An explicit Qt platform means the caller drives the window some other way.
  const char* review = std::getenv(kReviewModeVariable);  // --batch has set it
  const bool batchReview = review && std::string_view(review) == kReviewModeBatch;
  if (!batchReview && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") &&
      !std::getenv("QT_QPA_PLATFORM")) {
    Complain("no display for the review window; use --batch for unattended runs");
    return kExitError;
  }

  TReportData report;
  report.Files = files;
  report.Segments = &input.Segments;
  report.Skipped = input.Skipped;
  report.SkippedFuzzy = input.SkippedFuzzy;
  report.NotTranslated = input.NotTranslated;
  const size_t segmentCount = input.Segments.size();
  const std::string ofFiles =
      " of " + std::to_string(files.size()) + (files.size() == 1 ? " file" : " files");
  // The window system may end the process from inside the review: a lost display is an error.
  std::optional<TExitGuard> displayLost;
  if (!batchReview) {
    displayLost.emplace([] {
      Complain(
          "the display was lost during the review: its decisions are lost, nothing is reported "
          "and the saved settings and addendums are as they were");
      return kExitError;
    });
  }
  // An interactive review shows where each instance stands, which the plug-in cannot know.
  TQARun run = RunQAFunction(
      plugin->Exports(), chosen->Number, input.Segments,
      [&](size_t passed) {
        if (passed < segmentCount) {
          progress.Show("passing segment " + std::to_string(passed + 1) + " of " +
                        std::to_string(segmentCount) + ofFiles + " (" +
                        std::to_string(passed * 100 / segmentCount) + "%)");
        } else {
          // The plug-in checks them all before its first result, saying nothing meanwhile.
          progress.Show("checking " + std::to_string(segmentCount) + " segments" + ofFiles,
                        segmentCount >= kManySegments);
        }
      },
      batchReview ? nullptr : &files);
  displayLost.reset();
  progress.Clear();
  platform::ReleaseFreeMemory();  // what the plug-in freed at the end of its run
  // Neither a cancelled review nor a failed check may read as a clean file.
  if (run.Cancelled) {
    Complain("The review was cancelled: nothing is reported.");
    return kExitCancelled;
  }
  if (run.Failed) {
    Complain("the check failed in the plug-in: nothing is reported");
    return kExitError;
  }
  report.Results = std::move(run.Results);
  report.Unreviewed = run.Unreviewed;
  // The files' own directives first: a baseline never holds what they suppress.
  report.Suppressed = DropSuppressed(input.Suppressions, report.Results);
  if (!writeBaselineFile.empty())
    WriteBaseline(writeBaselineFile, files, input.Segments, report.Results);
  std::optional<TBaselineOutcome> baseline;
  if (!baselineFile.empty()) {
    baseline = ApplyBaseline(baselineFile, files, input.Segments, report.Results);
    report.Baseline = &*baseline;
  }
  std::vector<std::u16string> words;
  words.reserve(report.Results.size());
  for (const TQAResult& result : report.Results) words.push_back(result.Word);
  if (suggest && !words.empty())
    progress.Show("suggestions for " + std::to_string(report.Results.size()) + " misspellings");
  // The dictionary beside the plug-in is the one that found the words.
  const std::chrono::duration<double> checkTime = std::chrono::steady_clock::now() - started;
  TAdviceOptions adviceOptions;
  adviceOptions.Suggest = suggest;
  adviceOptions.DictFolder = plugin->RealFolder();
  adviceOptions.CheckSeconds = checkTime.count();
  adviceOptions.InputBytes = InputBytes(readPaths);
  if (!noCache) adviceOptions.CacheFile = TSuggestionCache::DefaultFile();
  adviceOptions.Warn = [](const std::string& aWhy) { Complain("warning: " + aWhy); };
  const TAdvice advice = AdviseWords(words, adviceOptions);
  // The suggestions' dictionaries go back before the files are read again for the places.
  if (suggest) platform::ReleaseFreeMemory();
  report.Advice = &advice;
  report.Suggested = suggest;
  std::vector<std::optional<TInputFormat>> formats;
  for (const std::string& file : files) formats.push_back(format ? format : FormatFromPath(file));
  // The files are read again for the lines of the entries that have a word to place.
  std::vector<TPlaceFinder::TEntryLine> asked;
  for (const TQAResult& result : report.Results) {
    if (result.Segment >= input.Segments.size()) continue;
    const TSegmentStore::TLocation where = input.Segments.LocationOf(result.Segment);
    asked.push_back({where.FileIndex, where.Line});
  }
  std::optional<TPlaceFinder> places;
  if (!asked.empty()) places.emplace(readPaths, formats, asked);
  report.Places = places ? &*places : nullptr;
  report.SortByWord = sortOrder == "word";
  const TReportFormat reportFormat = *ReportFormatFromName(reportFormatName);
  // A terminal's table fits its width; redirected, the report is as it always was.
  const bool toTerminal = (outputFile.empty() || outputFile == "-") && IsTerminal(STDOUT_FILENO);
  report.Width = toTerminal ? TerminalWidth(STDOUT_FILENO) : 0;
  report.Colour = UseColour(*ColorModeFromName(colorMode), toTerminal);
  progress.Clear();
  WriteReport(reportFormat, report, [&](std::string_view piece) { output.Write(piece); });
  output.Finish();
  // The forms without a summary line say it on standard error.
  if (reportFormat != TReportFormat::Table && reportFormat != TReportFormat::Json &&
      !SuppressionSummary(report).empty())
    Complain(SuppressionSummary(report));
  if (anyFileFailed || !run.Errors.empty()) return kExitError;
  return report.Results.empty() || exitZero ? kExitClean : kExitFound;
}

// The plug-in, its dictionary and the libraries it brings free everything at exit, which takes
// about as long as a small file's whole check; the system takes the memory back at once. A
// leak-checking build still goes through the exit handlers.
[[noreturn]] void EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
#if !defined(__SANITIZE_ADDRESS__)
  if (std::fflush(nullptr) == 0) _exit(status);
#endif
  std::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  int status = kExitError;
  try {
    status = Run(argc, argv);
  } catch (const std::exception& e) {
    Complain(e.what());
  } catch (...) {
    Complain("unexpected failure");
  }
  EndProcess(status);
}
