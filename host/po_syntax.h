#pragma once

// The few pieces of PO syntax that the reader and the place finder both look for on a line,
// read outside strings so that a keyword inside a translation is never taken for one.

#include <optional>
#include <string>
#include <string_view>

namespace vettra::host {

// Where the line's msgstr keyword ("msgstr" or "msgstr[N]") ends, also after a msgid on the
// same line; npos when the line holds none (comments hold none).
size_t MsgstrKeywordEnd(std::string_view line);

// The name a `domain "NAME"` directive on the line gives; nullopt when the line is none.
std::optional<std::string> DomainDirective(std::string_view line);

}  // namespace vettra::host
