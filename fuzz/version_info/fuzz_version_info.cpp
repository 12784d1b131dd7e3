// Input: the bytes of a file whose version block the About box may be asked to show. The bytes
// are written to a private file and read as the About box reads a file; then:
// - a fixed record that is read carries the block's signature;
// - texts are only read from a file that has a block, and the fixed record only from one too;
// - querying the raw input as a block never reads outside it.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "about/version_block.h"
#include "about/version_info.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* aWhat) {
  std::fprintf(stderr, "version reader invariant broken: %s\n", aWhat);
  std::abort();
}

const fs::path& InputFile() {
  static const fs::path file = [] {
    std::string folder = (fs::temp_directory_path() / "fuzz-version-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) std::abort();
    return fs::path(folder) / "input.so";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize) {
  const std::string_view bytes(reinterpret_cast<const char*>(aData), aSize);
  {
    std::ofstream out(InputFile(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  vettra::TVersionStrings strings;
  vettra::TFixedFileInfo info{};
  const bool hasBlock = vettra::ReadVersionBlock(InputFile()).has_value();
  const bool hasStrings = vettra::ReadVersionStrings(InputFile(), strings);
  const bool hasInfo = vettra::ReadFixedFileInfo(InputFile(), info);
  if (hasStrings != hasBlock) Fail("texts read without a block, or a block without texts");
  if (hasInfo && !hasBlock) Fail("fixed record without a block");
  if (hasInfo && info.dwSignature != vettra::kFixedFileInfoSignature) Fail("unsigned record");
  for (std::u16string_view path :
       {std::u16string_view(u"\\"), std::u16string_view(u"\\VarFileInfo\\Translation"),
        std::u16string_view(u"\\StringFileInfo\\040904B0\\CompanyName")})
    vettra::QueryVersionValue(bytes, path);
  return 0;
}
