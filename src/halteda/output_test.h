// Whether the commands run before halteda left text in the upper left corner.
#pragma once
#include "pc/seam.h"

// Tests 20 cells of the page at `seg`: five per row over rows 0 to 3, each
// group five columns further right than the one above it.
bool output_test(uint16_t seg);
