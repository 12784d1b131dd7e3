#pragma once

// The one way the callbacks and the exports show an error they contain.

#include <string_view>

namespace vettra {

// Shows aText in an error box captioned "Spellcheck". A message box that fails itself is
// passed over: an error contained for the host must not become one of its own.
void ShowContainedError(std::u16string_view aText) noexcept;

}  // namespace vettra
