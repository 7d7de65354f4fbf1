// The menu's key codes: an extended key is its scan code times 256.
#include "h/h.h"

int16_t keyb(void) {
    int k = dos::getch();
    if (k != 0) return int16_t(k);
    return int16_t(uint16_t(dos::getch() << 8));
}
