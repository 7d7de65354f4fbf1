#include "halteda/waitmouse.h"

#include "h/h.h"
#include "mouse/mousec.h"

int16_t waitmouse(void) {
    // A click counts only when a button is seen held at one poll and released
    // at a later one; the first poll has nothing before it, so a click that
    // ended before the wait began does not end it.
    int16_t old_ev = 0;
    int16_t event = mouevent;
    for (;;) {
        if (!(event & kMouHeld) && (old_ev & kMouHeld)) return clickcode(old_ev);
        if (dos::kbhit()) {
            int16_t k = keyb();
            if (k >= 0) return k;
        }
        old_ev = event;
        event = mouevent;
    }
}
