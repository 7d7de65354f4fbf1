// The options dialog: options typed for a leaf entry before it runs.
#pragma once
#include <stdint.h>

// Opens the dialog for the entry `text` on `row` of column index `col`; on
// acceptance the entry runs with the typed options, on cancel the menu is
// drawn again as it was.
void askoptions(const char* text, int16_t row, int16_t col);
