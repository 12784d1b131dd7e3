// The library's one declaration, created while the library loads and freed when it unloads.

#include "plugin/declare_speller.h"

namespace {

struct SpellerDeclaration {
  SpellerDeclaration() {
    try {
      new vettra::TDeclareSpeller();  // becomes the global declaration, which owns it
    } catch (...) {
      // Nothing may escape while the host loads the library: it then declares no function.
    }
  }
  ~SpellerDeclaration() { vettra::TDeclareInfo::FreeGlobal(); }
};

SpellerDeclaration declaration;

}  // namespace
