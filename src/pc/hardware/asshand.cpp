// The mouse library's event entry routine (module MOUSECA) on the emulated
// PC, the twin of the DOS build's src/dos/asshand.S. The driver's register
// block comes from the machine instead of the CPU's registers.
#include "mouse/mouseca.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/mouse_pixels.h"

extern "C" {
volatile BYTE asshand_busy = 0;
}

extern "C" void AssHand(void) {
    if (asshand_busy) return;
    asshand_busy = 1;
    const dos::REGS& r = pc::mouse_event_regs();
    MouEventHandler(int16_t(r.x.ax), int16_t(r.x.bx), int16_t(r.x.cx / pc::kPixelsPerCell),
                    int16_t(r.x.dx / pc::kPixelsPerCell));
    asshand_busy = 0;
}
