#include "h/pause.h"

#include "h/h.h"
#include "h/screen.h"

namespace {

constexpr int16_t kTestedRows = 4, kGroupCells = 5;

}  // namespace

const char kPauseText[] =
    "\n\r"
    "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"
    "\n\r"
    "nur eine (Maus-)Taste zu dr\x81"
    "cken, und Dein Men\x81 ist wieder f\x81r Dich da.";

bool outputtest(uint16_t seg) {
    // The groups run on from where the one above ended, never back to the
    // start of a row: row r is tested from column 5 x r.
    for (int16_t row = 0; row < kTestedRows; ++row)
        for (int16_t j = 0; j < kGroupCells; ++j)
            if (dos::peekb(seg, celloffset(row, int16_t(row * kGroupCells + j))) != ' ') return true;
    return false;
}

void nomousedriver(void) {
    psyx(dos::usertext("Kein Maustreiber!"));
    dos::exit(1);
}
