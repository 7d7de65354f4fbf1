/*
 * Runs the startup steps in order, registering menuend before mouinit can end the program.
 */
#include "menu/startup.h"

#include "menu/datfile.h"
#include "menu/shared.h"

void startmenu(void) {
    setupstate();
    getpath(heimverz);
    dos::clrscr();
    opendat();
    dos::atexit(menuend);
    if (!mouinit(kScreenRows, kScreenCols)) nomouseend();
    cursorform(-1);
}
