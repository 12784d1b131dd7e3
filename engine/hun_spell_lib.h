#pragma once

// The wrapper library libhunspell.so, loaded once per process and shared by every binding.

#include <memory>
#include <string>

#include "platform/library.h"
#include "wrapper/hunspell_wrapper.h"

namespace vettra::hun_spell_lib {

// The default file name of the wrapper, looked up by the platform's library search.
inline constexpr char16_t kDefaultLibName[] = u"libhunspell.so";
// Caption of every error box of the binding.
inline constexpr char16_t kCaption[] = u"Norlith Vettra SpellChecker";

// One loaded wrapper with its entry points; the seven are all bound or the library is not
// handed out. AddWithAffix is null for a wrapper without it.
struct TLibrary {
  std::unique_ptr<platform::DynamicLibrary> Handle;
  decltype(&hunspell_initialize) Initialize = nullptr;
  decltype(&hunspell_uninitialize) Uninitialize = nullptr;
  decltype(&hunspell_spell) Spell = nullptr;
  decltype(&hunspell_suggest) Suggest = nullptr;
  decltype(&hunspell_suggest_free) SuggestFree = nullptr;
  decltype(&hunspell_get_dic_encoding) GetDicEncoding = nullptr;
  decltype(&hunspell_add) Add = nullptr;
  decltype(&hunspell_add_with_affix) AddWithAffix = nullptr;
};

// Loads the wrapper from aLibPath (empty: the bare default name) and binds its entry points.
// A failed load shows an error box with the system's message; a missing entry point answers
// false silently and leaves the library loaded.
bool LoadHunspellLibrary(const std::u16string& aLibPath);
// Frees the library of the process. A binding that still holds a dictionary from it keeps it
// mapped until that binding lets go.
void UnloadHunspellLibrary();

// The library of the process when it is loaded and fully bound; null otherwise.
std::shared_ptr<const TLibrary> Library();
// Whether a library is loaded, bound or not.
bool IsLoaded();

}  // namespace vettra::hun_spell_lib
