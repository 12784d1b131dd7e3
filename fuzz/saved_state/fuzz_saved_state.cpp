// One reader per build (VETTRA_FUZZ_READER_<name>): the bytes are read as the saved state record
// or as the word file, directly and from a file.
// - state: a record is taken only when exactly 256 bytes; the file reader agrees with the bytes
//   reader; a record made from the values read (layout included) reads back as those values.
// - word: every word is non-empty and holds no CR, LF or U+0000; the words are the text before
//   the first U+0000 without its line ends, nothing trimmed or lost; the file reader agrees;
//   a word file made from the words reads back as the same words.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "plugin/state_file.h"
#include "plugin/word_file.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "saved state invariant broken: %s\n", what);
  std::abort();
}

// One file per process in a folder of its own, rewritten for each input; a plain write, since
// nothing needs to last.
const fs::path& Folder() {
  // Never destroyed: the clean-up at exit still needs it.
  static const fs::path& folder = *new fs::path([] {
    std::string root = (fs::temp_directory_path() / "vettra-fuzz-state-XXXXXX").string();
    if (!::mkdtemp(root.data())) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Folder(), ec);
    });
    return fs::path(root);
  }());
  return folder;
}

fs::path InputFile(std::string_view bytes) {
  const fs::path path = Folder() / vettra::kStateFileName;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  return path;
}

#if defined(VETTRA_FUZZ_READER_state)
bool Same(const std::optional<vettra::TSavedState>& a,
          const std::optional<vettra::TSavedState>& b) {
  if (a.has_value() != b.has_value()) return false;
  return !a ||
         (a->WorkingMode == b->WorkingMode && a->Options == b->Options && a->Layout == b->Layout);
}

void Exercise(std::string_view bytes) {
  const auto state = vettra::ParseStateRecord(bytes);
  if (state.has_value() != (bytes.size() == vettra::kStateRecordSize))
    Fail("record taken though not exactly 256 bytes, or refused though it was");
  if (!Same(vettra::ReadStateFile(InputFile(bytes)), state)) Fail("file and bytes read differ");
  if (!state) return;
  if (state->WorkingMode != static_cast<uint8_t>(bytes[4])) Fail("working mode not byte 4");
  const int32_t options = state->Options.value_or(0);
  const auto again =
      vettra::ParseStateRecord(vettra::MakeStateRecord(state->WorkingMode, options, state->Layout));
  if (!again || again->WorkingMode != state->WorkingMode || again->Options != options ||
      again->Layout != state->Layout)
    Fail("made record reads back otherwise");
}
#elif defined(VETTRA_FUZZ_READER_word)
void Exercise(std::string_view bytes) {
  const auto words = vettra::ParseWordFile(bytes);
  std::u16string expected;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto c = static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                         (static_cast<unsigned char>(bytes[i + 1]) << 8));
    if (c == u'\0') break;
    if (c != u'\r' && c != u'\n') expected.push_back(c);
  }
  std::u16string joined;
  for (const std::u16string& word : words) {
    if (word.empty()) Fail("empty word");
    if (word.find_first_of(std::u16string_view(u"\r\n\0", 3)) != std::u16string::npos)
      Fail("word holds CR, LF or U+0000");
    joined += word;
  }
  if (joined != expected) Fail("words are not the text without its line ends");
  if (vettra::ReadWordFile(InputFile(bytes)) != words) Fail("file and bytes read differ");
  if (vettra::ParseWordFile(vettra::MakeWordFile(words)) != words)
    Fail("made file reads otherwise");
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Exercise(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
