// The declaration the library publishes until the spell-check function exists: the host can load
// the library and enumerate "Bulgarian", whose callbacks do nothing yet.

#include "plugin/declare_info.h"

namespace {

struct PlaceholderDeclaration {
  PlaceholderDeclaration() {
    auto* declaration =
        new vettra::TDeclareInfo(u"Spellcheck", u"Spell checker", u"Spelling, spell check");
    declaration->AddFunction(
        "Bulgarian", [](void*) {}, [] {},
        [](const vettra::TQASegmentInfo&) -> void* { return nullptr; },
        []() -> void* { return nullptr; }, []() -> void* { return nullptr; });
    declaration->SetAllowsUnicode(false);
    declaration->SetAllowsAnsi(true);
  }
  ~PlaceholderDeclaration() { vettra::TDeclareInfo::FreeGlobal(); }
};

PlaceholderDeclaration placeholder;

}  // namespace
