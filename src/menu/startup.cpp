#include "menu/startup.h"

#include "h/pause.h"
#include "menu/datfile.h"
#include "menu/shared.h"

void startmenu(void) {
    setupstate();
    getpath(heimverz);
    dos::clrscr();
    opendat();
    dos::atexit(menuend);
    if (!mouinit(kScreenRows, kScreenCols)) {
        bildlassen = 1;  // the message stays readable after the end
        nomousedriver();
    }
    cursorform(-1);
}
