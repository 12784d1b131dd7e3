// The plug-in alone through its exports: reads a bilingual file and makes the plug-in's texts
// first (not timed), then loads the plug-in and runs its QA function over them, as the host does,
// and writes the seconds of that part to a file.
//
//   plugin_exports_run PLUGIN FILE SECONDS_FILE

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/input.h"
#include "host/placeholders.h"
#include "host/plugin_library.h"
#include "host/qa_run.h"
#include "plugin/batch_environment.h"

int main(int argc, char** argv) {
  using namespace vettra::host;
  if (argc != 4) {
    std::cerr << "usage: plugin_exports_run PLUGIN FILE SECONDS_FILE\n";
    return 64;
  }
  TReadResult input;
  ReadBilingualFile(argv[2], std::nullopt, {}, 0, input);
  std::vector<std::u16string> sources, targets;
  sources.reserve(input.Segments.size());
  targets.reserve(input.Segments.size());
  for (size_t i = 0; i < input.Segments.size(); ++i) {
    const TSegment segment = input.Segments[i];
    const TProtection protection = DecideProtection(segment);
    sources.push_back(PluginText(segment.Source, protection.Source));
    targets.push_back(PluginText(segment.Target, protection.Target));
  }

  // The review without windows, as vettra-qa --batch asks for it.
  setenv(vettra::kReviewModeVariable, vettra::kReviewModeBatch, 1);
  const auto started = std::chrono::steady_clock::now();
  const auto plugin = TPluginLibrary::Load(argv[1]);
  const TPluginDeclaration declaration = plugin->ReadDeclaration();
  const TPluginExports& e = plugin->Exports();
  const int32_t function = declaration.Functions.at(0).Number;
  // VETTRA_BENCH_LAPS: the time of each step on standard error.
  auto lap = [last = started](const char* aStep) mutable {
    const auto now = std::chrono::steady_clock::now();
    if (std::getenv("VETTRA_BENCH_LAPS"))
      std::fprintf(stderr, "%-16s %7.1f ms\n", aStep,
                   std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
  };
  lap("load");
  e.ProcessBegin(function, nullptr);
  lap("ProcessBegin");
  for (size_t i = 0; i < targets.size(); ++i) {
    vettra::TQASegmentInfo info{};
    info.WSource = sources[i].c_str();
    info.WTarget = targets[i].c_str();
    info.SegId = SegIdOf(i);
    e.ProcessSegment(function, info);
  }
  lap("ProcessSegment");
  size_t results = 0;
  void* result = e.GetFirstResult(function);
  lap("GetFirstResult");
  for (; result; result = e.GetNextResult(function)) ++results;
  lap("GetNextResult");
  e.ProcessEnd(function);
  lap("ProcessEnd");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::ofstream(argv[3]) << seconds << " " << results << "\n";
  return results ? 1 : 0;
}
