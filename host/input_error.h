#pragma once

#include <cstdint>
#include <string>

#include "base/norlith_error.h"

namespace vettra::host {

// A file that cannot be read or understood. The message is one line: "file:line: what", the
// line left out when it is not known.
class EInputError : public ENorlith {
 public:
  EInputError(const std::string& file, uint32_t line, const std::string& what)
      : ENorlith(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + what),
        File(file),
        Line(line),
        What(what) {}

  std::string File;
  uint32_t Line;
  std::string What;
};

}  // namespace vettra::host
