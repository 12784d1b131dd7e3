// Batch check of a 100,000-segment PO project made from the corpus, against `hunspell -l` on the
// same target texts, each run as a child process in the same session, alternating; wall time
// from the parent, peak memory from the child's rusage. Prints medians. The checks write the
// default report (the table) to a file.
//
//   host_bench [segments=100000] [runs=5]
//
// VETTRA_BENCH_COMPARE=label=/other/build/vettra-qa,... adds the batch check without suggestions
// (and the host-only run) of other builds to the same interleaved runs, on the same project.
// VETTRA_BENCH_ONLY=part,... keeps only the runs whose names hold one of the parts (and
// `hunspell -l`, which every ratio needs).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/input.h"

namespace fs = std::filesystem;

namespace {

struct TChild {
  double Seconds = 0;
  long PeakKiB = 0;
  int Exit = -1;
};

// Runs argv with stdin from `input` (or /dev/null) and stdout, stderr to /dev/null.
TChild Run(const std::vector<std::string>& argv, const fs::path& input,
           const std::vector<std::pair<std::string, std::string>>& env) {
  auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    int in = open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> raw;
    for (const std::string& a : argv) raw.push_back(const_cast<char*>(a.c_str()));
    raw.push_back(nullptr);
    execvp(raw[0], raw.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  TChild child;
  child.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  child.PeakKiB = usage.ru_maxrss;
  child.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return child;
}

std::string XmlText(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        // Control characters other than tab and line breaks cannot stand in XML 1.0.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += c;
    }
  }
  return out;
}

std::string PoString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

// A line of tab-separated text holds no tab or line break of its own.
std::string TsvField(std::string text) {
  for (char& c : text)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return text;
}

// Whether the host knows an option: hosts from before it had no suggestions to leave out.
bool HostKnows(const std::string& host, const std::string& option) {
  const std::string command = "'" + host + "' --help 2>/dev/null";
  FILE* help = popen(command.c_str(), "r");
  if (!help) return false;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, help)) > 0;) text.append(buffer, n);
  pclose(help);
  return text.find(option) != std::string::npos;
}

constexpr size_t kSmallSegments = 32;

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const size_t segments = argc > 1 ? std::stoul(argv[1]) : 100000;
  const int runs = argc > 2 ? std::stoi(argv[2]) : 5;

  // Every translated entry of the corpus, repeated until the project is large enough.
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(VETTRA_CORPUS_DIR))
    if (entry.path().extension() == ".po") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  vettra::host::TReadResult corpus;
  for (size_t i = 0; i < files.size(); ++i)
    vettra::host::ReadBilingualFile(files[i], std::nullopt, {}, static_cast<uint32_t>(i), corpus);

  fs::path dir = fs::temp_directory_path() / ("vettra-host-bench-" + std::to_string(getpid()));
  fs::create_directories(dir / "xdg");
  fs::path project = dir / "project.po";
  fs::path xliff = dir / "project.xlf";
  fs::path tsv = dir / "project.tsv";
  fs::path targets = dir / "targets.txt";
  fs::path tiny = dir / "tiny.po";
  fs::path small = dir / "small.po";  // a small file: the fixed costs, against hunspell's
  fs::path smallTargets = dir / "small.txt";
  {
    std::ofstream po(project, std::ios::binary);
    std::ofstream xlf(xliff, std::ios::binary);
    std::ofstream text(targets, std::ios::binary);
    std::ofstream tab(tsv, std::ios::binary);
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    xlf << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xliff version=\"1.2\"><file "
           "original=\"corpus\" source-language=\"en\" target-language=\"bg\"><body>\n";
    for (size_t i = 0; i < segments; ++i) {
      const auto& s = corpus.Segments[i % corpus.Segments.size()];
      // A context per entry keeps repeated entries distinct for gettext's reader.
      po << "msgctxt \"" << i << "\"\nmsgid " << PoString(s.Source.Text) << "\nmsgstr "
         << PoString(s.Target.Text) << "\n\n";
      xlf << "<trans-unit id=\"" << i << "\"><source>" << XmlText(s.Source.Text)
          << "</source><target>" << XmlText(s.Target.Text) << "</target></trans-unit>\n";
      text << s.Target.Text << "\n";
      tab << TsvField(s.Source.Text) << '\t' << TsvField(s.Target.Text) << "\n";
    }
    xlf << "</body></file></xliff>\n";
    std::ofstream smallPo(small, std::ios::binary);
    std::ofstream smallText(smallTargets, std::ios::binary);
    smallPo << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (size_t i = 0; i < kSmallSegments; ++i) {
      const auto& s = corpus.Segments[i * (corpus.Segments.size() / kSmallSegments)];
      smallPo << "msgctxt \"" << i << "\"\nmsgid " << PoString(s.Source.Text) << "\nmsgstr "
              << PoString(s.Target.Text) << "\n\n";
      smallText << s.Target.Text << "\n";
    }
    std::ofstream one(tiny, std::ios::binary);
    one << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
        << "msgid \"Open\"\nmsgstr \"Отвори\"\n";
  }
  // VETTRA_BENCH_BIN: a copy of the build's bin folder, so that the build may go on meanwhile.
  const std::string bin = std::getenv("VETTRA_BENCH_BIN") ? std::getenv("VETTRA_BENCH_BIN")
                                                          : std::string(VETTRA_BIN_DIR);
  const std::string host = bin + "/vettra-qa";
  const std::string dict = std::string(VETTRA_DICT_DIR) + "/bg_BG";
  const std::string plugin = bin + "/VettraQASpellerH_bg_BG.so";
  const fs::path selfTimed = dir / "seconds.txt";
  const std::vector<std::pair<std::string, std::string>> env = {
      {"XDG_CACHE_HOME", (dir / "xdg/cache").string()},
      {"XDG_CONFIG_HOME", (dir / "xdg/config").string()},
      {"XDG_DATA_HOME", (dir / "xdg/data").string()},
      {"QT_QPA_PLATFORM", "offscreen"}};
  // The runs write the default report (the table) to a file, as a user's check does; one JSON
  // run afterwards counts the results.
  const std::string table = (dir / "report.txt").string();
  const std::string report = (dir / "report.json").string();

  struct TRunner {
    std::string Name;
    std::vector<std::string> Argv;
    fs::path Input;      // stdin
    fs::path Measured;   // the file whose size the memory budget counts
    fs::path SelfTimed;  // where a child that times itself writes its seconds; empty: wall time
    bool Small = false;  // on the small file, against hunspell on the small file
  };
  struct TFigures {
    std::vector<double> Seconds;
    std::vector<long> PeakKiB;
  };
  auto R = [](std::string name, std::vector<std::string> argv, fs::path input, fs::path measured,
              fs::path selfTimed = {}, bool small = false) {
    return TRunner{std::move(name),     std::move(argv),      std::move(input),
                   std::move(measured), std::move(selfTimed), small};
  };
  std::vector<TRunner> runners = {
      // Suggestions computed in every run, and remembered from the first run of the bench.
      R("vettra-qa --batch --no-cache, PO",
        {host, "--batch", "--no-cache", "-o", table, project.string()}, {}, project),
      R("vettra-qa --batch, PO (cache)", {host, "--batch", "-o", table, project.string()}, {},
        project),
      // Suggestions are the one part of the report that asks the dictionary again.
      R("vettra-qa --batch --no-suggest, PO",
        {host, "--batch", "--no-suggest", "-o", table, project.string()}, {}, project),
      R("vettra-qa --batch --no-cache, XLIFF",
        {host, "--batch", "--no-cache", "-o", table, xliff.string()}, {}, xliff),
      R("vettra-qa --batch --no-suggest, TSV",
        {host, "--batch", "--no-suggest", "-o", table, tsv.string()}, {}, tsv),
      R("vettra-qa --batch --no-cache, TSV",
        {host, "--batch", "--no-cache", "-o", table, tsv.string()}, {}, tsv),
      R("vettra-qa --batch, TSV (cache)", {host, "--batch", "-o", table, tsv.string()}, {}, tsv),
      // The plug-in's own share: loaded and run through its exports on texts made beforehand.
      R("plug-in through its exports, TSV",
        {VETTRA_EXPORTS_RUN, plugin, tsv.string(), selfTimed.string()}, {}, tsv, selfTimed),
#ifdef VETTRA_RECORDING_PLUGIN
      // The host's own share: the same run with a plug-in that only stores the segments.
      R("host only, PO", {host, "--plugin", VETTRA_RECORDING_PLUGIN, "-o", table, project.string()},
        {}, project),
      R("host only, XLIFF",
        {host, "--plugin", VETTRA_RECORDING_PLUGIN, "-o", table, xliff.string()}, {}, xliff),
#endif
  };
  if (const char* compare = std::getenv("VETTRA_BENCH_COMPARE")) {
    std::istringstream list(compare);
    for (std::string item; std::getline(list, item, ',');) {
      const size_t equals = item.find('=');
      if (equals == std::string::npos) continue;
      const std::string label = item.substr(0, equals);
      const std::string other = item.substr(equals + 1);
      std::vector<std::string> argv = {other, "--batch"};
      if (HostKnows(other, "--no-suggest")) argv.push_back("--no-suggest");
      argv.insert(argv.end(), {"-o", table, project.string()});
      runners.push_back(R(label + ": --batch --no-suggest, PO", argv, {}, project));
      argv.back() = tsv.string();
      runners.push_back(R(label + ": --batch --no-suggest, TSV", argv, {}, tsv));
      const std::string otherPlugin =
          (fs::path(other).parent_path() / "VettraQASpellerH_bg_BG.so").string();
      runners.push_back(R(label + ": plug-in through its exports, TSV",
                          {VETTRA_EXPORTS_RUN, otherPlugin, tsv.string(), selfTimed.string()}, {},
                          tsv, selfTimed));
      argv.back() = small.string();
      runners.push_back(
          R(label + ": --batch --no-suggest, 32 segments", argv, {}, small, {}, true));
#ifdef VETTRA_RECORDING_PLUGIN
      runners.push_back(
          R(label + ": host only, PO",
            {other, "--plugin", VETTRA_RECORDING_PLUGIN, "-o", table, project.string()}, {},
            project));
#endif
    }
  }
  runners.push_back(R("vettra-qa --batch --no-suggest, 32 segments",
                      {host, "--batch", "--no-suggest", "-o", table, small.string()}, {}, small, {},
                      true));
  runners.push_back(R("vettra-qa --batch --no-cache, 32 segments",
                      {host, "--batch", "--no-cache", "-o", table, small.string()}, {}, small, {},
                      true));
  runners.push_back(R("vettra-qa --batch, 32 segments (cache)",
                      {host, "--batch", "-o", table, small.string()}, {}, small, {}, true));
  runners.push_back(R("hunspell -l, 32 segments", {"hunspell", "-d", dict, "-l"}, smallTargets,
                      smallTargets, {}, true));
  runners.push_back(R("hunspell -l", {"hunspell", "-d", dict, "-l"}, targets, targets));
  if (const char* only = std::getenv("VETTRA_BENCH_ONLY")) {
    std::vector<std::string> parts;
    std::istringstream list(only);
    for (std::string part; std::getline(list, part, ',');) parts.push_back(part);
    std::erase_if(runners, [&](const TRunner& runner) {
      if (runner.Name.rfind("hunspell", 0) == 0) return false;
      return std::none_of(parts.begin(), parts.end(), [&](const std::string& part) {
        return runner.Name.find(part) != std::string::npos;
      });
    });
  }
  std::vector<TFigures> figures(runners.size());
  for (int r = 0; r < runs; ++r) {
    for (size_t i = 0; i < runners.size(); ++i) {
      TChild c = Run(runners[i].Argv, runners[i].Input, env);
      if (c.Exit != 0 && c.Exit != 1) {
        std::cerr << runners[i].Name << " failed with status " << c.Exit << "\n";
        return 2;
      }
      if (!runners[i].SelfTimed.empty()) std::ifstream(runners[i].SelfTimed) >> c.Seconds;
      figures[i].Seconds.push_back(c.Seconds);
      figures[i].PeakKiB.push_back(c.PeakKiB);
    }
  }
  // Fixed costs: the host with one segment, and Hunspell with its dictionary and no text.
  TChild hostFixed = Run({host, "--batch", "-o", table, tiny.string()}, {}, env);
  TChild dictOnly = Run({"hunspell", "-d", dict, "-l"}, {}, env);
  // For the count; suggestions change no count.
  Run({host, "--batch", "--no-suggest", "--json", "-o", report, project.string()}, {}, env);
  std::string results;
  {
    std::ifstream in(report, std::ios::binary);
    results.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t reported = 0;
  for (size_t p = results.find("\"word\":"); p != std::string::npos;
       p = results.find("\"word\":", p + 1))
    ++reported;

  const double mib = 1048576.0;
  const double hunspellSeconds = Median(figures.back().Seconds);
  const double smallHunspellSeconds = Median(figures[figures.size() - 2].Seconds);
  const double dictMiB = dictOnly.PeakKiB / 1024.0;
  std::printf(
      "project: %zu segments from %zu corpus entries; PO %.1f MiB, XLIFF %.1f MiB, "
      "target text %.1f MiB; %zu results\n",
      segments, corpus.Segments.size(), fs::file_size(project) / mib, fs::file_size(xliff) / mib,
      fs::file_size(targets) / mib, reported);
  std::printf(
      "%d runs of each, interleaved; medians. Memory budget: 5 x input file + %.1f MiB "
      "(hunspell with the dictionary and no text)\n\n",
      runs, dictMiB);
  std::printf("%-40s %9s %9s %10s %12s\n", "run", "wall s", "vs hunsp.", "peak MiB", "budget MiB");
  for (size_t i = 0; i < runners.size(); ++i) {
    const TRunner& runner = runners[i];
    const double seconds = Median(figures[i].Seconds);
    const double peak = Median(figures[i].PeakKiB) / 1024.0;
    const double budget = 5 * (fs::file_size(runner.Measured) / mib) + dictMiB;
    if (runner.Name.rfind("hunspell", 0) == 0) {
      std::printf("%-40s %9.3f %9.3f %10.1f %12s\n", runner.Name.c_str(), seconds, 1.0, peak, "-");
    } else {
      std::printf("%-40s %9.3f %9.3f %10.1f %12.1f\n", runner.Name.c_str(), seconds,
                  seconds / (runner.Small ? smallHunspellSeconds : hunspellSeconds), peak, budget);
    }
  }
  std::printf("\ntargets: wall time at most 0.200 of hunspell -l; peak within the budget\n");
  std::printf("fixed costs: vettra-qa --batch with one segment %.3f s, peak %.1f MiB\n",
              hostFixed.Seconds, hostFixed.PeakKiB / 1024.0);
  std::error_code ec;
  if (!std::getenv("VETTRA_BENCH_KEEP")) fs::remove_all(dir, ec);
  return 0;
}
