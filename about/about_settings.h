#pragma once

// The maker's contact values that the About box shows, and the address of a map search, from
// the settings store (key Software\Norlith\Vettra\About of the current user, else of the local
// machine), each with a default.

#include <string>
#include <string_view>

namespace vettra {

inline constexpr std::u16string_view kAboutSettingsKey = u"Software\\Norlith\\Vettra\\About";

struct TAboutContacts {
  std::u16string EMail;
  std::u16string WebPage;
  std::u16string Phone;
  std::u16string Fax;
  std::u16string Address1;
  std::u16string Address2;
  std::u16string MapSearch;          // an address with "%s" for the joined address lines
  std::u16string SystemInfoProgram;  // empty: the first known one found on PATH
};

TAboutContacts ReadAboutContacts();

}  // namespace vettra
