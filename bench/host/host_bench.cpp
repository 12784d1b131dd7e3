// Batch check of a 100,000-segment PO project made from the corpus, against `hunspell -l` on the
// same target texts, each run as a child process in the same session, alternating; wall time
// from the parent, peak memory from the child's rusage. Prints medians.
//
//   host_bench [segments=100000] [runs=5]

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
  fs::path targets = dir / "targets.txt";
  fs::path tiny = dir / "tiny.po";
  {
    std::ofstream po(project, std::ios::binary);
    std::ofstream text(targets, std::ios::binary);
    po << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";
    for (size_t i = 0; i < segments; ++i) {
      const auto& s = corpus.Segments[i % corpus.Segments.size()];
      // A context per entry keeps repeated entries distinct for gettext's reader.
      po << "msgctxt \"" << i << "\"\nmsgid " << PoString(s.Source.Text) << "\nmsgstr "
         << PoString(s.Target.Text) << "\n\n";
      text << s.Target.Text << "\n";
    }
    std::ofstream small(tiny, std::ios::binary);
    small << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
          << "msgid \"Open\"\nmsgstr \"Отвори\"\n";
  }
  const auto projectBytes = fs::file_size(project);
  const auto targetBytes = fs::file_size(targets);

  const std::string host = std::string(VETTRA_BIN_DIR) + "/vettra-qa";
  const std::string dict = std::string(VETTRA_DICT_DIR) + "/bg_BG";
  const std::vector<std::pair<std::string, std::string>> env = {
      {"XDG_CACHE_HOME", (dir / "xdg/cache").string()},
      {"XDG_CONFIG_HOME", (dir / "xdg/config").string()},
      {"XDG_DATA_HOME", (dir / "xdg/data").string()},
      {"QT_QPA_PLATFORM", "offscreen"}};
  const fs::path report = dir / "report.json";
  const std::vector<std::string> hostRun = {host, "--batch",       "--json",
                                            "-o", report.string(), project.string()};
  const std::vector<std::string> hunspellRun = {"hunspell", "-d", dict, "-l"};

  std::vector<double> hostSeconds, hunspellSeconds;
  std::vector<long> hostPeak, hunspellPeak;
  for (int r = 0; r < runs; ++r) {
    TChild h = Run(hostRun, {}, env);
    if (h.Exit != 0 && h.Exit != 1) {
      std::cerr << "vettra-qa failed with status " << h.Exit << "\n";
      return 2;
    }
    TChild s = Run(hunspellRun, targets, env);
    if (s.Exit != 0) {
      std::cerr << "hunspell failed with status " << s.Exit << "\n";
      return 2;
    }
    hostSeconds.push_back(h.Seconds);
    hostPeak.push_back(h.PeakKiB);
    hunspellSeconds.push_back(s.Seconds);
    hunspellPeak.push_back(s.PeakKiB);
  }
  // Fixed costs: the host with one segment, and Hunspell with its dictionary and no text.
  TChild hostFixed =
      Run({host, "--batch", "--json", "-o", (dir / "tiny.json").string(), tiny.string()}, {}, env);
  TChild dictOnly = Run(hunspellRun, {}, env);

  std::string results;
  {
    std::ifstream in(report, std::ios::binary);
    results.assign(std::istreambuf_iterator<char>(in), {});
  }
  size_t reported = 0;
  for (size_t p = results.find("\"word\":"); p != std::string::npos;
       p = results.find("\"word\":", p + 1))
    ++reported;

  const double hostMedian = Median(hostSeconds);
  const double hunspellMedian = Median(hunspellSeconds);
  const long hostPeakMedian = Median(hostPeak);
  const double projectMiB = projectBytes / 1048576.0;
  const double dictMiB = dictOnly.PeakKiB / 1024.0;
  const double budgetMiB = 5 * projectMiB + dictMiB;
  std::printf("project: %zu segments, %.1f MiB PO file (%.1f MiB of target text), %zu results\n",
              segments, projectMiB, targetBytes / 1048576.0, reported);
  std::printf("runs: %d each, alternating; medians\n", runs);
  std::printf("vettra-qa --batch:  %8.3f s  peak %7.1f MiB\n", hostMedian, hostPeakMedian / 1024.0);
  std::printf("hunspell -l:        %8.3f s  peak %7.1f MiB\n", hunspellMedian,
              Median(hunspellPeak) / 1024.0);
  std::printf("time ratio host/hunspell: %.3f (target at most 0.200)\n",
              hostMedian / hunspellMedian);
  std::printf(
      "fixed costs: vettra-qa with one segment peak %.1f MiB, %.3f s; hunspell dictionary "
      "alone peak %.1f MiB\n",
      hostFixed.PeakKiB / 1024.0, hostFixed.Seconds, dictMiB);
  std::printf("memory budget 5 x file + dictionary = %.1f MiB; host peak %.1f MiB (%s)\n",
              budgetMiB, hostPeakMedian / 1024.0,
              hostPeakMedian / 1024.0 <= budgetMiB ? "within" : "over");
  std::error_code ec;
  if (!std::getenv("VETTRA_BENCH_KEEP")) fs::remove_all(dir, ec);
  return 0;
}
