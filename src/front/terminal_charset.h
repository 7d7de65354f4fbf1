// How each code page 437 character reaches the terminal: as UTF-8 where the
// locale says the terminal speaks it. Otherwise the frames go through the
// terminal's line-drawing set, and other characters in the locale's
// character set where it has them, else as a close ASCII stand-in. Never raw UTF-8 to a
// terminal that does not speak it.
#pragma once
#include <cstdint>
#include <string>

namespace front {

struct Glyph {
    char bytes[8] = {};
    uint8_t size = 0;
    bool line_drawing = false;  // sent between enter_line_drawing and leave_line_drawing
};

struct Charset {
    Glyph glyphs[256];
    bool utf8 = false;  // the terminal speaks UTF-8: any character can be sent as it is
    // The terminal's alternate character set (terminfo smacs, rmacs, enacs);
    // empty when the frames need none.
    std::string enter_line_drawing, leave_line_drawing, enable_line_drawing;

    const Glyph& of(uint8_t code) const { return glyphs[code]; }
};

// The character set the locale (LC_ALL, LC_CTYPE, LANG) names, as iconv knows
// it; "ANSI_X3.4-1968" (ASCII) when the locale cannot be loaded.
std::string locale_codeset();

// `acsc` is terminfo's pairs of line-drawing letters and what the terminal
// sends for them; `smacs`, `rmacs` and `enacs` its control strings.
Charset make_charset(const std::string& codeset, const std::string& acsc, const std::string& smacs,
                     const std::string& rmacs, const std::string& enacs);

}  // namespace front
