// Runs after the commands of a menu entry, before the menu comes back: when
// the commands left text in the upper left corner, it asks the user to read
// it and waits for a key or a click. The screen is left as it is.
#include "h/h.h"
#include "h/pause.h"
#include "h/screen.h"
#include "halteda/waitmouse.h"
#include "mouse/mousec.h"

int dosmain(int, char**) {
    uint16_t seg = videoseg();
    if (!mouinit(kScreenRows, kScreenCols)) nomousedriver();
    if (outputtest(seg)) {
        psyx(dos::usertext(kPauseText));
        waitmouse();
    }
    return 0;
}
