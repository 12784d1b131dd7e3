/*
 * Looks up each contact value separately, so one value can come from the user's settings, another
 * from the machine's and a third from the defaults.
 */
#include "about/about_settings.h"

#include <exception>
#include <optional>

#include "platform/settings.h"

namespace vettra {
namespace {

std::u16string ReadSetting(std::u16string_view aName, std::u16string_view aDefault) {
  for (platform::SettingsHive hive :
       {platform::SettingsHive::CurrentUser, platform::SettingsHive::LocalMachine}) {
    // The try block sits inside the loop so that a failure in the user's settings still lets the
    // machine's be read.
    try {
      if (std::optional<std::u16string> value =
              platform::SettingsStore(hive).ReadString(kAboutSettingsKey, aName))
        return *value;
    } catch (const std::exception&) {
      // A value of another type is no contact value; the next place or the default stands.
    }
  }
  return std::u16string(aDefault);
}

}  // namespace

TAboutContacts ReadAboutContacts() {
  // The values fill TAboutContacts by position; as the fields share one type, a swapped pair would
  // still compile.
  return {ReadSetting(u"EMail", u"info@norlith.example"),
          ReadSetting(u"WebPage", u"https://www.norlith.example/"),
          ReadSetting(u"Phone", u"+359 2 555 0100"),
          ReadSetting(u"Fax", u"+359 2 555 0101"),
          ReadSetting(u"Address1", u"1 Vitosha Boulevard"),
          ReadSetting(u"Address2", u"1000 Sofia, Bulgaria"),
          ReadSetting(u"MapSearch", u"https://www.openstreetmap.org/search?query=%s"),
          ReadSetting(u"SystemInfoProgram", u"")};
}

}  // namespace vettra
