#include "vt/pc_terminal.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/video.h"
#include "vt/bios_keys.h"
#include "vt/cp437_glyph.h"

namespace vt {
namespace {

constexpr uint8_t kCursorHidden = 0x20;  // bit 5 of the start line
// The longest start of a sequence held back for the rest of it; a longer one
// goes to libvterm as it is.
constexpr size_t kMostHeld = 256;

// First and last scan line: the full height of a 14-line monochrome cell or an 8-line colour one.
pc::CursorShape block_cursor(bool mono) { return mono ? pc::CursorShape{0, 13} : pc::CursorShape{0, 7}; }

PcTerminal& of(void* self) { return *static_cast<PcTerminal*>(self); }

// libvterm draws the line-drawing set's "less or equal" and "greater or equal"
// with their slanted forms; a VT100 shows the plain ones, which code page 437 has.
char32_t as_vt100_shows(char32_t c) {
    if (c == 0x2A7D) return 0x2264;
    if (c == 0x2A7E) return 0x2265;
    return c;
}

// The look of a cell of video memory as a host cell: for a screen reversed
// as a whole, which reverses what DOS programs left on it too.
front::HostCell host_cell_of(const uint8_t* dos) {
    front::HostCell h{};
    h.ch = dos[0] == 0 ? U' ' : pc::cp437_to_unicode(dos[0]);
    h.dos_char = dos[0];
    h.dos_attr = dos[1];
    h.nearest = dos[0];
    h.colours = uint8_t((dos[1] & 0x0F) | (dos[1] & 0x70));
    h.rendition = dos[1] & 0x80 ? front::kHostBlink : 0;
    return h;
}

}  // namespace

const VTermStateCallbacks PcTerminal::kCallbacks = {
    .putglyph = on_putglyph,
    .movecursor = on_movecursor,
    .scrollrect = nullptr,  // libvterm scrolls through moverect and erase
    .moverect = on_moverect,
    .erase = on_erase,
    .initpen = on_initpen,
    .setpenattr = on_setpenattr,
    .settermprop = on_settermprop,
    .bell = on_bell,
    .resize = nullptr,
    .setlineinfo = nullptr,
};

PcTerminal::PcTerminal() : page_(pc::active_page()), host_(&front::host_screen()), mono_(pc::mono_adapter()) {
    vt_ = vterm_new(pc::kRows, pc::kCols);
    vterm_set_utf8(vt_, 1);
    vterm_output_set_callback(vt_, on_output, this);
    state_ = vterm_obtain_state(vt_);
    // A hard reset erases the terminal's screen: done before the callbacks are
    // set, it leaves the PC screen as it is.
    vterm_state_reset(state_, 1);
    vterm_state_set_callbacks(state_, &kCallbacks, this);
    pen_ = default_pen();
    pen_changed();

    int row = std::min(pc::cursor_row(), pc::kRows - 1), col = std::min(pc::cursor_col(), pc::kCols - 1);
    char at[32];
    int n = std::snprintf(at, sizeof at, "\033[%d;%dH%s", row + 1, col + 1, pc::cursor_visible() ? "" : "\033[?25l");
    // The terminal learns where the cursor stands and whether it is shown; the
    // BIOS bytes stay as they are.
    starting_ = true;
    feed(at, size_t(n));
    starting_ = false;
}

PcTerminal::~PcTerminal() {
    pc::set_host_mouse_reports(false);
    if (alternate_) switch_screen(false);
    vterm_free(vt_);
}

// A sequence whose effect libvterm does not carry out splits the output: the
// terminal acts on it as soon as libvterm has read it, before what follows.
// A sequence not meant for libvterm is left out; so that it can be, the
// start of one cut off at the end of the output waits for the rest.
void PcTerminal::feed(const char* bytes, size_t n) {
    std::string joined;
    const char* data = bytes;
    size_t size = n, start = 0, sequence = 0;
    if (!held_.empty()) {
        joined.swap(held_);
        start = joined.size();
        joined.append(bytes, n);
        data = joined.data();
        size = joined.size();
    }
    size_t from = 0;
    for (size_t i = start; i < size; ++i) {
        bool was_in_sequence = watch_.in_sequence();
        unsigned actions = watch_.step(uint8_t(data[i]));
        if (!was_in_sequence && watch_.in_sequence()) {
            // What came before goes to libvterm first: the sequence may change
            // what its callbacks are to see.
            vterm_input_write(vt_, data + from, i - from);
            from = sequence = i;
        }
        if (actions == ControlWatch::kNothing) continue;
        if (actions & ControlWatch::kDrop) {
            from = i + 1;
            continue;
        }
        vterm_input_write(vt_, data + from, i + 1 - from);
        from = i + 1;
        after_sequence(actions);
    }
    size_t end = size;
    if (watch_.in_sequence() && sequence >= from && size - sequence <= kMostHeld) {
        held_.assign(data + sequence, size - sequence);
        end = sequence;
    }
    if (from < end) vterm_input_write(vt_, data + from, end - from);
}

void PcTerminal::after_sequence(unsigned actions) {
    if (actions & ControlWatch::kConcealChanged) {
        pen_.conceal = watch_.concealed();
        pen_changed();
    }
    if (actions & ControlWatch::kCharsetsRestored) {
        std::string sets = watch_.charset_sequence();
        vterm_input_write(vt_, sets.data(), sets.size());
    }
    if (actions & ControlWatch::kProtectChanged) pen_changed();
    if (actions & (ControlWatch::kScrollLeft | ControlWatch::kScrollRight))
        shift_columns(watch_.count(), actions & ControlWatch::kScrollLeft);
    if (actions & ControlWatch::kColumnMode) {
        // As a VT100 does: the margins reset, the screen cleared, the cursor
        // home. The screen stays 80 columns wide.
        static constexpr char kClear[] = "\033[r\033[H\033[2J";
        vterm_input_write(vt_, kClear, sizeof kClear - 1);
    }
}

void PcTerminal::key(pc::KeyCode k) { send_bios_key(vt_, k, to_command_); }

void PcTerminal::mouse(int row, int col, uint8_t buttons) {
    if (!wants_mouse()) {
        // Buttons are followed even when unreported, so one already held when the command turns
        // the mouse on does not count as a new press.
        mouse_buttons_ = buttons;
        return;
    }
    // The move goes first because libvterm reports a button at the last position it was given.
    if (row != mouse_row_ || col != mouse_col_) vterm_mouse_move(vt_, row, col, VTERM_MOD_NONE);
    mouse_row_ = row;
    mouse_col_ = col;
    // Driver bit 0 left, 1 right, 2 middle; terminal buttons 1 left, 2 middle, 3 right.
    constexpr int kTerminalButton[3] = {1, 3, 2};
    // Only changed bits are sent: going from 1 to 3 leaves the left button alone and presses
    // terminal button 3.
    for (int b = 0; b < 3; ++b) {
        bool now = buttons & (1u << b), before = mouse_buttons_ & (1u << b);
        if (now != before) vterm_mouse_button(vt_, kTerminalButton[b], now, VTERM_MOD_NONE);
    }
    mouse_buttons_ = buttons;
}

void PcTerminal::wheel(bool up) {
    // Terminal buttons 4 and 5 are the wheel turned up and down.
    if (wants_mouse()) vterm_mouse_button(vt_, up ? 4 : 5, true, VTERM_MOD_NONE);
}

std::string PcTerminal::take_input() {
    std::string out;
    // The swap empties the buffer, so each byte is handed over once.
    out.swap(to_command_);
    return out;
}

void PcTerminal::on_output(const char* s, size_t len, void* self) { of(self).to_command_.append(s, len); }

int PcTerminal::on_putglyph(VTermGlyphInfo* info, VTermPos pos, void* self) {
    PcTerminal& t = of(self);
    size_t count = 0;
    while (count < VTERM_MAX_CHARS_PER_CELL && info->chars[count]) ++count;
    char32_t base = count ? info->chars[0] : U' ';
    char32_t ch = composed_glyph(info->chars, count);
    char32_t mark = count > 1 && ch == base ? info->chars[1] : 0;
    ch = as_vt100_shows(ch);
    // A wide character covers two cells: FEh and a blank in the DOS view.
    if (info->width == 2) {
        t.put(pos.row, pos.col, ch, mark, kLacking, front::kHostWide);
        if (pos.col + 1 < pc::kCols) t.put(pos.row, pos.col + 1, U' ', 0, ' ', front::kHostWideRight);
        return 1;
    }
    t.put(pos.row, pos.col, ch, mark, cp437_view(ch), 0);
    return 1;
}

void PcTerminal::put(int row, int col, char32_t ch, char32_t mark, uint8_t dos, uint16_t wide) {
    uint8_t* c = cell(row, col);
    c[0] = dos;
    c[1] = attr_;
    front::HostCell& h = host(row, col);
    h.ch = ch;
    h.mark = mark;
    h.rendition = uint16_t(rendition_ | wide | (screen_reversed_ ? front::kHostScreenReverse : 0));
    h.dos_char = dos;
    h.dos_attr = attr_;
    h.nearest = wide == front::kHostWideRight ? ' ' : cp437_for(ch);
    h.colours = colours_;
}

int PcTerminal::on_movecursor(VTermPos pos, VTermPos, int, void*) {
    pc::set_cursor(pos.row, pos.col);
    return 1;
}

int PcTerminal::on_moverect(VTermRect dest, VTermRect src, void* self) {
    PcTerminal& t = of(self);
    t.after_move_ = true;
    // Rows pushed off the top of the main screen, as a terminal puts them
    // into its scrollback: the front-end keeps them.
    bool whole_rows = dest.start_col == 0 && dest.end_col == pc::kCols && src.start_col == 0;
    if (!t.alternate_ && whole_rows && dest.start_row == 0 && src.start_row > 0 && pc::has_frontend())
        pc::frontend().rows_leaving_top(src.start_row, false);
    int rows = dest.end_row - dest.start_row;
    size_t bytes = size_t(dest.end_col - dest.start_col) * 2;
    size_t cells = size_t(dest.end_col - dest.start_col);
    if (whole_rows) std::memmove(t.cell(dest.start_row, 0), t.cell(src.start_row, 0), size_t(rows) * bytes);
    // The whole screen scrolled: the record's ring turns (the rows that come
    // in are erased next).
    int by = src.start_row - dest.start_row;
    if (whole_rows && rows + std::abs(by) == pc::kRows) {
        t.host_->rotate(by);
        return 1;
    }
    // Rows are copied in the order that reads each source row before it is overwritten.
    bool downward = dest.start_row > src.start_row;
    for (int i = 0; i < rows; ++i) {
        int r = downward ? rows - 1 - i : i;
        if (!whole_rows)
            std::memmove(t.cell(dest.start_row + r, dest.start_col), t.cell(src.start_row + r, src.start_col), bytes);
        std::memmove(&t.host(dest.start_row + r, dest.start_col), &t.host(src.start_row + r, src.start_col),
                     cells * sizeof(front::HostCell));
    }
    return 1;
}

// Erasing leaves what a protected area holds (unless ERM says otherwise),
// but not the cells a scroll or a deleted character left behind.
int PcTerminal::on_erase(VTermRect rect, int, void* self) {
    PcTerminal& t = of(self);
    bool keep_protected = !t.after_move_ && !t.watch_.erases_protected();
    t.after_move_ = false;
    for (int r = rect.start_row; r < rect.end_row; ++r) {
        for (int c = rect.start_col; c < rect.end_col; ++c) {
            const front::HostCell& h = t.host(r, c);
            if (keep_protected && (h.rendition & front::kHostProtected) && front::stands_for(h, t.cell(r, c))) continue;
            t.blank(r, c);
        }
    }
    return 1;
}

void PcTerminal::blank(int row, int col) {
    uint8_t* dos = cell(row, col);
    dos[0] = ' ';
    dos[1] = erase_attr_;
    front::HostCell& h = host(row, col);
    h = front::HostCell{};
    h.ch = U' ';
    h.rendition = screen_reversed_ ? front::kHostScreenReverse : 0;
    h.dos_char = ' ';
    h.dos_attr = erase_attr_;
    h.nearest = ' ';
    h.colours = colours_;
}

// SL and SR: the rows of the scrolling region move sideways, blanks come in.
void PcTerminal::shift_columns(int count, bool left) {
    int top = std::min(watch_.region_top(), pc::kRows - 1);
    int end = watch_.region_end() > 0 ? std::min(watch_.region_end(), pc::kRows) : pc::kRows;
    int n = std::min(count, pc::kCols);
    for (int r = top; r < end; ++r) {
        int from = left ? n : 0, to = left ? 0 : n, cells = pc::kCols - n;
        std::memmove(cell(r, to), cell(r, from), size_t(cells) * 2);
        std::memmove(&host(r, to), &host(r, from), size_t(cells) * sizeof(front::HostCell));
        for (int c = 0; c < n; ++c) blank(r, left ? pc::kCols - 1 - c : c);
    }
}

int PcTerminal::on_initpen(void* self) {
    PcTerminal& t = of(self);
    t.pen_ = default_pen();
    t.pen_changed();
    return 1;
}

int PcTerminal::on_setpenattr(VTermAttr attr, VTermValue* val, void* self) {
    PcTerminal& t = of(self);
    switch (attr) {
        case VTERM_ATTR_BOLD: t.pen_.bold = val->boolean; break;
        // The value is a style number; single, double and curly all become the one underline.
        case VTERM_ATTR_UNDERLINE: t.pen_.underline = val->number != 0; break;
        case VTERM_ATTR_BLINK: t.pen_.blink = val->boolean; break;
        case VTERM_ATTR_REVERSE: t.pen_.reverse = val->boolean; break;
        // Kept as libvterm's colour and not reduced here, because the final byte also depends on
        // bold and reverse, which may change later.
        case VTERM_ATTR_FOREGROUND: t.pen_.fg = val->color; break;
        case VTERM_ATTR_BACKGROUND: t.pen_.bg = val->color; break;
        default: return 1;  // italic, strike-through, fonts: the PC screen has none
    }
    t.pen_changed();
    return 1;
}

int PcTerminal::on_settermprop(VTermProp prop, VTermValue* val, void* self) {
    PcTerminal& t = of(self);
    switch (prop) {
        case VTERM_PROP_CURSORVISIBLE:
            if (!t.starting_) t.show_cursor(val->boolean);
            break;
        case VTERM_PROP_CURSORSHAPE: t.shape_cursor(val->number); break;
        case VTERM_PROP_ALTSCREEN: t.switch_screen(val->boolean); break;
        case VTERM_PROP_REVERSE: t.reverse_screen(val->boolean); break;
        case VTERM_PROP_MOUSE:
            t.mouse_mode_ = val->number;
            // The command takes the mouse over, as a program resetting the driver would.
            if (t.wants_mouse()) pc::mouse_taken_by_child();
            pc::set_host_mouse_reports(t.wants_mouse());
            break;
        default: break;  // titles, blinking cursor
    }
    return 1;
}

void PcTerminal::pen_changed() {
    attr_ = attribute_for(pen_, state_, mono_);
    erase_attr_ = erase_attribute_for(pen_, state_, mono_);
    colours_ = colour_pair(pen_, state_);
    rendition_ = uint16_t((pen_.bold ? front::kHostBold : 0) | (pen_.underline ? front::kHostUnderline : 0) |
                          (pen_.blink ? front::kHostBlink : 0) | (pen_.reverse ? front::kHostReverse : 0) |
                          (pen_.conceal ? front::kHostConceal : 0) | (watch_.protecting() ? front::kHostProtected : 0));
}

// The reverse screen (DECSCNM) turns every cell round, what DOS programs
// left on it too; the attribute bytes stay as they are.
void PcTerminal::reverse_screen(bool on) {
    if (on == screen_reversed_) return;
    screen_reversed_ = on;
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kCols; ++c) {
            front::HostCell& h = host(r, c);
            if (!front::stands_for(h, cell(r, c))) h = host_cell_of(cell(r, c));
            h.rendition = uint16_t(on ? h.rendition | front::kHostScreenReverse : h.rendition & ~front::kHostScreenReverse);
        }
    }
}

void PcTerminal::switch_screen(bool alternate) {
    if (alternate == alternate_) return;
    alternate_ = alternate;
    if (alternate) {
        std::memcpy(saved_page_, page_, pc::kPageBytes);
        saved_host_ = *host_;
        for (int i = 0; i < pc::kPageBytes; i += 2) {
            page_[i] = ' ';
            page_[i + 1] = 0x07;
        }
        *host_ = front::HostScreen{};
    } else {
        std::memcpy(page_, saved_page_, pc::kPageBytes);
        *host_ = saved_host_;
    }
}

void PcTerminal::show_cursor(bool visible) {
    pc::CursorShape shape = pc::cursor_shape();
    if (!visible) {
        // The scan lines survive hiding: a start of 06h becomes 26h, and showing clears the bit to
        // give 06h again.
        pc::set_cursor_shape({uint8_t(shape.start | kCursorHidden), shape.end});
        return;
    }
    pc::set_cursor_shape({uint8_t(shape.start & ~kCursorHidden), shape.end});
    // Lines that make no cursor get the normal ones.
    if (!pc::cursor_visible()) pc::set_cursor_shape(pc::normal_cursor_shape(mono_));
}

void PcTerminal::shape_cursor(int shape) {
    pc::CursorShape lines =
        shape == VTERM_PROP_CURSORSHAPE_BLOCK ? block_cursor(mono_) : pc::normal_cursor_shape(mono_);
    // A new shape must not reveal a hidden cursor, so the hidden bit is carried over: a hidden
    // colour block starts at 20h and ends at 7.
    uint8_t hidden = pc::cursor_shape().start & kCursorHidden;
    pc::set_cursor_shape({uint8_t(lines.start | hidden), lines.end});
}

}  // namespace vt
