// The library's one declaration, created while the library loads and freed when it unloads.

#include "plugin/declare_speller.h"
#include "plugin/exports.h"

namespace {

struct SpellerDeclaration {
  SpellerDeclaration() {
    try {
      new vettra::TDeclareSpeller();  // becomes the global declaration, which owns it
    } catch (...) {
      // Nothing may escape while the host loads the library: it then declares no function.
    }
  }
  ~SpellerDeclaration() {
    // An exit from inside a call (the review's loop when the display is lost) leaves the
    // declaration, its windows and the application object in use under that call: torn down
    // here they crash the process, so the system takes them back.
    if (vettra::ExportCallRunning()) return;
    vettra::TDeclareInfo::FreeGlobal();
  }
};

SpellerDeclaration declaration;

}  // namespace
