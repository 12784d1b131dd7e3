#pragma once

// The text in which an interactive host tells the plug-in where each segment stands (the
// channel kPlacesChannelVariable names): "F<TAB>name" per file, then "S<TAB>file<TAB>line<TAB>
// entry" per segment in the order the segments are passed. Texts are UTF-8; a backslash, tab,
// line feed and carriage return inside them are written \\, \t, \n and \r.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/segment_place.h"

namespace vettra {

class TSegmentPlaces {
 public:
  // Lines of another kind are passed over; a segment line that does not read gives an empty
  // place, and one naming a file not given before has no file name.
  static TSegmentPlaces Parse(std::string_view aText);

  // The place of the segment passed at this position; null past the last one told.
  const TSegmentPlace* At(std::size_t aIndex) const;
  std::size_t Count() const { return FPlaces.size(); }

  // The writer's side: one line of each kind, line end included.
  static std::string FileLine(std::string_view aName);
  static std::string SegmentLine(uint32_t aFile, uint32_t aLine, std::string_view aEntry);

 private:
  std::deque<std::u16string> FFiles;  // stable addresses: the places view the names
  std::vector<TSegmentPlace> FPlaces;
};

}  // namespace vettra
