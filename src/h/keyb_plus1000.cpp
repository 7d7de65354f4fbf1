// The companion programs' key codes: an extended key is 1000 plus its scan code.
#include "h/h.h"

int16_t keyb(void) {
    int k = dos::getch();
    if (k != 0) return int16_t(k);
    return int16_t(1000 + dos::getch());
}
