// What the menu's resident edition and halteda both do once an entry's
// commands have run: the test for text they left in the upper left corner,
// the pause message, and the end when the mouse driver does not answer (the
// menu's startup ends that way too).
#pragma once
#include "pc/seam.h"

// Tests 20 cells of the page at `seg`: five per row over rows 0 to 3, each
// group five columns further right than the one above it.
bool outputtest(uint16_t seg);

// Written at the cursor before the wait: two lines, each begun with LF CR.
extern const char kPauseText[];

// "Kein Maustreiber!" at the cursor, no line break, and exit code 1 at once.
[[noreturn]] void nomousedriver(void);
