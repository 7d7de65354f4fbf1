// The mouse library's standard pointer masks as halteda starts with them:
// character kept, black on green. halteda never shows the pointer, so they
// never take effect.
#include "mouse/mousec.h"

PTRVIEW stdptr = 0x200000FF;
