// Terminal colours and renditions as the attribute byte of a PC text cell.
#pragma once
#include <vterm.h>

#include <cstdint>

namespace vt {

// The rendition a terminal emulation draws with.
struct Pen {
    VTermColor fg, bg;  // default colours carry libvterm's default flags
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;
    bool conceal = false;  // SGR 8: the attribute byte knows nothing of it
};

Pen default_pen();

// The nearest of the 16 CGA colours (0 black .. 15 white, in CGA order), or -1
// for the terminal's default colour. `state` turns palette colours above 15
// into RGB.
int cga_colour(const VTermColor& c, const VTermState* state);

// The attribute of a character drawn with `pen`. Default colours give 07h,
// bold brightens the foreground, reverse swaps the two. Blink sets bit 7, so
// a bright background shows as the dark one. On a monochrome adapter the attribute is one of the adapter's own:
// 07h normal, 70h reverse, 01h underline, 00h invisible, bit 3 bright, bit 7
// blinking.
uint8_t attribute_for(const Pen& pen, const VTermState* state, bool mono);
// The attribute of erased cells: the pen's colours without its renditions.
uint8_t erase_attribute_for(const Pen& pen, const VTermState* state, bool mono);
// The pen's two CGA colours as they are, before bold and reverse: foreground
// | background << 4, both 0-15 (default colours 7 and 0).
uint8_t colour_pair(const Pen& pen, const VTermState* state);

}  // namespace vt
