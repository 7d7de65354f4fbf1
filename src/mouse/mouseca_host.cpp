// The event entry routine on the emulated PC: the driver's register block comes
// from the machine instead of the CPU's registers.
#include "mouse/mouseca.h"
#include "pc/machine.h"

extern "C" {
volatile BYTE asshand_busy = 0;
}

extern "C" void AssHand(void) {
    if (asshand_busy) return;
    asshand_busy = 1;
    const dos::REGS& r = pc::mouse_event_regs();
    MouEventHandler(int16_t(r.x.ax), int16_t(r.x.bx), int16_t(r.x.cx >> 3), int16_t(r.x.dx >> 3));
    asshand_busy = 0;
}
