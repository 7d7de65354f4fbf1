#include "front/terminal_frame.h"

#include <cstdio>
#include <algorithm>
#include <cstdint>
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
    // sgr0 drops the colours as well, so `have` is emptied and everything wanted is sent again:
    // going from bold red to plain red sends sgr0 and then the red.
    if (reset) {
        out += caps.sgr0;
        have = Pen{};
    }
    if (want.bold && !have.bold) out += caps.bold;
    if (want.blink && !have.blink) out += caps.blink;
    if (want.underline && !have.underline) out += caps.underline;
    if (want.reverse && !have.reverse) out += caps.reverse;
    // With the same caps, pen_for sets both colours or neither, so a known pen never has to go
    // from a colour back to the default.
    if (want.fg >= 0 && want.fg != have.fg) out += caps.fg(want.fg);
    if (want.bg >= 0 && want.bg != have.bg) out += caps.bg(want.bg);
    return reset;
}

// A cell the terminal's own erase can give: a plain blank whose pen has
// colours only (an erased cell is neither bold, blinking, underlined nor
// reversed).
bool erasable(const Look& l) {
    return l.size == 1 && l.bytes[0] == ' ' && !l.line_drawing && l.width == 1 && !l.moves_unsure && !l.pen.bold &&
           !l.pen.blink && !l.pen.underline && !l.pen.reverse;
}

// An erase in this pen fills cells as blanks in it: the terminal erases
// with the pen's background (bce), or the pen is the terminal's default.
bool erases_in(const TermCaps& caps, const Pen& pen) { return caps.back_colour_erase || pen == Pen{}; }

// A way to take the cursor somewhere: bytes, then perhaps the cells from
// `rewrite_from` up to the target sent again.
struct Move {
    std::string bytes;
    int rewrite_from = -1;
    size_t size = 0;
};

class Writer {
public:
    Writer(const TermCaps& caps, const PcPicture& pc, const Look (&looks)[kCells], TermSize size,
           const TerminalState& t, std::string& out)
        : caps_(caps), pc_(pc), looks_(looks), size_(size), t_(t), out_(out), full_(!t.valid) {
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
        for (int i = 0; i < kCells; ++i) {
            dirty_[i] = cell_changed(i);
            done_[i] = false;
        }
        // A wide character is drawn again when either of its halves changed.
        for (int i = 0; i + 1 < kCells; ++i)
            if (looks_[i].width == 2 && dirty_[i + 1]) dirty_[i] = true;
    }

    int dirty_cells() const { return int(std::count(dirty_, dirty_ + kCells, true)); }

    // The terminal cleared with the pen of cell `sample`, a blank: then only
    // the cells that are not blanks in that pen are drawn.
    void clear_first(int sample) {
        set_pen(looks_[sample], attr_at(sample));
        bool whole = !caps_.clear_all.empty() &&
                     (caps_.clear_eos.empty() || caps_.clear_all.size() <= plan(0, 0).size + caps_.clear_eos.size());
        if (whole) {
            out_ += caps_.clear_all;
        } else {
            move_to(0, 0);
            out_ += caps_.clear_eos;
        }
        row_ = col_ = 0;
        cleared_ = true;
        clear_sample_ = sample;
        const Pen& pen = looks_[sample].pen;
        for (int i = 0; i < kCells; ++i) {
            bool blank = erasable(looks_[i]) && looks_[i].pen == pen;
            dirty_[i] = !blank;
            done_[i] = blank;
        }
    }

    void draw() {
        next_dirty_[kCells] = kCells;
        for (int i = kCells - 1; i >= 0; --i) next_dirty_[i] = pending(i) && looks_[i].width != 0 ? i : next_dirty_[i + 1];
        for (int r = 0; r < pc::kRows; ++r) {
            for (int c = 0; c < pc::kCols; ++c) {
                int i = r * pc::kCols + c;
                if (!pending(i) || looks_[i].width == 0) continue;
                int erased_to = erase_from(r, c);
                if (erased_to > c)
                    c = erased_to - 1;
                else
                    put(r, c);
            }
        }
        bool beyond = cleared_ ? !(looks_[clear_sample_].pen == Pen{}) : full_;
        if (beyond) clear_beyond_screen();
        place_cursor();
        line_drawing(false);
    }

    // Records in `t` what the terminal shows after the frame.
    void commit(TerminalState& t) const {
        for (int i = 0; i < kCells; ++i) {
            if (!done_[i]) continue;
            t.shown[i * 2] = pc_.cells[i * 2];
            t.shown[i * 2 + 1] = pc_.cells[i * 2 + 1];
            t.shown_host[i] = looks_[i].host;
        }
        t.valid = 1;
        t.shown_mode = pc_.mono ? kModeMono : kModeColour;
        // The pen is recorded as the attribute it was set for; one a host
        // cell set has no attribute and counts as unknown.
        t.pen_valid = pen_known_ && pen_attr_ >= 0;
        t.pen = uint8_t(pen_attr_ < 0 ? 0 : pen_attr_);
        bool known = row_ >= 0 && col_ >= 0;
        t.cursor_row = known ? uint8_t(row_) : kCursorUnknown;
        t.cursor_col = known ? uint8_t(col_) : kCursorUnknown;
        t.cursor_visible = cursor_visible_;
        t.cursor_underline = cursor_underline_;
        t.shape_set = shape_set_;
    }

private:
    uint8_t attr_at(int i) const { return pc_.cells[i * 2 + 1]; }
    const Look& look(int row, int col) const { return looks_[row * pc::kCols + col]; }
    bool pending(int i) const { return dirty_[i] && !done_[i]; }

    bool cell_changed(int i) const {
        return !t_.valid || std::memcmp(t_.shown + i * 2, pc_.cells + i * 2, 2) != 0 || !(t_.shown_host[i] == looks_[i].host);
    }

    void put(int row, int col) {
        // A terminal that wraps at once would scroll on its last cell.
        if (!caps_.eat_newline && size_.cols == pc::kCols && size_.rows == pc::kRows && row == pc::kRows - 1 &&
            col == pc::kCols - 1)
            return;
        move_to(row, col);
        write_cell(row, col);
    }

    // A run of blanks in one pen from (row, col) is erased where that is
    // shorter than sending them: to the row's end (el), or as many cells
    // (ech, the cursor then moves on). Returns the column after what was
    // erased, or `col` when the blanks are to be sent.
    int erase_from(int row, int col) {
        const Look& first = look(row, col);
        if (!erasable(first) || !erases_in(caps_, first.pen)) return col;
        int end = col, last = col;
        for (; end < pc::kCols && erasable(look(row, end)) && look(row, end).pen == first.pen; ++end)
            if (pending(row * pc::kCols + end)) last = end;
        // Beyond the PC screen the terminal keeps its default colours.
        bool to_end = end == pc::kCols && !caps_.clear_eol.empty() && (size_.cols == pc::kCols || first.pen == Pen{});
        if (!to_end && caps_.erase_cells.empty()) return col;
        move_to(row, col);
        set_pen(first, attr_at(row * pc::kCols + col));
        int count = last - col + 1;
        std::string erase = to_end ? caps_.clear_eol : caps_.erase_cells(count);
        int next = next_dirty_[row * pc::kCols + last + 1];
        size_t by_writing = size_t(count) + onward(row, last + 1, next);
        size_t by_erasing = erase.size() + onward(row, col, next);
        if (by_erasing >= by_writing) return col;
        out_ += erase;
        int erased_to = to_end ? pc::kCols : col + count;
        for (int c = col; c < erased_to; ++c) done_[row * pc::kCols + c] = true;
        return erased_to;
    }

    // What the move from (row, col) to cell `next` costs (to the PC's
    // cursor when no cell is left to draw).
    size_t onward(int row, int col, int next) const {
        int to_row = next / pc::kCols, to_col = next % pc::kCols;
        if (next >= kCells) {
            if (!pc_.cursor_visible || pc_.cursor_row >= pc::kRows || pc_.cursor_col >= pc::kCols) return 0;
            to_row = pc_.cursor_row;
            to_col = pc_.cursor_col;
        }
        return plan_from(row, col, to_row, to_col).size;
    }

    void clear_beyond_screen() {
        bool wider = size_.cols > pc::kCols, taller = size_.rows > pc::kRows;
        if (!wider && !taller) return;
        if (!(pen_known_ && pen_ == Pen{})) reset_pen();
        if (wider) {
            for (int r = 0; r < pc::kRows; ++r) {
                move_to(r, pc::kCols);
                out_ += caps_.clear_eol;
            }
        }
        if (taller) {
            move_to(pc::kRows, 0);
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
                shape_set_ = 1;
            }
            cursor_underline_ = pc_.cursor_underline;
        } else if (!t_.valid || t_.cursor_visible) {
            out_ += caps_.cursor_hide;
        }
        cursor_visible_ = want;
    }

    void write_cell(int row, int col) {
        int i = row * pc::kCols + col;
        const Look& l = looks_[i];
        set_pen(l, attr_at(i));
        line_drawing(l.line_drawing);
        out_.append(l.bytes, l.size);
        done_[i] = true;
        if (l.width == 2) done_[i + 1] = true;
        col_ += l.width;
        // After a character whose width terminals count differently the
        // position is the terminal's guess. At the right margin the row is
        // known where the terminal waits there (xenl) or does not wrap, and
        // a carriage return finds the column again.
        if (l.moves_unsure || (col_ >= size_.cols && !caps_.eat_newline)) row_ = -1;
        else if (col_ >= size_.cols) col_ = -1;
    }

    void move_to(int row, int col) {
        if (row == row_ && col == col_) return;
        Move m = plan(row, col);
        out_ += m.bytes;
        if (m.rewrite_from >= 0) {
            row_ = row;
            col_ = m.rewrite_from;
            for (int c = m.rewrite_from; c < col; ++c) write_cell(row, c);
        }
        row_ = row;
        col_ = col;
    }

    Move plan(int row, int col) const { return plan_from(row_, col_, row, col); }

    // The shortest way from (from_row, from_col) to (row, col): a cursor
    // address; or a move along the column (cud, cuu, vpa; or cr and cud1,
    // which lands in column 0), then along the row (cuf, cub, hpa, cr; or
    // sending again cells the terminal shows already, in the pen it has).
    // A row below 0 is unknown, a column below 0 known only to a cr.
    Move plan_from(int from_row, int from_col, int row, int col) const {
        Move best;
        best.bytes = caps_.cup(row, col);
        best.size = wire_size(best.bytes);
        if (from_row < 0) return best;
        auto vertical = [&](const std::string& bytes, int lands_in) {
            if (wire_size(bytes) < best.size) along_row(bytes, lands_in, row, col, best);
        };
        int down = row - from_row;
        if (down == 0) vertical(std::string(), from_col);
        if (down > 0 && !caps_.down.empty()) vertical(caps_.down(down), from_col);
        if (down < 0 && !caps_.up.empty()) vertical(caps_.up(-down), from_col);
        if (down != 0 && !caps_.to_row.empty()) vertical(caps_.to_row(row), from_col);
        if (down > 0 && down <= 2 && !caps_.down_one.empty()) {
            // A line feed the device sends as CR LF lands in column 0 by itself.
            bool returns = caps_.line_feed_returns && caps_.down_one == "\n";
            std::string bytes = returns ? std::string() : caps_.line_start;
            for (int i = 0; i < down; ++i) bytes += caps_.down_one;
            if (returns || !caps_.line_start.empty()) vertical(bytes, 0);
        }
        return best;
    }

    // Adds the moves along `row` from `from` (below 0: unknown) to `col`
    // after `first`, keeping the shortest in `best`.
    void along_row(const std::string& first, int from, int row, int col, Move& best) const {
        auto consider = [&](const std::string& bytes, int rewrite_from = -1, size_t rewrite = 0) {
            size_t size = wire_size(first) + wire_size(bytes) + rewrite;
            if (size < best.size) best = Move{first + bytes, rewrite_from, size};
        };
        auto from_column = [&](const std::string& before, int at) {
            int n = col - at;
            if (n == 0) consider(before);
            if (n > 0) {
                size_t rewrite = rewrite_cost(row, at, col);
                if (rewrite != SIZE_MAX) consider(before, at, rewrite);
                if (n == 1 && !caps_.right_one.empty()) consider(before + caps_.right_one);
                if (!caps_.right.empty()) consider(before + caps_.right(n));
            }
            if (n < 0) {
                if (-n <= 2 && !caps_.left_one.empty()) {
                    std::string back;
                    for (int i = 0; i < -n; ++i) back += caps_.left_one;
                    consider(before + back);
                }
                if (!caps_.left.empty()) consider(before + caps_.left(-n));
            }
        };
        if (from >= 0) from_column(std::string(), from);
        if (!caps_.line_start.empty() && from != 0) from_column(caps_.line_start, 0);
        if (!caps_.to_column.empty()) consider(caps_.to_column(col));
    }

    // The bytes the terminal gets for `bytes`.
    size_t wire_size(const std::string& bytes) const {
        return bytes.size() + (caps_.line_feed_returns ? size_t(std::count(bytes.begin(), bytes.end(), '\n')) : 0);
    }

    // The bytes of the cells (row, from) up to `to` sent again, or SIZE_MAX
    // when one of them is still to be drawn or needs another pen or set.
    size_t rewrite_cost(int row, int from, int to) const {
        if (!pen_known_ || to > pc::kCols) return SIZE_MAX;
        size_t bytes = 0;
        for (int c = from; c < to; ++c) {
            const Look& l = look(row, c);
            if (pending(row * pc::kCols + c) || l.width != 1 || l.moves_unsure || l.line_drawing != line_drawing_ ||
                !(l.pen == pen_))
                return SIZE_MAX;
            bytes += l.size;
        }
        return bytes;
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
    const Look (&looks_)[kCells];
    TermSize size_;
    const TerminalState& t_;
    std::string& out_;
    bool full_;                // the terminal's cells were unknown
    bool cleared_ = false;     // the frame began with a clear
    int clear_sample_ = -1;    // the cell whose blank the terminal was cleared to
    bool dirty_[kCells];       // differs from what the terminal shows
    bool done_[kCells];        // sent or erased in this frame
    int next_dirty_[kCells + 1];
    int row_ = -1, col_ = -1;  // the terminal's cursor; row -1 when unknown, column -1 known only to a cr
    Pen pen_;                  // the terminal's pen, when pen_known_
    bool pen_known_ = false;
    int pen_attr_ = -1;        // the attribute the pen was set for; -1 none (unknown, or a host cell's)
    bool line_drawing_ = false;
    uint8_t cursor_visible_ = t_.cursor_visible, cursor_underline_ = t_.cursor_underline, shape_set_ = t_.shape_set;
};

// On the alternate screen a frame may begin with a clear to the blank most
// cells are. The cell that blank is taken from, or -1 where a clear cannot
// help: fewer than a row of such blanks, an erase that would not give them,
// or fewer cells to draw than would be after the clear. The normal screen is
// never cleared whole, since some terminals then push it into their
// scrollback.
int clear_sample(const TermCaps& caps, const Look (&looks)[kCells], const TerminalState& t, int dirty) {
    if (!t.alternate || (caps.clear_all.empty() && caps.clear_eos.empty())) return -1;
    struct Kind {
        Pen pen;
        int count, sample;
    };
    Kind kinds[8];
    int n = 0;
    for (int i = 0; i < kCells; ++i) {
        if (!erasable(looks[i]) || !erases_in(caps, looks[i].pen)) continue;
        Kind* k = std::find_if(kinds, kinds + n, [&](const Kind& k) { return k.pen == looks[i].pen; });
        if (k == kinds + n) {
            if (n == 8) continue;
            kinds[n++] = Kind{looks[i].pen, 0, i};
        }
        ++k->count;
    }
    const Kind* most = std::max_element(kinds, kinds + n, [](const Kind& a, const Kind& b) { return a.count < b.count; });
    // A clear pays only for a screen full of such blanks, at least a row of them.
    if (n == 0 || most->count < pc::kCols || dirty <= kCells - most->count) return -1;
    return most->sample;
}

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
    Look looks[kCells];
    looks_of(caps, pc.cells, pc.host, pc.mono, looks);
    // The difference from what the terminal shows, and where much differs a
    // clear and what differs from the cleared screen: the shorter goes out.
    std::string by_difference;
    Writer difference(caps, pc, looks, size, t, by_difference);
    difference.draw();
    int sample = clear_sample(caps, looks, t, difference.dirty_cells());
    if (sample >= 0) {
        std::string by_clearing;
        Writer clearing(caps, pc, looks, size, t, by_clearing);
        clearing.clear_first(sample);
        clearing.draw();
        if (by_clearing.size() < by_difference.size()) {
            clearing.commit(t);
            out += by_clearing;
            return;
        }
    }
    difference.commit(t);
    out += by_difference;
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
    // Passing the pen as unknown makes the string start with sgr0, so it gives the same result
    // whatever pen was set before.
    append_pen_change(caps, Pen{}, pen_for(attr, mono, caps), true, out);
    return out;
}

std::string reset_strings(const TermCaps& caps, bool shape_set) {
    std::string s = caps.charset.leave_line_drawing + caps.sgr0;
    if (shape_set) s += caps.cursor_style_reset;
    s += caps.cursor_show;
    return s;
}

}  // namespace front
