// PC screens for the frame writer's tests and the frame benchmark: a page
// of cells and what host programs printed over it, and a table of screens
// the programs show, with blanks an erase may give and blanks it may not.
#pragma once
#include <cstdint>
#include <random>

#include "front/host_text.h"
#include "front/terminal_frame.h"
#include "pc/core/state.h"

namespace terminal_test {

// A page of blanks in the PC's plain text (07h), as a frame's picture.
struct Pc {
    uint8_t cells[pc::kPageBytes];
    front::PcPicture picture;
    Pc() {
        for (int i = 0; i < pc::kPageBytes; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = 0x07;
        }
        picture.cells = cells;
    }
    void put(int row, int col, uint8_t ch, uint8_t attr) {
        cells[(row * pc::kCols + col) * 2] = ch;
        cells[(row * pc::kCols + col) * 2 + 1] = attr;
    }
    uint8_t ch(int row, int col) const { return cells[(row * pc::kCols + col) * 2]; }
    uint8_t attr(int row, int col) const { return cells[(row * pc::kCols + col) * 2 + 1]; }
};

// A host program's character over the DOS view `dos` at the cell's attribute.
front::HostCell host_cell(char32_t ch, uint8_t dos, uint8_t attr, uint16_t rendition = 0, uint8_t nearest = '?');

// The same with host cells: `print` puts what a host program printed.
struct HostPc : Pc {
    front::HostCell host[front::kCells] = {};
    HostPc() { picture.host = host; }
    void print(int row, int col, char32_t ch, uint8_t dos, uint16_t rendition = 0, uint8_t nearest = '?') {
        put(row, col, dos, 0x07);
        host[row * pc::kCols + col] = host_cell(ch, dos, 0x07, rendition, nearest);
    }
};

void fill_random(Pc& p, std::mt19937& rng);

// The screens: a blank one, the menu, coloured runs of blanks (at a row's
// end, in the middle, long and short, the whole screen; blinking,
// underlined on the monochrome adapter, NUL and the no-break space), host
// text (with blanks a command printed in colours and in renditions), the
// view back with its line, text everywhere, random cells.
void blank_screen(HostPc& p);
void menu_screen(HostPc& p);
void coloured_runs(HostPc& p);
void host_screen(HostPc& p);
void view_screen(HostPc& p);
void text_screen(HostPc& p);
void random_screen(HostPc& p);

struct Screen {
    const char* name;
    void (*draw)(HostPc&);
};
extern const Screen kScreens[7];

HostPc screen_of(const Screen& s, bool mono);

}  // namespace terminal_test
