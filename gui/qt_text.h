#pragma once

// UTF-16 text at the edge of the Qt windows: QString holds the same code units.

#include <QString>

#include <string>
#include <string_view>

namespace vettra {

inline QString ToQString(std::u16string_view aText) {
  return QString::fromUtf16(aText.data(), static_cast<qsizetype>(aText.size()));
}

// UTF-8 texts of the program's own tables.
inline QString Utf8ToQString(std::string_view aText) {
  return QString::fromUtf8(aText.data(), static_cast<qsizetype>(aText.size()));
}

inline std::u16string ToU16(const QString& aText) {
  return std::u16string(reinterpret_cast<const char16_t*>(aText.utf16()),
                        static_cast<std::size_t>(aText.size()));
}

}  // namespace vettra
