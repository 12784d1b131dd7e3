#include "model/speller.h"

namespace vettra {

IVtSpeller::~IVtSpeller() = default;

}  // namespace vettra
