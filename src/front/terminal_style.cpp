#include "front/terminal_style.h"

namespace front {

uint8_t terminal_colour(uint8_t cga) {
    // CGA has blue in bit 0 and red in bit 2; terminals the other way round.
    return uint8_t((cga & 0x0A) | (cga & 1) << 2 | (cga & 4) >> 2);
}

Style style_of(uint8_t attr, bool mono) {
    Style s;
    s.blink = attr & 0x80;
    if (!mono) {
        s.fg = terminal_colour(attr & 0x0F);
        s.bg = terminal_colour((attr >> 4) & 0x07);
        return s;
    }
    // The monochrome adapter knows only a few looks: invisible, reverse video,
    // underlined and normal, each in normal or high intensity.
    bool intense = attr & 0x08;
    switch (attr & 0x77) {
        case 0x00: s.fg = 0; s.bg = 0; return s;
        case 0x70: s.fg = 0; s.bg = 7; return s;
        default: break;
    }
    s.fg = intense ? 15 : 7;
    s.bg = 0;
    s.underline = (attr & 0x07) == 1;
    return s;
}

}  // namespace front
