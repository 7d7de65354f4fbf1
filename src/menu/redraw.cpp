/*
 * Sets ebene to 0 and replays the visible levels left to right, then restores the real depth.
 */
#include "menu/redraw.h"

#include "menu/columns.h"
#include "menu/levels.h"
#include "menu/shared.h"

void redrawpath(void) {
    int16_t e = ebene;
    int16_t h = hiddenlevels();
    ebene = 0;
    showsection(menuber[0].y1, pfad[h]);
    int16_t last = deepestcolumnof(e);
    for (int16_t i = 1; i <= last; ++i) openlevel(menuber[i].y1, pfad[h + i], h);
    ebene = e;
}
