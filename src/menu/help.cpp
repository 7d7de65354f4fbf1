#include "menu/help.h"

#include "menu/datfile.h"
#include "menu/launch.h"
#include "menu/redraw.h"
#include "menu/shared.h"

void showhelp(void) {
    // Every column comes back at the rows it stands at now, a pushed-up one
    // with its marker beside its parent entry.
    recoveranchors();
    int16_t e = ebene;
    markrow(-1, 0);
    ebene = 0;
    cursorform(0);
    dos::clrscr();
    setpath(heimverz);
    dos::system("type menu.hlp |more");
    psyx(dos::usertext("\n\rIch warte nur auf einen (Maus-)Tastendruck, dann bin ich wieder voll da."));
    getinput();
    cursorform(-1);
    dos::rewind(menudat);
    dos::clrscr();
    ebene = e;
    redrawpath();
}
