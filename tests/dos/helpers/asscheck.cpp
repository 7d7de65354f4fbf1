// Calls AssHand the way a mouse driver does: a far call with the driver's own
// data segment and a stack in another segment, every register loaded with a
// pattern. Writes to ASSHAND.TXT what came back and what the handler changed.
#include "h/h.h"
#include "mouse/mouseca.h"
#include "mouse/mousec.h"

PTRVIEW stdptr = 0x77FF7700ul;

namespace {

constexpr uint16_t kStackTop = 0x3FC;
constexpr uint8_t kPattern = 0xA5;

BEREICH areas[1] = {{5, 10, 9, 20, 0x0F00FFFFul}};  // columns 5-9, rows 10-20

}  // namespace

// What the far call hands over and gets back; reached through CS while the
// segment registers hold the driver's values.
extern "C" {
struct DriverRegs {
    uint32_t eax, ebx, ecx, edx, esi, edi, ebp, esp;
    uint16_t ds, es, ss;
};
DriverRegs drv_in, drv_out;
uint16_t drv_target[2];
uint16_t keep_ss;
uint32_t keep_esp;
}

namespace {

void call_as_driver() {
    drv_target[0] = uint16_t(reinterpret_cast<uintptr_t>(&AssHand));
    asm volatile("movw %%cs, %0" : "=r"(drv_target[1]));
    asm volatile(
        "pushal\n\t"
        "pushw  %%ds\n\t"
        "pushw  %%es\n\t"
        "movw   %%ss, %%cs:keep_ss\n\t"
        "movl   %%esp, %%cs:keep_esp\n\t"
        "movw   %%cs:drv_in+%c[o_ss], %%ss\n\t"
        "movl   %%cs:drv_in+%c[o_esp], %%esp\n\t"
        "movw   %%cs:drv_in+%c[o_es], %%es\n\t"
        "movl   %%cs:drv_in+%c[o_eax], %%eax\n\t"
        "movl   %%cs:drv_in+%c[o_ebx], %%ebx\n\t"
        "movl   %%cs:drv_in+%c[o_ecx], %%ecx\n\t"
        "movl   %%cs:drv_in+%c[o_edx], %%edx\n\t"
        "movl   %%cs:drv_in+%c[o_esi], %%esi\n\t"
        "movl   %%cs:drv_in+%c[o_edi], %%edi\n\t"
        "movl   %%cs:drv_in+%c[o_ebp], %%ebp\n\t"
        "movw   %%cs:drv_in+%c[o_ds], %%ds\n\t"
        "lcallw *%%cs:drv_target\n\t"
        "movl   %%eax, %%cs:drv_out+%c[o_eax]\n\t"
        "movl   %%ebx, %%cs:drv_out+%c[o_ebx]\n\t"
        "movl   %%ecx, %%cs:drv_out+%c[o_ecx]\n\t"
        "movl   %%edx, %%cs:drv_out+%c[o_edx]\n\t"
        "movl   %%esi, %%cs:drv_out+%c[o_esi]\n\t"
        "movl   %%edi, %%cs:drv_out+%c[o_edi]\n\t"
        "movl   %%ebp, %%cs:drv_out+%c[o_ebp]\n\t"
        "movl   %%esp, %%cs:drv_out+%c[o_esp]\n\t"
        "movw   %%ds, %%cs:drv_out+%c[o_ds]\n\t"
        "movw   %%es, %%cs:drv_out+%c[o_es]\n\t"
        "movw   %%ss, %%cs:drv_out+%c[o_ss]\n\t"
        "movw   %%cs:keep_ss, %%ss\n\t"
        "movl   %%cs:keep_esp, %%esp\n\t"
        "popw   %%es\n\t"
        "popw   %%ds\n\t"
        "popal"
        :
        : [o_eax] "i"(offsetof(DriverRegs, eax)), [o_ebx] "i"(offsetof(DriverRegs, ebx)),
          [o_ecx] "i"(offsetof(DriverRegs, ecx)), [o_edx] "i"(offsetof(DriverRegs, edx)),
          [o_esi] "i"(offsetof(DriverRegs, esi)), [o_edi] "i"(offsetof(DriverRegs, edi)),
          [o_ebp] "i"(offsetof(DriverRegs, ebp)), [o_esp] "i"(offsetof(DriverRegs, esp)),
          [o_ds] "i"(offsetof(DriverRegs, ds)), [o_es] "i"(offsetof(DriverRegs, es)),
          [o_ss] "i"(offsetof(DriverRegs, ss))
        : "memory");
}

dos::FILE* out = nullptr;

void number(const char* label, long value) {
    char buf[16];
    dos::fputs(label, out);
    dos::fputs(": ", out);
    dos::fputs(dos::itoa(int(value), buf, 10), out);
    dos::fputs("\n", out);
}

uint16_t allocate_driver_segment() {
    dos::REGS r{};
    r.h.ah = 0x48;
    r.x.bx = 0x40;  // 1 KB
    dos::int86(0x21, &r, &r);
    return r.x.cflag ? 0 : r.x.ax;
}

// One event as the driver reports it; true when every register came back.
bool event(uint16_t seg, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
    for (uint16_t off = 0; off < 0x400; ++off) dos::pokeb(seg, off, kPattern);
    drv_in = DriverRegs{0xAB000000u | ax, 0xCD000000u | bx, 0x12340000u | cx, 0x56780000u | dx,
                        0x11115151u, 0x22226161u, 0x33337171u, kStackTop, seg, 0x0040, seg};
    call_as_driver();
    bool same = drv_out.eax == drv_in.eax && drv_out.ebx == drv_in.ebx && drv_out.ecx == drv_in.ecx &&
                drv_out.edx == drv_in.edx && drv_out.esi == drv_in.esi && drv_out.edi == drv_in.edi &&
                drv_out.ebp == drv_in.ebp && drv_out.esp == drv_in.esp && drv_out.ds == drv_in.ds &&
                drv_out.es == drv_in.es && drv_out.ss == drv_in.ss;
    // Below the far return address the driver's stack must be untouched.
    bool stack_untouched = true;
    for (uint16_t off = 0; off < kStackTop - 4; ++off)
        if (dos::peekb(seg, off) != kPattern) stack_untouched = false;
    number("registers kept", same);
    number("driver stack untouched", stack_untouched);
    return same;
}

}  // namespace

int dosmain(int, char**) {
    out = dos::fopen("asshand.txt", "w");
    if (!out) return 2;
    uint16_t seg = allocate_driver_segment();
    number("driver segment", seg != 0);
    if (!seg) return 2;
    number("mouinit", mouinit(25, 80));
    defmoubereich(1, areas);
    number("busy before", asshand_busy);
    number("area before", mouber);

    // Left press with movement, the pointer at column 7, row 12 of area 0.
    event(seg, 0x0003, 0x0001, uint16_t(7 * 8 + 3), uint16_t(12 * 8 + 5));
    number("mouevent", mouevent);
    number("moucol", moucol);
    number("mourow", mourow);
    number("area", mouber);
    number("busy after", asshand_busy);

    // While busy, an event is dropped.
    asshand_busy = 1;
    event(seg, 0x0005, 0x0000, 0, 0);
    number("mouevent while busy", mouevent);
    number("moucol while busy", moucol);
    asshand_busy = 0;

    // Left release without movement, outside every area.
    event(seg, 0x0004, 0x0000, uint16_t(70 * 8), uint16_t(2 * 8 + 7));
    number("mouevent released", mouevent);
    number("moucol released", moucol);
    number("mourow released", mourow);
    number("area released", mouber);
    dos::fclose(out);
    return 0;
}
