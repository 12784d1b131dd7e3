#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "engine/nxl_word.h"
#include "platform/text.h"

namespace vettra::token_test {

// Shows text in failure messages as UTF-8 with every code unit outside ASCII as \uXXXX too, so
// that combining marks and lone surrogates stay visible.
inline std::string Show(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

inline std::string Hex(unsigned value) {
  char buf[12];
  snprintf(buf, sizeof buf, "0x%04X", value);
  return buf;
}

// Row names of parameterised tables.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  return info.param.name;
}

inline const TNxLWordOwner kNoOptions{};
inline const TNxLWordOwner kApostrophes{TNxLWordListOptions{opNonBreakableApostrophes}};

}  // namespace vettra::token_test
