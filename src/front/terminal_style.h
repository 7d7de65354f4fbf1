// How a PC attribute byte looks on a terminal: the 16 CGA colours on a colour
// adapter, the monochrome adapter's meanings in mode 7.
#pragma once
#include <cstdint>

namespace front {

// Colours are numbered as terminals number them (ANSI order: 0 black, 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white; 8-15 the bright ones).
struct Style {
    uint8_t fg = 7, bg = 0;  // bg 0-7: the attribute's bit 7 is blink, not a bright background
    bool blink = false;
    bool underline = false;
    bool operator==(const Style&) const = default;
};

// CGA colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, +8 bright) as a terminal colour number.
uint8_t terminal_colour(uint8_t cga);

Style style_of(uint8_t attr, bool mono);

}  // namespace front
