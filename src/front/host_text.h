// What a host program printed in each cell of the PC screen beyond what video
// memory holds: its own character and renditions. Video memory keeps the DOS
// view (the code page 437 character, FEh where code page 437 lacks it); the
// terminal front-end shows a cell's host character instead, as long as video
// memory still holds exactly the DOS view it stood for. So a DOS program that
// writes a cell replaces what the host program put there.
#pragma once
#include <cstdint>

#include "pc/core/state.h"

namespace front {

enum HostRendition : uint16_t {
    kHostBold = 1,
    kHostUnderline = 2,
    kHostBlink = 4,
    kHostReverse = 8,
    kHostConceal = 16,
    kHostWide = 32,           // the first half of a wide character, which the terminal draws over two cells
    kHostWideRight = 64,      // its second half: the terminal draws nothing there
    kHostScreenReverse = 128, // the host terminal's reverse screen (DECSCNM) was on
    kHostProtected = 256,     // in a protected area (SPA): erasing leaves it
};

struct HostCell {
    char32_t ch;                 // 0: nothing recorded, the cell shows its DOS view
    uint32_t mark : 21;          // one combining mark on it, 0 none
    uint32_t rendition : 11;     // HostRendition
    uint8_t dos_char, dos_attr;  // the DOS view it stood for
    uint8_t nearest;             // the nearest code page 437 character, for a terminal without UTF-8
    uint8_t colours;             // foreground | background << 4, CGA colours 0-15 before bold and reverse
    bool operator==(const HostCell&) const = default;
};
static_assert(sizeof(HostCell) == 12);

constexpr int kCells = pc::kRows * pc::kCols;

// The rows are a ring: scrolling the whole screen moves `top` instead of the
// cells (a host command scrolls for every line it prints at the bottom).
struct HostScreen {
    uint8_t top;  // the ring's row that is the screen's row 0
    HostCell rows[pc::kRows][pc::kCols];

    HostCell& at(int row, int col) { return rows[(top + row) % pc::kRows][col]; }
    const HostCell& at(int row, int col) const { return rows[(top + row) % pc::kRows][col]; }
    // The whole screen moves up by `n` rows (down for a negative n); the rows
    // that come in hold what left at the other edge, for the caller to erase.
    void rotate(int n) { top = uint8_t(((top + n) % pc::kRows + pc::kRows) % pc::kRows); }
    // The cells in the screen's order, row by row.
    void copy_to(HostCell (&out)[kCells]) const;
};

// The cells of the PC screen as host programs left them, in the front-ends'
// block of the shared state: every program of the PC sees the same.
HostScreen& host_screen();

// Forgets the host cells whose cell of `page` (video memory) no longer holds
// the DOS view they stood for, and the halves of a wide character whose other
// half is gone: what a DOS program wrote replaced them.
void drop_replaced(HostScreen& host, const uint8_t* page);

// True while video memory's cell `dos` (character, attribute) still holds the
// DOS view `c` stood for.
inline bool stands_for(const HostCell& c, const uint8_t* dos) {
    return c.ch != 0 && c.dos_char == dos[0] && c.dos_attr == dos[1];
}

}  // namespace front
