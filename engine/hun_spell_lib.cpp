#include "engine/hun_spell_lib.h"

#include <mutex>

#include "platform/folders.h"
#include "platform/message_boxes.h"
#include "platform/text.h"

namespace vettra::hun_spell_lib {

namespace {

struct TState {
  // The loaded library, bound or not; it owns the handle.
  std::shared_ptr<TLibrary> Loaded;
  bool Bound = false;
};

TState& State() {
  // Freed when this module is unloaded, which frees the wrapper with it.
  static TState state;
  return state;
}

// Bindings on several threads (a report's suggestions) may load at the same time.
std::mutex& StateLock() {
  static std::mutex lock;
  return lock;
}

template <typename T>
bool Bind(const platform::DynamicLibrary& aLibrary, const char* aName, T& aEntry) {
  aEntry = reinterpret_cast<T>(aLibrary.Symbol(aName));
  return aEntry != nullptr;
}

}  // namespace

bool LoadHunspellLibrary(const std::u16string& aLibPath) {
  const std::lock_guard guard(StateLock());
  TState& state = State();
  std::u16string fileName = aLibPath.empty() ? std::u16string(kDefaultLibName) : aLibPath;
  std::string error;
  // Opening a library that is already loaded only takes another reference to it, so replacing
  // the state below never unmaps code that a binding still uses.
  std::unique_ptr<platform::DynamicLibrary> handle =
      platform::DynamicLibrary::Open(platform::ToPath(fileName), error);
  if (!handle) {
    platform::ShowMessage(platform::MessageKind::Error, kCaption,
                          u"LoadLibrary: " + platform::Utf8ToUtf16(error));
    return false;
  }
  auto library = std::make_shared<TLibrary>();
  library->Handle = std::move(handle);
  const platform::DynamicLibrary& lib = *library->Handle;
  bool bound = Bind(lib, "hunspell_initialize", library->Initialize) &&
               Bind(lib, "hunspell_uninitialize", library->Uninitialize) &&
               Bind(lib, "hunspell_spell", library->Spell) &&
               Bind(lib, "hunspell_suggest", library->Suggest) &&
               Bind(lib, "hunspell_suggest_free", library->SuggestFree) &&
               Bind(lib, "hunspell_get_dic_encoding", library->GetDicEncoding) &&
               Bind(lib, "hunspell_add", library->Add);
  // A wrapper of the seven alone still serves: its added words then take no model's forms.
  if (bound) Bind(lib, "hunspell_add_with_affix", library->AddWithAffix);
  state.Loaded = std::move(library);
  state.Bound = bound;
  return bound;
}

void UnloadHunspellLibrary() {
  const std::lock_guard guard(StateLock());
  TState& state = State();
  state.Loaded.reset();
  state.Bound = false;
}

std::shared_ptr<const TLibrary> Library() {
  const std::lock_guard guard(StateLock());
  const TState& state = State();
  return state.Bound ? state.Loaded : nullptr;
}

bool IsLoaded() {
  const std::lock_guard guard(StateLock());
  return State().Loaded != nullptr;
}

}  // namespace vettra::hun_spell_lib
