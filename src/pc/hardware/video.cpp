// The video BIOS of the emulated PC: cursor, character output and teletype.
#include "pc/hardware/video.h"

#include <cstring>

#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "pc/hardware/bios.h"
#include "pc/hardware/mouse_driver.h"

namespace pc {
namespace {

constexpr uint8_t kBlank = ' ';
constexpr uint8_t kNormalAttr = 0x07;

uint8_t* cell(int row, int col) { return active_page() + (row * kCols + col) * 2; }
bool on_page(int row, int col) { return row < kRows && col < kCols; }

// The new bottom row takes the attribute of the cell under the cursor; a
// cursor placed beside the page has no cell, and the row gets the normal one.
void scroll_up() {
    uint8_t* page = active_page();
    const VideoState& v = state().video;
    const int row = v.cursor_row, col = v.cursor_col;  // read once: another program may poke them
    uint8_t fill = on_page(row, col) ? cell(row, col)[1] : kNormalAttr;
    if (has_frontend()) frontend().rows_leaving_top(1, true);
    std::memmove(page, page + kCols * 2, (kRows - 1) * kCols * 2);
    for (int c = 0; c < kCols; ++c) {
        cell(kRows - 1, c)[0] = kBlank;
        cell(kRows - 1, c)[1] = fill;
    }
}

void line_feed() {
    VideoState& v = state().video;
    if (v.cursor_row + 1 >= kRows) scroll_up();
    else ++v.cursor_row;
}

}  // namespace

uint8_t* page_of(uint16_t seg) {
    if (seg == kSegMono) return state().video.mono;
    if (seg == kSegColour) return state().video.colour;
    fault("no text page in segment %04X", seg);
}

uint16_t active_segment() { return mono_adapter() ? kSegMono : kSegColour; }
uint8_t* active_page() { return page_of(active_segment()); }

bool mono_adapter() { return state().video.mode == kModeMono; }
int cursor_row() { return state().video.cursor_row; }
int cursor_col() { return state().video.cursor_col; }
CursorShape cursor_shape() { return {state().video.cursor_start, state().video.cursor_end}; }

void set_cursor_shape(CursorShape shape) {
    state().video.cursor_start = shape.start;
    state().video.cursor_end = shape.end;
}

void set_cursor(int row, int col) {
    state().video.cursor_row = uint8_t(row);
    state().video.cursor_col = uint8_t(col);
}

// Bit 5 of the start line switches the cursor off; the lines are bits 0-4
// (bit 6 is a blink control of old adapters and does not hide it).
bool cursor_visible() {
    const VideoState& v = state().video;
    return !(v.cursor_start & 0x20) && (v.cursor_start & 0x1F) <= (v.cursor_end & 0x1F);
}

void teletype(uint8_t ch) {
    VideoState& v = state().video;
    switch (ch) {
        case 7: return;  // the bell: the emulated PC has no speaker
        case 8:
            if (v.cursor_col > 0) --v.cursor_col;
            return;
        case 10: line_feed(); return;
        case 13: v.cursor_col = 0; return;
        default: break;
    }
    // A cursor placed off the page writes nothing, as the page has no such cell.
    const int row = v.cursor_row, col = v.cursor_col;
    if (on_page(row, col)) cell(row, col)[0] = ch;
    if (++v.cursor_col >= kCols) {
        v.cursor_col = 0;
        line_feed();
    }
}

void clear_screen() {
    if (has_frontend()) frontend().screen_cleared();
    uint8_t* page = active_page();
    for (int i = 0; i < kPageBytes; i += 2) {
        page[i] = kBlank;
        page[i + 1] = kNormalAttr;
    }
    set_cursor(0, 0);
}

uint16_t video_int10(dos::REGS& r) {
    VideoState& v = state().video;
    switch (r.h.ah) {
        case 0x01:  // set cursor shape: CH start line, CL end line
            v.cursor_start = r.h.ch;
            v.cursor_end = r.h.cl;
            break;
        case 0x02:  // set cursor position of page BH
            if (r.h.bh == 0) set_cursor(r.h.dh, r.h.dl);
            break;
        case 0x0A:  // write character CX times at the cursor, attributes kept
            for (int i = 0; i < r.x.cx; ++i) {
                int at = v.cursor_row * kCols + v.cursor_col + i;
                if (r.h.bh != 0 || v.cursor_row >= kRows || at >= kRows * kCols) break;
                active_page()[at * 2] = r.h.al;
            }
            break;
        case 0x0E:  // teletype output
            teletype(r.h.al);
            break;
        default:
            fault("video BIOS function %02Xh is not emulated", r.h.ah);
    }
    return r.x.ax;
}

void compose_screen(uint8_t out[kPageBytes]) {
    std::memcpy(out, active_page(), kPageBytes);
    if (!mouse_pointer_shown()) return;
    int row = mouse_cell_row(), col = mouse_cell_col();
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    uint8_t* c = out + (row * kCols + col) * 2;
    uint16_t word = uint16_t(c[0] | c[1] << 8);
    word = uint16_t((word & mouse_screen_mask()) ^ mouse_cursor_mask());
    c[0] = uint8_t(word);
    c[1] = uint8_t(word >> 8);
}

}  // namespace pc
