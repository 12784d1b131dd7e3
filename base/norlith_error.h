#pragma once

#include <stdexcept>
#include <string>

namespace vettra {

// The system's own exception: a message text only (UTF-8).
class ENorlith : public std::runtime_error {
 public:
  explicit ENorlith(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace vettra
