// One menu section drawn as a framed column next to its parent's column; from
// the fifth level on the picture first moves one column to the left.
#pragma once
#include <stdint.h>

// Draws section `name` for level `ebene` at anchor row `row` (its parent
// entry's row minus 1, 0 for the root).
void showsection(int16_t row, const char* name);
