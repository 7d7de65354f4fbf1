/*
 * Turns a pen's libvterm colours into CGA numbers and packs them with its renditions into one
 * attribute byte. cga_colour() reports a default colour as -1, and colours_of() puts 7 or 0 in its
 * place before anything is packed. The monochrome attribute is derived from the finished colour
 * byte.
 */
#include "vt/cga_attr.h"

namespace vt {
namespace {

struct Rgb {
    int r, g, b;
};

constexpr Rgb kCga[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The terminal's first 16 palette entries (black, red, green, yellow, blue,
// magenta, cyan, white, then the bright ones) in CGA order.
constexpr int kAnsiToCga[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

constexpr int kDefaultFg = 7, kDefaultBg = 0;

int nearest_cga(int r, int g, int b) {
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < 16; ++i) {
        long dr = r - kCga[i].r, dg = g - kCga[i].g, db = b - kCga[i].b;
        long d = dr * dr + dg * dg + db * db;
        // A negative distance means nothing has been measured yet; on a tie the lower colour
        // number stays.
        if (best_distance < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

struct Colours {
    int fg, bg;
};

Colours colours_of(const Pen& pen, const VTermState* state) {
    int fg = cga_colour(pen.fg, state), bg = cga_colour(pen.bg, state);
    return {fg < 0 ? kDefaultFg : fg, bg < 0 ? kDefaultBg : bg};
}

// Bit 7 is blink, as on a PC's screen: a bright background loses its brightness.
uint8_t pack(int fg, int bg, bool blink) { return uint8_t((bg & 7) << 4 | fg | (blink ? 0x80 : 0)); }

// Black on black stays invisible, colours 0 and 8 on a background become reverse, and the rest
// keep only brightness and underline. 1Eh gives 0Fh, or 09h underlined.
uint8_t mono_attribute(uint8_t colour, bool underline) {
    int fg = colour & 0x0F, bg = (colour >> 4) & 0x07;
    uint8_t a;
    if (fg == 0 && bg == 0) a = 0x00;
    else if (bg != 0 && (fg & 7) == 0) a = 0x70;
    else a = uint8_t((underline ? 0x01 : 0x07) | (fg & 0x08));
    return uint8_t(a | (colour & 0x80));
}

}  // namespace

Pen default_pen() {
    Pen p;
    vterm_color_indexed(&p.fg, 7);
    p.fg.type |= VTERM_COLOR_DEFAULT_FG;
    vterm_color_indexed(&p.bg, 0);
    p.bg.type |= VTERM_COLOR_DEFAULT_BG;
    return p;
}

int cga_colour(const VTermColor& c, const VTermState* state) {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return kAnsiToCga[c.indexed.idx];
    VTermColor rgb = c;
    if (VTERM_COLOR_IS_INDEXED(&rgb)) vterm_state_convert_color_to_rgb(state, &rgb);
    return nearest_cga(rgb.rgb.red, rgb.rgb.green, rgb.rgb.blue);
}

uint8_t attribute_for(const Pen& pen, const VTermState* state, bool mono) {
    Colours c = colours_of(pen, state);
    // Bold comes before the swap, so in reverse it brightens the later background, and pack()
    // drops that bit: default colours, bold and reversed, give 70h.
    if (pen.bold && c.fg < 8) c.fg |= 8;
    if (pen.reverse) c = {c.bg, c.fg};
    uint8_t colour = pack(c.fg, c.bg, pen.blink);
    return mono ? mono_attribute(colour, pen.underline) : colour;
}

// Both colours keep all four bits: foreground 7 on background 12 gives C7h, where pack() would
// give 47h.
uint8_t colour_pair(const Pen& pen, const VTermState* state) {
    Colours c = colours_of(pen, state);
    return uint8_t(c.fg | c.bg << 4);
}

uint8_t erase_attribute_for(const Pen& pen, const VTermState* state, bool mono) {
    Colours c = colours_of(pen, state);
    uint8_t colour = pack(c.fg, c.bg, false);
    return mono ? mono_attribute(colour, false) : colour;
}

}  // namespace vt
