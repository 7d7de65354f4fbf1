// How each cell of the PC screen looks on the terminal: the bytes of its
// character and the pen it is drawn with. A cell shows its DOS view (its code
// page 437 character through the terminal's character set, its attribute's
// colours) unless a host program's character and renditions stand for it.
#pragma once
#include <cstdint>

#include "front/host_text.h"
#include "front/terminal_caps.h"
#include "pc/core/state.h"

namespace front {

// A style as this terminal can show it.
struct Pen {
    int fg = -1, bg = -1;  // -1: the terminal's default after sgr0
    bool bold = false, blink = false, underline = false, reverse = false;
    bool operator==(const Pen&) const = default;
};

Pen pen_for(uint8_t attr, bool mono, const TermCaps& caps);

struct Look {
    char bytes[8] = {};
    uint8_t size = 0;
    bool line_drawing = false;
    // Terminal cells the character takes: 2 for a wide one, 0 for the second
    // half of one (nothing is sent there).
    uint8_t width = 1;
    // The terminal's cursor may not stand where the width says after it (a
    // terminal may count a wide or combined character differently).
    bool moves_unsure = false;
    Pen pen;
    HostCell host{};  // the host cell shown, all 0 for the DOS view
};

// The looks of all cells: `cells` the composed screen, `host` what host
// programs printed (or null).
void looks_of(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono, Look (&out)[kCells]);
// The same for one row: its kCols cells and their host cells (or null).
void looks_of_row(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono,
                  Look (&out)[pc::kCols]);

}  // namespace front
