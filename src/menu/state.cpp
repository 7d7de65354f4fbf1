/*
 * Defines the shared state and gives it its first values; setupstate fills in what depends on the
 * machine or the column geometry.
 */
#include "menu/state.h"

const char kRootName[] = "hauptmenu";
const char kBackEntry[] = "<<<<<<<<";
const char kColumnBlanks[] = "                    ";
static_assert(sizeof kColumnBlanks == kColumnWidth + 1);

// The menu program's standard pointer before startup replaces it.
PTRVIEW stdptr = 0x300000FFul;

int16_t ebene = 0;
char pfad[kMaxLevels][kNameSize];
BEREICH menuber[kColumns + 1];
int16_t startzeile[kHiddenRows];
char heimverz[kHomeSize];
dos::FILE* menudat = nullptr;
int32_t datlaenge = 0;
uint16_t bildseg = 0;
int16_t markzeile = -1;
int16_t markspalte = 0;
uint8_t bildlassen = 0;

void setupstate(void) {
    stdptr = kMenuPointer;
    bildseg = videoseg();
    dos::strcpy(pfad[0], kRootName);
    // With a column width of 20, column 1 spans 20 to 39; the extra last element of menuber gets
    // its masks only.
    for (int16_t i = 0; i <= kColumns; ++i) {
        if (i < kColumns) {
            menuber[i].x1 = BYTE(kColumnWidth * i);
            menuber[i].x2 = BYTE(menuber[i].x1 + kColumnWidth - 1);
        }
        menuber[i].ptr_mask = stdptr;
    }
}
