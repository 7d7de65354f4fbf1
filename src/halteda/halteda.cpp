// Runs after the commands of a menu entry, before the menu comes back: when
// the commands left text in the upper left corner, it asks the user to read
// it and waits for a key or a click. The screen is left as it is.
#include "h/h.h"
#include "halteda/output_test.h"
#include "halteda/waitmouse.h"
#include "mouse/mousec.h"

namespace {

const char kNoDriver[] = "Kein Maustreiber!";
const char kPause[] =
    "\n\r"
    "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du"
    "\n\r"
    "nur eine (Maus-)Taste zu dr\x81"
    "cken, und Dein Men\x81 ist wieder f\x81r Dich da.";

}  // namespace

int dosmain(int, char**) {
    uint16_t seg = videoseg();
    if (!mouinit(25, 80)) {
        psyx(kNoDriver);
        return 1;
    }
    if (output_test(seg)) {
        psyx(kPause);
        waitmouse();
    }
    return 0;
}
