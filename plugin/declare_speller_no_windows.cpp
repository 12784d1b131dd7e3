// A build without the review's windows: runs can only be reviewed unattended
// (VETTRA_QA_REVIEW=batch); an interactive run reports that it cannot open its windows.

#include "common/norlith_error.h"
#include "plugin/declare_speller.h"

namespace vettra {

std::unique_ptr<IQaRunWindows> CreateQtRunWindows() {
  throw ENorlith("This build of the spell checker has no review window.");
}

}  // namespace vettra
