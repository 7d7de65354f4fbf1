#include "front/terminal_frame.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "front/terminal_style.h"
#include "pc/core/state.h"
#include "pc/hardware/cp437.h"

namespace front {
namespace {

constexpr uint8_t kModeMono = 7, kModeColour = 3;
constexpr int kFirstStyleBlock = 1, kFirstStyleUnderline = 3;  // blinking, as a PC's cursor

// A style as this terminal can show it.
struct Pen {
    int fg = -1, bg = -1;  // -1: the terminal's default after sgr0
    bool bold = false, blink = false, underline = false, reverse = false;
    bool operator==(const Pen&) const = default;
};

Pen pen_for(uint8_t attr, bool mono, const TermCaps& caps) {
    Style s = style_of(attr, mono);
    Pen p;
    p.blink = s.blink && !caps.blink.empty();
    p.underline = s.underline && !caps.underline.empty();
    if (caps.colours >= 16) {
        p.fg = s.fg;
        p.bg = s.bg;
    } else if (caps.colours >= 8) {  // bright foregrounds through bold
        p.fg = s.fg & 7;
        p.bg = s.bg;
        p.bold = s.fg >= 8 && !caps.bold.empty();
    } else {  // no colours: a coloured background as reverse video
        p.bold = s.fg >= 8 && !caps.bold.empty();
        p.reverse = s.bg != 0 && !caps.reverse.empty();
    }
    return p;
}

// Appends what changes the pen from `have` to `want`; true when that began
// with sgr0 (attributes can only be switched off all together).
bool append_pen_change(const TermCaps& caps, Pen have, Pen want, bool unknown, std::string& out) {
    bool reset = unknown || (have.bold && !want.bold) || (have.blink && !want.blink) ||
                 (have.underline && !want.underline) || (have.reverse && !want.reverse);
    if (reset) {
        out += caps.sgr0;
        have = Pen{};
    }
    if (want.bold && !have.bold) out += caps.bold;
    if (want.blink && !have.blink) out += caps.blink;
    if (want.underline && !have.underline) out += caps.underline;
    if (want.reverse && !have.reverse) out += caps.reverse;
    if (want.fg >= 0 && want.fg != have.fg) out += caps.fg(want.fg);
    if (want.bg >= 0 && want.bg != have.bg) out += caps.bg(want.bg);
    return reset;
}

class Writer {
public:
    Writer(const TermCaps& caps, const PcPicture& pc, TermSize size, TerminalState& t, std::string& out)
        : caps_(caps), pc_(pc), size_(size), t_(t), out_(out) {
        if (t.valid) {
            pen_attr_ = t.pen_valid ? t.pen : -1;
            if (t.cursor_row != kCursorUnknown) {
                row_ = t.cursor_row;
                col_ = t.cursor_col;
            }
        }
    }

    bool changed(int row, int col) const {
        int i = (row * pc::kCols + col) * 2;
        return !t_.valid || std::memcmp(t_.shown + i, pc_.cells + i, 2) != 0;
    }

    void put(int row, int col) {
        // A terminal that wraps at once would scroll on its last cell.
        if (!caps_.eat_newline && size_.cols == pc::kCols && size_.rows == pc::kRows && row == pc::kRows - 1 &&
            col == pc::kCols - 1)
            return;
        move_to(row, col);
        write_cell(row, col);
    }

    void clear_beyond_screen() {
        if (size_.cols > pc::kCols) {
            for (int r = 0; r < pc::kRows; ++r) {
                move_to(r, pc::kCols);
                reset_pen();
                out_ += caps_.clear_eol;
            }
        }
        if (size_.rows > pc::kRows) {
            move_to(pc::kRows, 0);
            reset_pen();
            out_ += caps_.clear_eos;
        }
    }

    void place_cursor() {
        bool on_page = pc_.cursor_row < pc::kRows && pc_.cursor_col < pc::kCols;
        bool want = pc_.cursor_visible && on_page;
        if (want) {
            move_to(pc_.cursor_row, pc_.cursor_col);
            bool shown = t_.valid && t_.cursor_visible;
            if (!shown) out_ += caps_.cursor_show;
            // Showing the cursor may reset its shape, so the shape follows.
            if (!caps_.cursor_style_format.empty() &&
                (!shown || !t_.shape_set || bool(t_.cursor_underline) != pc_.cursor_underline)) {
                out_ += caps_.cursor_style(pc_.cursor_underline ? kFirstStyleUnderline : kFirstStyleBlock);
                t_.shape_set = 1;
            }
            t_.cursor_underline = pc_.cursor_underline;
        } else if (!t_.valid || t_.cursor_visible) {
            out_ += caps_.cursor_hide;
        }
        t_.cursor_visible = want;
    }

    void finish() {
        line_drawing(false);
        t_.valid = 1;
        t_.shown_mode = pc_.mono ? kModeMono : kModeColour;
        t_.pen_valid = pen_attr_ >= 0;
        t_.pen = uint8_t(pen_attr_ < 0 ? 0 : pen_attr_);
        t_.cursor_row = row_ < 0 ? kCursorUnknown : uint8_t(row_);
        t_.cursor_col = row_ < 0 ? kCursorUnknown : uint8_t(col_);
    }

private:
    uint8_t attr_at(int row, int col) const { return pc_.cells[(row * pc::kCols + col) * 2 + 1]; }

    void write_cell(int row, int col) {
        int i = (row * pc::kCols + col) * 2;
        set_pen(attr_at(row, col));
        const Glyph& g = caps_.charset.of(pc_.cells[i]);
        line_drawing(g.line_drawing);
        out_.append(g.bytes, g.size);
        t_.shown[i] = pc_.cells[i];
        t_.shown[i + 1] = pc_.cells[i + 1];
        ++col_;
        if (col_ >= size_.cols) row_ = -1;  // at the right margin the position is the terminal's guess
    }

    // Moves the cursor; on the same row a few unchanged cells in the current
    // pen are sent again when that is shorter than a cursor address.
    void move_to(int row, int col) {
        if (row == row_ && col == col_) return;
        std::string jump = caps_.cup(row, col);
        if (row == row_ && col > col_ && col <= pc::kCols && t_.valid) {
            size_t bytes = 0;
            bool cheap = true;
            for (int c = col_; c < col && cheap; ++c) {
                const Glyph& g = caps_.charset.of(pc_.cells[(row * pc::kCols + c) * 2]);
                cheap = !changed(row, c) && pen_attr_ >= 0 && g.line_drawing == line_drawing_ &&
                        pen_for(attr_at(row, c), pc_.mono, caps_) == pen_for(uint8_t(pen_attr_), pc_.mono, caps_);
                bytes += g.size;
                cheap = cheap && bytes <= jump.size();
            }
            if (cheap) {
                for (int c = col_; c < col; ++c) write_cell(row, c);
                return;
            }
        }
        out_ += jump;
        row_ = row;
        col_ = col;
    }

    void set_pen(uint8_t attr) {
        if (pen_attr_ == attr) return;
        bool known = pen_attr_ >= 0;
        Pen want = pen_for(attr, pc_.mono, caps_);
        Pen have = known ? pen_for(uint8_t(pen_attr_), pc_.mono, caps_) : Pen{};
        pen_attr_ = attr;
        if (known && want == have) return;
        if (append_pen_change(caps_, have, want, !known, out_)) after_sgr0();
    }

    void reset_pen() {
        out_ += caps_.sgr0;
        pen_attr_ = -1;
        after_sgr0();
    }

    // Line drawing is switched on for the cells that need it and off after them.
    void line_drawing(bool on) {
        if (on == line_drawing_) return;
        out_ += on ? caps_.charset.enter_line_drawing : caps_.charset.leave_line_drawing;
        line_drawing_ = on;
    }

    // Some terminals' sgr0 also leaves the line-drawing set.
    void after_sgr0() {
        if (caps_.sgr0_leaves_line_drawing) line_drawing_ = false;
    }

    const TermCaps& caps_;
    const PcPicture& pc_;
    TermSize size_;
    TerminalState& t_;
    std::string& out_;
    int row_ = -1, col_ = -1;  // the terminal's cursor; row -1 when unknown
    int pen_attr_ = -1;        // the attribute the pen was set for; -1 unknown
    bool line_drawing_ = false;
};

// Takes the next row of a text off its front: broken at the last blank that
// lets the row fit, or cut when a word is longer than the row.
std::string_view next_row(std::string_view& rest, size_t width) {
    if (rest.size() <= width) return std::exchange(rest, std::string_view{});
    size_t blank = rest.rfind(' ', width);
    size_t take = blank == std::string_view::npos || blank == 0 ? width : blank;
    std::string_view row = rest.substr(0, take);
    rest.remove_prefix(take < rest.size() && rest[take] == ' ' ? take + 1 : take);
    return row;
}

}  // namespace

void render_frame(const TermCaps& caps, const PcPicture& pc, TermSize size, TerminalState& t,
                  std::string& out) {
    bool full = !t.valid;
    Writer w(caps, pc, size, t, out);
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c)
            if (w.changed(r, c)) w.put(r, c);
    if (full) w.clear_beyond_screen();
    w.place_cursor();
    w.finish();
}

void render_notice(const TermCaps& caps, TermSize size, TerminalState& t, std::string& out) {
    out += caps.sgr0;
    out += caps.cup(0, 0);
    out += caps.clear_eos;
    char text[160];
    std::snprintf(text, sizeof text,
                  "The PC screen needs 80 x 25 cells; this terminal has %d x %d. Please make it larger.",
                  size.cols, size.rows);
    int width = size.cols > 0 ? size.cols : 1;
    std::string_view rest(text);
    for (int row = 0; !rest.empty() && row < size.rows; ++row) {
        out += caps.cup(row, 0);
        out += next_row(rest, size_t(width));
    }
    out += caps.cursor_hide;
    t.valid = 0;
    t.pen_valid = 0;
    t.cursor_visible = 0;
}

std::string pen_from_defaults(const TermCaps& caps, uint8_t attr, bool mono) {
    std::string out;
    append_pen_change(caps, Pen{}, pen_for(attr, mono, caps), true, out);
    return out;
}

std::string reset_strings(const TermCaps& caps, const TerminalState& t) {
    std::string s = caps.charset.leave_line_drawing + caps.sgr0;
    if (t.shape_set) s += caps.cursor_style_reset;
    s += caps.cursor_show;
    return s;
}

}  // namespace front
