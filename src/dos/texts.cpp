// The programs' texts on DOS: the German originals, as they stand.
#include "dos/runtime.h"

namespace dos {

const char* usertext(const char* original) { return original; }

}  // namespace dos
