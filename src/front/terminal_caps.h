// The control strings of the terminal at hand, from its terminfo entry. Only
// this layer knows terminfo; the rest of the front-end asks it for strings.
#pragma once
#include <string>

#include "front/terminal_charset.h"

namespace front {

struct TermCaps {
    int colours = 0;            // colours the terminal has: 0, 8, 16 or more
    bool eat_newline = true;    // writing the last column does not wrap at once
    std::string sgr0, bold, blink, underline, reverse;
    std::string clear_eol, clear_eos;
    std::string cursor_hide, cursor_show, cursor_style_reset;
    std::string cup_format, fg_format, bg_format, cursor_style_format;
    std::string enter_alternate_screen, leave_alternate_screen;  // smcup, rmcup; empty when it has none
    Charset charset;
    bool sgr0_leaves_line_drawing = false;  // sgr0 holds the charset's leave_line_drawing (screen's ends in SI)

    std::string cup(int row, int col) const;
    std::string fg(int colour) const;
    std::string bg(int colour) const;
    // DECSCUSR style (1 blinking block, 3 blinking underline); empty when the
    // terminal cannot change its cursor's shape.
    std::string cursor_style(int style) const;
};

// Reads the entry of $TERM, with the characters of the locale's character
// set; false with `error` set when there is none or it cannot place the cursor.
bool load_caps(TermCaps& caps, std::string& error);
// Reads a named entry for a terminal of the character set `codeset`, for tests.
bool load_caps_for(const char* term, TermCaps& caps, std::string& error, const std::string& codeset = "UTF-8");

}  // namespace front
