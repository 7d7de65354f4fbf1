// The console side of the seam (getch, kbhit, clrscr, gotoxy) and the input
// pump behind it.
#include "pc/core/frontend.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/pump.h"
#include "pc/hardware/typed_text.h"
#include "pc/hardware/video.h"
#include "pc/seam.h"

namespace pc {
namespace {

int g_pending_scan = -1;  // second byte of an extended key, for the next getch
bool g_pumping = false;
bool g_quiet = false;  // the last pump brought neither a key nor a mouse event

}  // namespace

void pump(bool may_idle) {
    if (g_pumping) return;  // an event routine that polls does not nest pumps
    // Cleared however the pump ends: a test's front-end throws when its input runs out.
    struct Pumping {
        Pumping() { g_pumping = true; }
        ~Pumping() { g_pumping = false; }
    } pumping;
    // A program is idle once it polls again after a poll that brought nothing.
    // The poll right after input comes in the middle of the pass that acts on
    // it: the menu's loop asks kbhit after it moved the bar. So the front-end
    // may wait there only briefly. Input that came during a wait would land
    // in that pass, against what it read before, as it never does on DOS.
    bool idle = may_idle && g_quiet && !key_waiting();
    if (!mouse_event_pending()) frontend().pump(idle);
    bool delivered = mouse_deliver_one();
    g_quiet = !delivered && !key_waiting();
}

}  // namespace pc

namespace dos {

int kbhit(void) {
    // A key waiting in the buffer does not hold mouse events back: a program
    // may poll without reading keys. Only the second half of an extended key
    // is read before more input comes in.
    if (pc::g_pending_scan < 0) pc::pump(true);
    return pc::key_waiting() || pc::g_pending_scan >= 0;
}

int getch(void) {
    if (pc::g_pending_scan >= 0) {
        int s = pc::g_pending_scan;
        pc::g_pending_scan = -1;
        return s;
    }
    while (!pc::key_waiting()) pc::pump(true);
    pc::KeyCode k = pc::key_pop();
    pc::note_key_read(k);
    // E0h with a scan code is the prefix of a grey key; without one it is the
    // character E0h itself (typed as Alt plus digits).
    if (k.ch == 0 || (k.ch == 0xE0 && k.scan != 0)) {
        pc::g_pending_scan = k.scan;
        return 0;
    }
    return k.ch;
}

void clrscr(void) { pc::clear_screen(); }

void gotoxy(int x, int y) {
    if (x < 1 || x > pc::kCols || y < 1 || y > pc::kRows) return;
    pc::set_cursor(y - 1, x - 1);
}

}  // namespace dos
