// What a program's final picture leaves on the terminal's normal screen when
// the alternate screen is given up. That is its rows down to the last one
// that is not blank, as plain text. They have colours where the terminal has
// them; attribute 07h, the PC's plain text, takes the terminal's own colours.
// The text starts in column 0 of the row the normal screen's cursor is on,
// with no line break before it and leading blanks kept. So a row lands where
// it stood on an empty screen. The shell's prompt then comes below it, or
// below the PC's cursor.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "front/terminal_caps.h"

namespace front {

class FinalPicture {
public:
    // Everything the text is made of is prepared here, for the attributes of
    // a colour or a monochrome adapter, so that render needs no allocation.
    void prepare(const TermCaps& caps, bool mono);
    // The text for `page` (the PC's kPageBytes, in the adapter's mode that
    // prepare was given), with the PC's cursor at `cursor_row`, `cursor_col`,
    // on a terminal `terminal_cols` wide. It is empty when every row is blank. Safe in a signal handler; the text stays valid
    // until the next call.
    std::string_view render(const uint8_t* page, int cursor_row, int cursor_col, int terminal_cols);

private:
    void put(const char* s, size_t n);
    void put(const std::string& s) { put(s.data(), s.size()); }

    Charset charset_;
    std::string sgr0_;
    bool sgr0_leaves_line_drawing_ = false;
    bool wraps_at_once_ = false;  // the last column moves the cursor on by itself
    bool mono_ = false;
    std::string pens_[256];  // by attribute
    std::vector<char> buffer_;
    size_t used_ = 0;
};

}  // namespace front
