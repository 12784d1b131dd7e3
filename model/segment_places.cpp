/*
 * Writes and reads the line-based text that tells where segments stand. Escaping on the writing
 * side keeps tabs and line feeds out of names and entries, so Parse can split on those characters
 * first and unescape each piece afterwards.
 */
#include "model/segment_places.h"

#include <charconv>

#include "platform/text.h"

namespace vettra {
namespace {

std::string Escaped(std::string_view aText) {
  std::string out;
  out.reserve(aText.size());
  for (char c : aText) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::u16string Unescaped(std::string_view aText) {
  std::string out;
  out.reserve(aText.size());
  for (std::size_t i = 0; i < aText.size(); ++i) {
    // A lone backslash at the very end has nothing to escape and is kept. Before an unlisted
    // character the backslash is dropped, which also turns a doubled one into one.
    if (aText[i] != '\\' || i + 1 == aText.size()) {
      out += aText[i];
      continue;
    }
    switch (aText[++i]) {
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        out += aText[i];
    }
  }
  return platform::Utf8ToUtf16(out);
}

// Splits off the field up to the next tab (or the end).
std::string_view Field(std::string_view& aLine) {
  const std::size_t tab = aLine.find('\t');
  const std::string_view field = aLine.substr(0, tab);
  aLine.remove_prefix(tab == std::string_view::npos ? aLine.size() : tab + 1);
  return field;
}

// The whole field has to be a number: an empty field, "-1", "12x" or a value beyond 32 bits gives
// false.
bool Number(std::string_view aField, uint32_t& aValue) {
  const auto [end, error] = std::from_chars(aField.data(), aField.data() + aField.size(), aValue);
  return error == std::errc() && end == aField.data() + aField.size();
}

}  // namespace

TSegmentPlaces TSegmentPlaces::Parse(std::string_view aText) {
  TSegmentPlaces places;
  while (!aText.empty()) {
    const std::size_t end = aText.find('\n');
    std::string_view line = aText.substr(0, end);
    aText.remove_prefix(end == std::string_view::npos ? aText.size() : end + 1);
    const std::string_view kind = Field(line);
    if (kind == "F") {
      places.FFiles.push_back(Unescaped(line));
    } else if (kind == "S") {
      // A segment line that does not read still stands for its segment, so that the places
      // after it stay with theirs.
      uint32_t file = 0;
      TSegmentPlace place;
      if (Number(Field(line), file) && Number(Field(line), place.Line)) {
        // File numbers count from 0 over the F lines read so far, so a file's line has to come
        // before its segments.
        if (file < places.FFiles.size()) place.File = places.FFiles[file];
        place.Entry = Unescaped(line);
      } else {
        // Number may have stored a value before it failed: "12x" leaves 12 here.
        place.Line = 0;
      }
      places.FPlaces.push_back(std::move(place));
    }
  }
  // Moving the deque leaves its strings where they are, so the views in the places stay valid; a
  // copy's places would still view the names of the original.
  return places;
}

const TSegmentPlace* TSegmentPlaces::At(std::size_t aIndex) const {
  return aIndex < FPlaces.size() ? &FPlaces[aIndex] : nullptr;
}

std::string TSegmentPlaces::FileLine(std::string_view aName) {
  return "F\t" + Escaped(aName) + "\n";
}

std::string TSegmentPlaces::SegmentLine(uint32_t aFile, uint32_t aLine, std::string_view aEntry) {
  return "S\t" + std::to_string(aFile) + "\t" + std::to_string(aLine) + "\t" + Escaped(aEntry) +
         "\n";
}

}  // namespace vettra
