// The text screen: the page of the adapter's mode, the BIOS cursor and its
// shape, teletype output, and the video BIOS (INT 10h).
#pragma once
#include <cstdint>

#include "pc/core/state.h"
#include "pc/seam.h"

namespace pc {

uint16_t active_segment();
uint8_t* active_page();
// Page 0 of text segment `seg` (B000h or B800h).
uint8_t* page_of(uint16_t seg);
bool mono_adapter();  // video mode 7, the B000h page

void teletype(uint8_t ch);
void set_cursor(int row, int col);
int cursor_row();
int cursor_col();
// The BIOS cursor shape: its start and end scan lines as INT 10h 01h sets them.
struct CursorShape {
    uint8_t start, end;
};
CursorShape cursor_shape();
// The adapter's underline cursor, as the BIOS sets it at power-on.
constexpr CursorShape normal_cursor_shape(bool mono) { return mono ? CursorShape{11, 12} : CursorShape{6, 7}; }
void set_cursor_shape(CursorShape shape);
bool cursor_visible();
void clear_screen();

// The shown screen: the active page with the mouse pointer's masks applied.
void compose_screen(uint8_t out[kPageBytes]);

uint16_t video_int10(dos::REGS& r);

}  // namespace pc
