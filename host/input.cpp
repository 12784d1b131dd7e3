/*
 * Finds out the format of a bilingual file, loads its bytes and passes them to the reader for that
 * format, which fills the result. ReadBilingualFile leads through these steps and settles the
 * format before it touches the file, so a template or an unknown type is reported even when the
 * file could not be read. Failures found here are thrown as EInputError without a line number.
 */
#include "host/input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/input_error.h"
#include "platform/files.h"

namespace vettra::host {

namespace {

// Changes only the ASCII letters and does not depend on the locale, which is enough for the names
// compared here.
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
  std::string bytes;
  const std::optional<platform::ReadFailure> failure = platform::TryReadWholeFile(path, bytes);
  if (!failure) return bytes;
  // A folder gets a message of its own, whichever step failed.
  if (failure->error == EISDIR) throw EInputError(fileName, 0, "is a folder");
  const bool opened = failure->step == platform::ReadFailure::Step::Read;
  throw EInputError(
      fileName, 0,
      (opened ? "cannot read: " : "cannot open: ") + std::string(std::strerror(failure->error)));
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
  // The extension includes its dot, which is cut off: ".PO" is looked up as "PO". A name ending in
  // a dot leaves an empty text, which matches no format.
  return FormatFromName(std::string_view(extension).substr(1));
}

bool HasExtension(const std::filesystem::path& path, std::string_view extension) {
  const std::string own = path.extension().string();
  // Only the file's own extension is lowered, so the one passed in must be in lower case already.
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
  // An explicit format skips this test, so a template can still be read on request. The name shown
  // to the user decides, since the path may be that of a copy.
  if (!format && IsTemplatePath(displayName.empty() ? path : std::filesystem::path(displayName)))
    throw EInputError(fileName, 0,
                      "a PO template (.pot) holds no translations; check the .po files made "
                      "from it");
  // Here the real path counts, not the display name; a copy without a telling extension needs an
  // explicit format.
  if (!format) format = FormatFromPath(path);
  if (!format) {
    throw EInputError(fileName, 0, "unknown file type (use --format-in xliff, po, tmx or tsv)");
  }
  std::string bytes = ReadFileBytes(path, fileName);
  // A file of nothing but spaces, tabs and line breaks counts as empty too.
  if (IsBlank(bytes)) throw EInputError(fileName, 0, "the file is empty");
  switch (*format) {
    case TInputFormat::Xliff:
      ReadXliff(std::move(bytes), fileName, fileIndex, out);
      break;
    case TInputFormat::Tmx:
      ReadTmx(std::move(bytes), fileName, fileIndex, options, out);
      break;
    case TInputFormat::Tsv:
      // This reader only gets a view, so the bytes stay here and must outlive the call; the other
      // readers take them over.
      ReadTsv(bytes, fileName, fileIndex, out);
      break;
    case TInputFormat::Po:
      ReadPo(path, std::move(bytes), fileName, fileIndex, options, out);
      break;
  }
}

}  // namespace vettra::host
