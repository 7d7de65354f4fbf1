// A tiny program for the replay front-end's end-to-end test: it writes through
// the BIOS and into video memory, echoes key codes, and ends on Esc.
#include "h/h.h"

int dosmain(int, char**) {
    ps(0, 0, "Hallo, PC!");
    cps(1, 2, "direkt", 0x1E);
    cup(3, 0);
    for (;;) {
        int16_t k = keyb();
        if (k == 27) return 3;
        put_intf(k, 6);
    }
}
