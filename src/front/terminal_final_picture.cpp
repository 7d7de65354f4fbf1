/*
 * Turns a page of character and attribute pairs into one run of bytes that prints it as ordinary
 * lines, leaving out trailing blanks and blank bottom rows. prepare must come first: it builds a
 * pen for each attribute and reserves a buffer for the worst case, which render then fills through
 * put. The returned view points into that buffer, so the next render or prepare overwrites it.
 */
#include "front/terminal_final_picture.h"

#include <cstring>

#include "front/terminal_frame.h"
#include "front/terminal_style.h"
#include "pc/core/state.h"

namespace front {
namespace {

constexpr uint8_t kPlain = 0x07;

bool blank_char(uint8_t ch) { return ch == ' ' || ch == 0x00 || ch == 0xFF; }

// A cell that shows nothing: a blank with no background and no underline.
bool blank_cell(const uint8_t* cell, bool mono) {
    Style s = style_of(cell[1], mono);
    return blank_char(cell[0]) && s.bg == 0 && !s.underline;
}

// The columns of `row` up to its last cell that is not blank.
int used_width(const uint8_t* page, int row, bool mono) {
    for (int c = pc::kCols; c > 0; --c)
        if (!blank_cell(page + (row * pc::kCols + c - 1) * 2, mono)) return c;
    return 0;
}

}  // namespace

void FinalPicture::prepare(const TermCaps& caps, bool mono) {
    charset_ = caps.charset;
    sgr0_ = caps.sgr0;
    sgr0_leaves_line_drawing_ = caps.sgr0_leaves_line_drawing;
    wraps_at_once_ = !caps.eat_newline;
    mono_ = mono;
    size_t widest_pen = 0;
    for (int attr = 0; attr < 256; ++attr) {
        std::string& pen = pens_[attr];
        pen = attr == kPlain ? caps.sgr0 : pen_from_defaults(caps, uint8_t(attr), mono);
        if (pen.size() > widest_pen) widest_pen = pen.size();
    }
    // The worst case for a cell is a new pen, a switch of character set and a full glyph. With a
    // 20-byte pen and 3-byte switches that is 20 + 8 + 3 + 3 = 34.
    size_t per_cell = widest_pen + sizeof(Glyph::bytes) + charset_.enter_line_drawing.size() +
                      charset_.leave_line_drawing.size();
    size_t per_row = pc::kCols * per_cell + charset_.leave_line_drawing.size() + sgr0_.size() + 4;
    buffer_.assign(pc::kRows * per_row + 1, 0);
}

void FinalPicture::put(const char* s, size_t n) {
    if (n > buffer_.size() - used_) n = buffer_.size() - used_;
    std::memcpy(buffer_.data() + used_, s, n);
    used_ += n;
}

std::string_view FinalPicture::render(const uint8_t* page, int cursor_row, int cursor_col, int terminal_cols) {
    used_ = 0;
    const bool mono = mono_;
    int widths[pc::kRows];
    int last_row = -1;
    for (int r = 0; r < pc::kRows; ++r) {
        widths[r] = used_width(page, r, mono);
        if (widths[r] > 0) last_row = r;
    }
    if (last_row < 0) return {};
    const std::string* pens = pens_;
    put("\r", 1);
    for (int r = 0; r <= last_row; ++r) {
        const int width = widths[r];
        const std::string* pen = &pens[kPlain];
        bool line_drawing = false;
        for (int c = 0; c < width; ++c) {
            const uint8_t* cell = page + (r * pc::kCols + c) * 2;
            const std::string& want = pens[cell[1]];
            // Pens are compared by their text, so neighbouring attributes with equal strings cause
            // no output.
            if (want != *pen) {
                put(want);  // every pen starts with sgr0
                pen = &want;
                // The pen's sgr0 has already ended line drawing; without this the next frame glyph
                // would go out without its switch and show as a plain character.
                if (sgr0_leaves_line_drawing_) line_drawing = false;
            }
            const Glyph& g = charset_.of(cell[0]);
            if (g.line_drawing != line_drawing) {
                put(g.line_drawing ? charset_.enter_line_drawing : charset_.leave_line_drawing);
                line_drawing = g.line_drawing;
            }
            put(g.bytes, g.size);
        }
        if (line_drawing) put(charset_.leave_line_drawing);
        if (*pen != pens[kPlain]) put(sgr0_);
        // A terminal that wraps at once has already gone to the next line.
        if (!(wraps_at_once_ && width == terminal_cols)) put("\r\n", 2);
    }
    // Output now stands at the start of row last_row + 1. With last_row 4 and the cursor at row 6,
    // column 3, prompt_row is 7 and two line feeds follow; a cursor further up adds none.
    int prompt_row = cursor_row + (cursor_col > 0 ? 1 : 0);
    for (int r = last_row + 1; r < prompt_row && r < pc::kRows; ++r) put("\r\n", 2);
    return {buffer_.data(), used_};
}

}  // namespace front
