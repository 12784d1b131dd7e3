#pragma once

// Per-user folders, the stand-ins for the Windows temporary, application-data and configuration
// locations. Each honours its XDG variable and falls back to the usual folder under $HOME.

#include <filesystem>
#include <string>
#include <string_view>

namespace vettra::platform {

std::filesystem::path UserCacheDir();     // $XDG_CACHE_HOME or ~/.cache (the "temporary folder")
std::filesystem::path UserDataDir();      // $XDG_DATA_HOME or ~/.local/share (application data)
std::filesystem::path UserConfigDir();    // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path SystemConfigDir();  // first entry of $XDG_CONFIG_DIRS or /etc/xdg
// The state folder: "Vettra" in the cache folder; empty when there is no cache folder.
std::filesystem::path UserStateDir();

// Creates the folder (and its parents) if needed, the last one readable by its owner only.
// Throws ENorlith when it cannot.
void EnsurePrivateDir(const std::filesystem::path& dir);

// Paths inside are UTF-8 on this platform; the domain code keeps them as UTF-16 text.
std::filesystem::path ToPath(std::u16string_view text);
std::u16string FromPath(const std::filesystem::path& path);

// The login name ($USER, else $LOGNAME), empty when neither is set.
std::string LoginName();

}  // namespace vettra::platform
