// The emulated memory: the BIOS data area bytes the programs use and page 0 of
// both text segments. Anything else is a programming error.
#include "pc/seam.h"

#include <cstring>

#include "pc/core/fault.h"
#include "pc/core/state.h"
#include "pc/hardware/bios.h"

namespace pc {
namespace {

constexpr uint32_t linear(uint16_t seg, uint16_t off) { return uint32_t(seg) * 16 + off; }

// The byte behind a linear address, or null outside the emulated memory.
uint8_t* locate(uint32_t addr) {
    VideoState& v = state().video;
    constexpr uint32_t mono = uint32_t(kSegMono) * 16, colour = uint32_t(kSegColour) * 16;
    if (addr >= mono && addr < mono + kPageBytes) return v.mono + (addr - mono);
    if (addr >= colour && addr < colour + kPageBytes) return v.colour + (addr - colour);
    switch (addr) {
        case linear(kSegBios, kBiosVideoMode): return &v.mode;
        case linear(kSegBios, kBiosCursorPos): return &v.cursor_col;
        case linear(kSegBios, kBiosCursorPos + 1): return &v.cursor_row;
        case linear(kSegBios, kBiosCursorShape): return &v.cursor_end;
        case linear(kSegBios, kBiosCursorShape + 1): return &v.cursor_start;
        default: return nullptr;
    }
}

uint8_t* checked(uint16_t seg, uint16_t off, int size, const char* what) {
    uint32_t addr = linear(seg, off);
    uint8_t* first = locate(addr);
    uint8_t* last = size > 1 ? locate(addr + 1) : first;
    if (!first || !last || (size > 1 && last != first + 1))
        fault("%s at %04X:%04X, outside the emulated memory", what, seg, off);
    return first;
}

}  // namespace
}  // namespace pc

namespace dos {

uint8_t peekb(uint16_t seg, uint16_t off) { return *pc::checked(seg, off, 1, "byte read"); }

uint16_t peek(uint16_t seg, uint16_t off) {
    const uint8_t* p = pc::checked(seg, off, 2, "word read");
    return uint16_t(p[0] | p[1] << 8);
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    *pc::checked(seg, off, 1, "byte write") = value;
}

void poke(uint16_t seg, uint16_t off, uint16_t value) {
    uint8_t* p = pc::checked(seg, off, 2, "word write");
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

}  // namespace dos
