// The path of open levels: one more level at its end (at most ten), or the
// deepest levels closed, with the whole picture rebuilt from the path when
// hidden levels come back into view.
#pragma once
#include <stdint.h>

// Opens level ebene + 1 with section `name` at anchor row `row`; `base` is the
// number of hidden levels during a rebuild, else 0.
void openlevel(int16_t row, const char* name, int16_t base);
// Closes the n deepest levels; after a rebuild the bar and the pointer go to
// `row` of the deepest visible column.
void closelevels(int16_t n, int16_t row);
