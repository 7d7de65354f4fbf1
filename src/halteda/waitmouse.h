// The wait for a key or a mouse click.
#pragma once
#include "pc/seam.h"

// A key code (0 or more; an extended key is 1000 + its scan code) or a click:
// -1 left alone, -2 right, -3 middle, -4 right and middle (the left button
// does not change the code when another was held too).
int16_t waitmouse(void);
