#include "menu/startup.h"

#include "menu/datfile.h"
#include "menu/shared.h"

void startmenu(void) {
    setupstate();
    getpath(heimverz);
    dos::clrscr();
    opendat();
    dos::atexit(menuend);
    if (!mouinit(25, 80)) {
        psyx("Kein Maustreiber!");
        bildlassen = 1;  // the message stays readable after the end
        dos::exit(1);
    }
    cursorform(-1);
}
