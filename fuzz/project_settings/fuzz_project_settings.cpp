// One reader per build (VETTRA_FUZZ_READER_<name>): the bytes become a settings file or a
// baseline, read as a run reads them; the settings' bytes are also read as a comment holding
// suppression directives.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/baseline.h"
#include "host/input_error.h"
#include "host/project_config.h"
#include "host/suppression.h"

namespace {

using namespace vettra::host;

// Both readers take a file: one per process, rewritten for each input.
const std::string& InputFile() {
  static const std::string& path = []() -> const std::string& {
    // Never destroyed: the clean-up at exit still needs it.
    auto* name = new std::string("/tmp/vettra-fuzz-" + std::to_string(getpid()) + ".input");
    std::atexit([] { std::remove(InputFile().c_str()); });
    return *name;
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (FILE* f = std::fopen(InputFile().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  try {
#if defined(VETTRA_FUZZ_READER_config)
    TSuppression suppression;
    ReadSuppression(std::string_view(reinterpret_cast<const char*>(data), size), suppression);
    const TRunSettings settings = Overlay(DefaultRunSettings(), ReadProjectConfig(InputFile()));
    (void)DescribeSettings(settings, InputFile());
    (void)ResolveExclusions(settings);
#elif defined(VETTRA_FUZZ_READER_baseline)
    TSegmentStore segments;
    TSegment segment;
    segment.Id = "one";
    AppendText(segment.Target, "грешкаа");
    segments.push_back(segment);
    std::vector<TQAResult> results = {{u"грешкаа", 0}, {u"друга", 0}, {u"трета", 7}};
    (void)ApplyBaseline(InputFile(), {"bg.po"}, segments, results);
#endif
  } catch (const EInputError&) {
    return 0;  // a clean refusal is the expected answer to most inputs
  }
  return 0;
}
