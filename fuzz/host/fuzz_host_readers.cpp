// One reader per build (VETTRA_FUZZ_READER_<name>): the bytes become a file's content, and every
// segment read is taken through placeholder protection and word marking as a run would.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/input.h"
#include "host/input_error.h"
#include "host/placeholders.h"
#include "host/report.h"

namespace {

using namespace vettra::host;

void Exercise(const TReadResult& result) {
  for (size_t i = 0; i < result.Segments.size(); ++i) {
    const TSegment segment = result.Segments[i];
    TProtection protection = DecideProtection(segment);
    std::u16string source = PluginText(segment.Source, protection.Source);
    std::u16string target = PluginText(segment.Target, protection.Target);
    // The first word-like stretch of the target, looked for as a result would be.
    size_t begin = target.find_first_not_of(u" <>/");
    if (begin != std::u16string::npos) FindWord(segment, target.substr(begin, 3), 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TReadResult result;
  try {
#if defined(VETTRA_FUZZ_READER_xliff)
    ReadXliff(std::string(bytes), "fuzz.xlf", 0, result);
#elif defined(VETTRA_FUZZ_READER_tmx)
    ReadTmx(std::string(bytes), "fuzz.tmx", 0, {}, result);
#elif defined(VETTRA_FUZZ_READER_tsv)
    ReadTsv(bytes, "fuzz.tsv", 0, result);
#elif defined(VETTRA_FUZZ_READER_po)
    // gettext reads files only: one file per process, rewritten for each input.
    static const std::string& path = []() -> const std::string& {
      // Never destroyed: the clean-up at exit still needs it.
      auto* name = new std::string("/tmp/vettra-fuzz-" + std::to_string(getpid()) + ".po");
      std::atexit([] { std::remove(path.c_str()); });
      return *name;
    }();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(data, 1, size, f);
      std::fclose(f);
    }
    ReadPo(path, std::string(bytes), "fuzz.po", 0, {}, result);
#endif
  } catch (const EInputError&) {
    return 0;  // a clean refusal is the expected answer to most inputs
  }
  Exercise(result);
  return 0;
}
