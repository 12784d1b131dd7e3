// Input: the bytes of an addendum folder's list file, then, each after the separator "@@@@", the
// bytes of the word file of the first, second, ... addendum the list names. The files are put in
// one private folder, the list is loaded and refreshed as a run would, and then:
// - every addendum's file lies directly in the folder, under the base name, its name part free of
//   the characters a file name cannot hold and of unpaired surrogates;
// - no two addendums share a file;
// - every addendum has lines, none holding a line end;
// - the list text is stable: parsing what AsBuffer wrote gives the same list again.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/addendum_files.h"
#include "platform/folders.h"

namespace {

namespace fs = std::filesystem;
using vettra::TNxAddendumFile;
using vettra::TNxAddendumFilesList;

constexpr std::u16string_view kBaseName = u"VettraQASpellerH_bg_BG.";
constexpr std::string_view kSeparator = "@@@@";

[[noreturn]] void Fail(const char* what, int32_t index) {
  std::fprintf(stderr, "addendum invariant broken: %s (addendum %d)\n", what, index);
  std::abort();
}

bool Forbidden(char16_t c) {
  return std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos || c < 0x20 ||
         (c >= 0x7F && c <= 0x9F);
}

bool HasUnpairedSurrogate(std::u16string_view s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
      ++i;
    else if (c >= 0xD800 && c <= 0xDFFF)
      return true;
  }
  return false;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  // A plain write: the fuzz folder needs no durability, and an fsync per input would be slow.
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove_all(entry.path(), ec);
}

struct TFixture {
  fs::path Root;
  fs::path Folder;
  TNxAddendumFilesList* List = nullptr;
};

TFixture& Fixture() {
  // Never destroyed: the clean-up at exit still needs it.
  static TFixture& fixture = *new TFixture([] {
    TFixture f;
    std::string root = (fs::temp_directory_path() / "vettra-fuzz-addendum-XXXXXX").string();
    if (!::mkdtemp(root.data())) std::abort();
    f.Root = root;
    f.Folder = f.Root / "addendums";
    fs::create_directories(f.Folder);
    // The folder setting goes to a settings store of the fuzz run's own, never the user's.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
      ::setenv(variable, (f.Root / "xdg").c_str(), 1);
    f.List = new TNxAddendumFilesList(std::u16string(kBaseName));
    f.List->SetBaseDir(vettra::platform::FromPath(f.Folder));
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Fixture().Root, ec);
    });
    return f;
  }());
  return fixture;
}

void Check(TNxAddendumFilesList& list, const fs::path& folder) {
  const std::u16string prefix = list.FolderWithDelimiter() + std::u16string(kBaseName);
  std::set<std::string> files;
  for (int32_t i = 0; i < list.AddendumCount(); ++i) {
    TNxAddendumFile& addendum = *list.GetAddendum(i);
    const std::u16string fileName = addendum.GetFileName();
    if (!fileName.starts_with(prefix) || !fileName.ends_with(u".txt"))
      Fail("file name not folder, base name, name, .txt", i);
    const std::u16string_view part =
        std::u16string_view(fileName).substr(prefix.size(), fileName.size() - prefix.size() - 4);
    if (part != addendum.Name()) Fail("file name part differs from the name", i);
    for (char16_t c : part)
      if (Forbidden(c)) Fail("name keeps a character a file name cannot hold", i);
    if (HasUnpairedSurrogate(part)) Fail("name keeps an unpaired surrogate", i);
    const fs::path path = vettra::platform::ToPath(fileName);
    if (path.parent_path() != folder) Fail("file outside the folder", i);
    if (!files.insert(path.string()).second) Fail("two addendums share one file", i);
    if (addendum.Entries().empty()) Fail("no lines", i);
    for (const std::u16string& line : addendum.Entries())
      if (line.find_first_of(u"\r\n") != std::u16string::npos) Fail("line holds a line end", i);
  }

  const std::u16string buffer = list.AsBuffer();
  list.SetAsBuffer(buffer);
  if (list.AsBuffer() != buffer) Fail("list text changes when read back", -1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TFixture& fixture = Fixture();
  TNxAddendumFilesList& list = *fixture.List;
  std::vector<std::string_view> parts;
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (size_t at; (at = rest.find(kSeparator)) != std::string_view::npos;) {
    parts.push_back(rest.substr(0, at));
    rest.remove_prefix(at + kSeparator.size());
  }
  parts.push_back(rest);

  WriteFile(vettra::platform::ToPath(list.ListFileName()), parts[0]);
  list.LoadFromDisk();
  // The word files appear after the list was read, so Refresh reads them as it would after
  // the user changed them.
  bool wrote = false;
  for (size_t i = 1; i < parts.size() && static_cast<int32_t>(i - 1) < list.AddendumCount(); ++i) {
    const std::u16string fileName = list.GetAddendum(static_cast<int32_t>(i - 1))->GetFileName();
    WriteFile(vettra::platform::ToPath(fileName), parts[i]);
    wrote = true;
  }
  if (wrote) list.Refresh();
  Check(list, fixture.Folder);
  EmptyFolder(fixture.Folder);
  return 0;
}
