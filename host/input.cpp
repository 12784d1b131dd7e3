#include "host/input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/input_error.h"

namespace vettra::host {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

bool IsBlank(std::string_view bytes) {
  return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::string ReadFileBytes(const std::filesystem::path& path, const std::string& fileName) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw EInputError(fileName, 0, "is a folder");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInputError(fileName, 0, std::string("cannot open: ") + std::strerror(errno));
  // Read straight into one piece of the file's size, so that a large file is held once, not
  // grown into or copied through a stream's buffer; a file that grows meanwhile is read on.
  std::string bytes;
  struct stat info {};
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
    bytes.resize(static_cast<size_t>(info.st_size));
  size_t used = 0;
  char chunk[65536];
  for (;;) {
    const bool inPlace = used < bytes.size();
    const ssize_t n = inPlace ? read(fd, bytes.data() + used, bytes.size() - used)
                              : read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int why = errno;
      close(fd);
      throw EInputError(fileName, 0, std::string("cannot read: ") + std::strerror(why));
    }
    if (n == 0) break;
    if (!inPlace) bytes.append(chunk, static_cast<size_t>(n));
    used += static_cast<size_t>(n);
  }
  close(fd);
  bytes.resize(used);
  return bytes;
}

std::optional<TInputFormat> FormatFromName(std::string_view name) {
  std::string lower = Lower(name);
  // SDL and memoQ bilingual files are XLIFF 1.2 under names of their own.
  if (lower == "xliff" || lower == "xlf" || lower == "xliff1" || lower == "xliff2" ||
      lower == "sdlxliff" || lower == "mqxliff")
    return TInputFormat::Xliff;
  if (lower == "po" || lower == "pot" || lower == "gettext") return TInputFormat::Po;
  if (lower == "tmx") return TInputFormat::Tmx;
  if (lower == "tsv" || lower == "tab" || lower == "txt") return TInputFormat::Tsv;
  return std::nullopt;
}

std::optional<TInputFormat> FormatFromPath(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (extension.empty()) return std::nullopt;
  return FormatFromName(std::string_view(extension).substr(1));
}

bool HasExtension(const std::filesystem::path& path, std::string_view extension) {
  const std::string own = path.extension().string();
  return !own.empty() && Lower(std::string_view(own).substr(1)) == extension;
}

bool IsTemplatePath(const std::filesystem::path& path) {
  return HasExtension(path, "pot");
}

const char* FormatName(TInputFormat format) {
  switch (format) {
    case TInputFormat::Xliff:
      return "xliff";
    case TInputFormat::Po:
      return "po";
    case TInputFormat::Tmx:
      return "tmx";
    case TInputFormat::Tsv:
      return "tsv";
  }
  return "?";
}

void ReadBilingualFile(const std::filesystem::path& path, std::optional<TInputFormat> format,
                       const TReadOptions& options, uint32_t fileIndex, TReadResult& out,
                       const std::string& displayName) {
  std::string fileName = displayName.empty() ? path.string() : displayName;
  if (!format && IsTemplatePath(displayName.empty() ? path : std::filesystem::path(displayName)))
    throw EInputError(fileName, 0,
                      "a PO template (.pot) holds no translations; check the .po files made "
                      "from it");
  if (!format) format = FormatFromPath(path);
  if (!format) {
    throw EInputError(fileName, 0, "unknown file type (use --format-in xliff, po, tmx or tsv)");
  }
  std::string bytes = ReadFileBytes(path, fileName);
  if (IsBlank(bytes)) throw EInputError(fileName, 0, "the file is empty");
  switch (*format) {
    case TInputFormat::Xliff:
      ReadXliff(std::move(bytes), fileName, fileIndex, out);
      break;
    case TInputFormat::Tmx:
      ReadTmx(std::move(bytes), fileName, fileIndex, options, out);
      break;
    case TInputFormat::Tsv:
      ReadTsv(bytes, fileName, fileIndex, out);
      break;
    case TInputFormat::Po:
      ReadPo(path, std::move(bytes), fileName, fileIndex, options, out);
      break;
  }
}

}  // namespace vettra::host
