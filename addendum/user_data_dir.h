#pragma once

// The host's per-user data folder, in which the default addendum folder lies.

#include <string>

namespace vettra {

// The shell folder under which user data lives: the user's application-data folder.
inline constexpr int CSIDL_APPDATA = 0x001A;
extern int UserDataCSIDL;

// The host program's file name without folder and extension, in lower case; computed once.
std::u16string GetExeBaseName();

// The application-data folder, "Norlith/" and GetExeBaseName(), with one trailing delimiter;
// created with its parents when missing. Throws ENorlith ("UserData Directory not found",
// "Bad UserData CSIDL", "Cannot create UserData directory").
std::u16string GetUserDataDir();

// GetUserDataDir() after its first success; the addendum folder window asks this one.
std::u16string CachedUserDataDir();
// Forgets the cached folder (tests that move the application-data folder).
void ResetUserDataDirCache();

// The folder the addendum folder window offers when none is set: the user-data folder and
// "Addendums/".
std::u16string DefaultAddendumsDir();

}  // namespace vettra
