#include "front/terminal_frame.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "front/terminal_look.h"
#include "language/texts.h"
#include "pc/core/state.h"
#include "pc/hardware/cp437.h"

namespace front {
namespace {

constexpr uint8_t kModeMono = 7, kModeColour = 3;
constexpr int kFirstStyleBlock = 1, kFirstStyleUnderline = 3;  // blinking, as a PC's cursor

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
        looks_of(caps, pc.cells, pc.host, pc.mono, looks_);
        if (t.valid) {
            if (t.pen_valid) {
                pen_ = pen_for(t.pen, pc.mono, caps);
                pen_attr_ = t.pen;
            }
            pen_known_ = t.pen_valid;
            if (t.cursor_row != kCursorUnknown) {
                row_ = t.cursor_row;
                col_ = t.cursor_col;
            }
        }
    }

    bool changed(int row, int col) const {
        int i = row * pc::kCols + col;
        // A wide character is drawn again when either of its halves changed.
        if (looks_[i].width == 2 && cell_changed(i + 1)) return true;
        return cell_changed(i);
    }

    void put(int row, int col) {
        if (look(row, col).width == 0) return;  // drawn with the first half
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
        // The pen is recorded as the attribute it was set for; one a host
        // cell set has no attribute and counts as unknown.
        t_.pen_valid = pen_known_ && pen_attr_ >= 0;
        t_.pen = uint8_t(pen_attr_ < 0 ? 0 : pen_attr_);
        t_.cursor_row = row_ < 0 ? kCursorUnknown : uint8_t(row_);
        t_.cursor_col = row_ < 0 ? kCursorUnknown : uint8_t(col_);
    }

private:
    uint8_t attr_at(int row, int col) const { return pc_.cells[(row * pc::kCols + col) * 2 + 1]; }
    const Look& look(int row, int col) const { return looks_[row * pc::kCols + col]; }

    bool cell_changed(int i) const {
        return !t_.valid || std::memcmp(t_.shown + i * 2, pc_.cells + i * 2, 2) != 0 || !(t_.shown_host[i] == looks_[i].host);
    }

    void record(int i) {
        t_.shown[i * 2] = pc_.cells[i * 2];
        t_.shown[i * 2 + 1] = pc_.cells[i * 2 + 1];
        t_.shown_host[i] = looks_[i].host;
    }

    void write_cell(int row, int col) {
        int i = row * pc::kCols + col;
        const Look& l = looks_[i];
        set_pen(l, attr_at(row, col));
        line_drawing(l.line_drawing);
        out_.append(l.bytes, l.size);
        record(i);
        if (l.width == 2) record(i + 1);
        col_ += l.width;
        // At the right margin the position is the terminal's guess; so it is
        // after a character whose width terminals count differently.
        if (col_ >= size_.cols || l.moves_unsure) row_ = -1;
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
                const Look& l = look(row, c);
                cheap = !changed(row, c) && pen_known_ && l.width == 1 && !l.moves_unsure &&
                        l.line_drawing == line_drawing_ && l.pen == pen_;
                bytes += l.size;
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

    // The pen for a cell; `attr` is what the pen is recorded as when the
    // cell shows its DOS view.
    void set_pen(const Look& l, uint8_t attr) {
        pen_attr_ = l.host.ch ? -1 : attr;
        if (pen_known_ && l.pen == pen_) return;
        if (append_pen_change(caps_, pen_, l.pen, !pen_known_, out_)) after_sgr0();
        pen_ = l.pen;
        pen_known_ = true;
    }

    void reset_pen() {
        out_ += caps_.sgr0;
        pen_ = Pen{};
        pen_known_ = true;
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
    Pen pen_;                  // the terminal's pen, when pen_known_
    bool pen_known_ = false;
    int pen_attr_ = -1;        // the attribute the pen was set for; -1 none (unknown, or a host cell's)
    bool line_drawing_ = false;
    Look looks_[kCells];
};

void put_text(const Charset& charset, std::string_view cp437, std::string& out) {
    bool line_drawing = false;
    for (char code : cp437) {
        const Glyph& g = charset.of(uint8_t(code));
        if (g.line_drawing != line_drawing) {
            out += g.line_drawing ? charset.enter_line_drawing : charset.leave_line_drawing;
            line_drawing = g.line_drawing;
        }
        out.append(g.bytes, g.size);
    }
    if (line_drawing) out += charset.leave_line_drawing;
}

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

void render_row(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono, std::string& out) {
    Look looks[pc::kCols];
    looks_of_row(caps, cells, host, mono, looks);
    // A blank shows nothing: a blank character with no background, underline or reverse.
    auto blank = [&](int c) {
        const Look& l = looks[c];
        uint8_t ch = cells[c * 2];
        bool blank_char = l.host.ch ? l.host.ch == U' ' : ch == ' ' || ch == 0x00 || ch == 0xFF;
        return blank_char && l.pen.bg <= 0 && !l.pen.underline && !l.pen.reverse;
    };
    int width = pc::kCols;
    while (width > 0 && blank(width - 1)) --width;
    const Pen plain = pen_for(0x07, mono, caps);
    Pen pen;  // the terminal's default
    bool line_drawing = false;
    for (int c = 0; c < width; ++c) {
        const Look& l = looks[c];
        if (l.width == 0) continue;  // drawn with the first half
        Pen want = l.pen == plain ? Pen{} : l.pen;
        if (!(want == pen)) {
            if (append_pen_change(caps, pen, want, false, out) && caps.sgr0_leaves_line_drawing) line_drawing = false;
            pen = want;
        }
        if (l.line_drawing != line_drawing) {
            out += l.line_drawing ? caps.charset.enter_line_drawing : caps.charset.leave_line_drawing;
            line_drawing = l.line_drawing;
        }
        out.append(l.bytes, l.size);
    }
    if (line_drawing) out += caps.charset.leave_line_drawing;
    if (!(pen == Pen{})) out += caps.sgr0;
}

std::string as_cp437(std::string_view utf8) {
    std::string out, rest(utf8);
    for (size_t at = 0; at < rest.size();) {
        char32_t c = 0;
        size_t n = pc::decode_utf8(rest, at, c);
        if (n == 0) break;
        int code = pc::unicode_to_cp437(c);
        out += code < 0 ? '?' : char(code);
        at += n;
    }
    return out;
}

void render_notice(const TermCaps& caps, TermSize size, TerminalState& t, std::string& out) {
    out += caps.sgr0;
    out += caps.cup(0, 0);
    out += caps.clear_eos;
    std::string text = as_cp437(language::tr(
        "Der PC-Bildschirm braucht 80 x 25 Zellen; dieses Terminal hat {1} x {2}. Bitte mach es größer.",
        {std::to_string(size.cols), std::to_string(size.rows)}));
    int width = size.cols > 0 ? size.cols : 1;
    std::string_view rest(text);
    for (int row = 0; !rest.empty() && row < size.rows; ++row) {
        out += caps.cup(row, 0);
        put_text(caps.charset, next_row(rest, size_t(width)), out);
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
