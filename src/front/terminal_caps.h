// The control strings of the terminal at hand, from its terminfo entry. Only
// this layer knows terminfo; the rest of the front-end asks it for strings.
#pragma once
#include <string>
#include <vector>

#include "front/terminal_charset.h"

namespace front {

// A capability with one number, expanded once for the numbers frames use
// (0 to `count` - 1) and on demand beyond; empty when the terminal lacks it.
class NumberedCap {
public:
    void load(const std::string& format, int count);
    bool empty() const { return format_.empty(); }
    std::string operator()(int n) const;

private:
    std::string format_;
    std::vector<std::string> expanded_;
};

struct TermCaps {
    int colours = 0;            // colours the terminal has: 0, 8, 16 or more
    bool eat_newline = true;    // writing the last column does not wrap at once
    std::string sgr0, bold, blink, underline, reverse;
    std::string clear_eol, clear_eos;  // el, ed
    std::string clear_all;         // clear: everything, the cursor home
    NumberedCap erase_cells;          // ech: that many cells from the cursor on, which stays
    // bce: an erase fills cells with the pen's background colour; without
    // it, with the terminal's default colours.
    bool back_colour_erase = false;
    // Cursor moves relative to where it stands or along one axis: cr, cud1,
    // cub1, cuf1; cuf, cub, cud, cuu by a number of cells, hpa to a column,
    // vpa to a row.
    std::string line_start, down_one, left_one, right_one;
    NumberedCap right, left, down, up, to_column, to_row;
    // Not terminfo's: the terminal device turns a line feed into CR LF, so
    // a cud1 that is a line feed also lands in column 0 (set by whoever
    // knows the device).
    bool line_feed_returns = false;
    std::string cursor_hide, cursor_show, cursor_style_reset;
    std::string cup_format, fg_format, bg_format, cursor_style_format;
    std::string enter_alternate_screen, leave_alternate_screen;  // smcup, rmcup; empty when it has none
    Charset charset;
    bool sgr0_leaves_line_drawing = false;  // sgr0 holds the charset's leave_line_drawing (screen's ends in SI)

    std::string cup(int row, int col) const;
    const std::string& fg(int colour) const;
    const std::string& bg(int colour) const;
    // DECSCUSR style (1 blinking block, 3 blinking underline); empty when the
    // terminal cannot change its cursor's shape.
    std::string cursor_style(int style) const;

    // A colour's string is made once, when it is first asked for: every pen
    // change asks for one, and terminfo's parameter expansion is slow.
    struct ColourStrings {
        std::string text[256];
        bool made[256] = {};
    };
    mutable ColourStrings fg_made, bg_made;
};

// Reads the entry of $TERM, with the characters of the locale's character
// set; false with `error` set when there is none or it cannot place the cursor.
bool load_caps(TermCaps& caps, std::string& error);
// Reads a named entry for a terminal of the character set `codeset`, for tests.
bool load_caps_for(const char* term, TermCaps& caps, std::string& error, const std::string& codeset = "UTF-8");

}  // namespace front
