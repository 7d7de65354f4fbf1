// The handler's part in C++, called from AssHand on the handler's own stack
// with the program's segment loaded.
#include "mouse/mousec.h"

extern "C" void asshand_dispatch(int16_t ev, int16_t buttons, int16_t col, int16_t row) {
    MouEventHandler(ev, buttons, col, row);
}
