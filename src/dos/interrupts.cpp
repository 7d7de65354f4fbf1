// Software interrupts and far memory. An interrupt is issued as INT does it:
// the flags pushed, interrupts off, a far call through the vector table, so
// one piece of code serves every interrupt number.
#include "dos/runtime.h"

namespace {

// Registers as the call loads and stores them; the offsets are used below.
struct CallFrame {
    uint32_t eax, ebx, ecx, edx, esi, edi;  // 0, 4, 8, 12, 16, 20
    uint16_t es;                              // 24
    uint16_t flags;                           // 26
    uint16_t vector_off, vector_seg;          // 28, 30
};

void call_through_vector(CallFrame* f) {
    asm volatile(
        "pushl  %%ebp\n\t"
        "pushw  %%ds\n\t"
        "pushw  %%es\n\t"
        "pushl  %%edi\n\t"
        "pushl  28(%%edi)\n\t"
        "movw   24(%%edi), %%es\n\t"
        "movl   0(%%edi), %%eax\n\t"
        "movl   4(%%edi), %%ebx\n\t"
        "movl   8(%%edi), %%ecx\n\t"
        "movl   12(%%edi), %%edx\n\t"
        "movl   16(%%edi), %%esi\n\t"
        "movl   20(%%edi), %%edi\n\t"
        "pushfw\n\t"
        "cli\n\t"
        "lcallw *2(%%esp)\n\t"
        "pushfw\n\t"
        "pushl  %%edi\n\t"
        // The handler may have left another DS; SS is the program's segment.
        "movw   %%ss, %%di\n\t"
        "movw   %%di, %%ds\n\t"
        "movl   10(%%esp), %%edi\n\t"
        "movl   %%eax, 0(%%edi)\n\t"
        "movl   %%ebx, 4(%%edi)\n\t"
        "movl   %%ecx, 8(%%edi)\n\t"
        "movl   %%edx, 12(%%edi)\n\t"
        "movl   %%esi, 16(%%edi)\n\t"
        "popl   20(%%edi)\n\t"
        "popw   26(%%edi)\n\t"
        "addl   $8, %%esp\n\t"
        "popw   %%es\n\t"
        "popw   %%ds\n\t"
        "popl   %%ebp"
        : "+D"(f)
        :
        : "eax", "ebx", "ecx", "edx", "esi", "memory", "cc");
}

// DOS takes the buffer in DS:DX, except for the current directory (47h),
// where DS:SI is the buffer and DL the drive: DX must then stay as given.
bool buffer_in_si_only(int intno, const dos::REGS* in) { return intno == dos::rt::kDosInt && in->h.ah == 0x47; }

uint16_t issue(int intno, const dos::REGS* in, dos::REGS* out, uint16_t es, uint32_t buffer,
               bool with_buffer) {
    CallFrame f;
    f.eax = in->x.ax;
    f.ebx = in->x.bx;
    f.ecx = in->x.cx;
    f.edx = in->x.dx;
    f.esi = in->x.si;
    f.edi = in->x.di;
    if (with_buffer) {
        f.esi = buffer;
        if (!buffer_in_si_only(intno, in)) f.edx = buffer;
    }
    f.es = es;
    f.flags = 0;
    uint16_t slot = uint16_t((intno & 0xFF) * 4);
    f.vector_off = dos::peek(0, slot);
    f.vector_seg = dos::peek(0, uint16_t(slot + 2));
    call_through_vector(&f);
    out->x.ax = uint16_t(f.eax);
    out->x.bx = uint16_t(f.ebx);
    out->x.cx = uint16_t(f.ecx);
    out->x.dx = uint16_t(f.edx);
    out->x.si = uint16_t(f.esi);
    out->x.di = uint16_t(f.edi);
    out->x.flags = f.flags;
    out->x.cflag = f.flags & dos::rt::kCarry;
    return out->x.ax;
}

uint32_t near_offset(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)) & 0xFFFF; }


}  // namespace

namespace dos {

uint16_t int86(int intno, const REGS* in, REGS* out) {
    return issue(intno, in, out, rt::own_segment(), 0, false);
}

uint16_t int86buf(int intno, const REGS* in, REGS* out, void* buffer) {
    return issue(intno, in, out, rt::own_segment(), near_offset(buffer), true);
}

uint16_t int86routine(int intno, const REGS* in, REGS* out, MOUHAPTR routine) {
    REGS r = *in;
    r.x.dx = uint16_t(near_offset(reinterpret_cast<const void*>(routine)));
    return issue(intno, &r, out, rt::own_segment(), 0, false);
}

uint8_t peekb(uint16_t seg, uint16_t off) {
    uint8_t v;
    asm volatile("movw %w1, %%fs\n\tmovb %%fs:(%2), %0" : "=q"(v) : "r"(seg), "r"(uint32_t(off)));
    return v;
}

uint16_t peek(uint16_t seg, uint16_t off) {
    uint16_t v;
    asm volatile("movw %w1, %%fs\n\tmovw %%fs:(%2), %0" : "=r"(v) : "r"(seg), "r"(uint32_t(off)));
    return v;
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    asm volatile("movw %w0, %%fs\n\tmovb %2, %%fs:(%1)"
                 :
                 : "r"(seg), "r"(uint32_t(off)), "q"(value)
                 : "memory");
}

void poke(uint16_t seg, uint16_t off, uint16_t value) {
    asm volatile("movw %w0, %%fs\n\tmovw %2, %%fs:(%1)"
                 :
                 : "r"(seg), "r"(uint32_t(off)), "r"(value)
                 : "memory");
}

}  // namespace dos

namespace dos::rt {

uint16_t own_segment(void) {
    uint16_t s;
    asm("movw %%cs, %0" : "=r"(s));
    return s;
}

bool dos_call(REGS& r) {
    int86(kDosInt, &r, &r);
    return !r.x.cflag;
}

bool dos_call_buf(REGS& r, void* buffer) {
    int86buf(kDosInt, &r, &r, buffer);
    return !r.x.cflag;
}

}  // namespace dos::rt
