// The event entry routine on the emulated PC: the driver's register block comes
// from the machine instead of the CPU's registers.
#include "h/screen.h"
#include "mouse/mouseca.h"
#include "pc/machine.h"

extern "C" {
volatile BYTE asshand_busy = 0;
}

extern "C" void AssHand(void) {
    if (asshand_busy) return;
    asshand_busy = 1;
    const dos::REGS& r = pc::mouse_event_regs();
    MouEventHandler(int16_t(r.x.ax), int16_t(r.x.bx), int16_t(r.x.cx / kPixelsPerCell),
                    int16_t(r.x.dx / kPixelsPerCell));
    asshand_busy = 0;
}
