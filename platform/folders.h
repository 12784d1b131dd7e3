#pragma once

// Per-user folders, the stand-ins for the Windows temporary, application-data and configuration
// locations. Each honours its XDG variable and falls back to the usual folder under the user's
// home: $HOME, else the home folder of the password database. With no home at all they are
// empty (no per-user files), and that is said once through the message boxes.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vettra::platform {

std::filesystem::path UserCacheDir();     // $XDG_CACHE_HOME or ~/.cache (the "temporary folder")
std::filesystem::path UserDataDir();      // $XDG_DATA_HOME or ~/.local/share (application data)
std::filesystem::path UserConfigDir();    // $XDG_CONFIG_HOME or ~/.config
std::filesystem::path SystemConfigDir();  // first entry of $XDG_CONFIG_DIRS or /etc/xdg

// $HOME when it is an absolute path, else the password database's home folder of the real user;
// empty when neither is known.
std::filesystem::path UserHomeDir();

// The password database lookup behind UserHomeDir; tests replace it (null restores the real one)
// and, since the notice is said once, replacing it lets the notice be said again.
using THomeLookup = std::optional<std::string> (*)();
THomeLookup InstallHomeLookup(THomeLookup lookup);

// Creates the folder (and its parents) if needed, the last one readable by its owner only.
// Throws ENorlith when it cannot, or when the folder is not the user's own (see below).
void EnsurePrivateDir(const std::filesystem::path& dir);
// Whether an existing folder may hold the user's private files: a folder the user owns, or a
// symbolic link to one. A missing folder is usable (it holds nothing yet).
bool IsOwnDir(const std::filesystem::path& dir);

// Paths inside are UTF-8 on this platform; the domain code keeps them as UTF-16 text.
std::filesystem::path ToPath(std::u16string_view text);
std::u16string FromPath(const std::filesystem::path& path);

// The login name ($USER, else $LOGNAME), empty when neither is set.
std::string LoginName();

}  // namespace vettra::platform
