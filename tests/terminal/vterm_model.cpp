/*
 * Feeds output bytes to a libvterm terminal and reads its cells, colours and cursor back. write()
 * cuts the stream at plain erase sequences, wraps each in pen changes and sends all of it through
 * feed(), which can also move the cursor on at the last column. A sequence cut off at the end of
 * one write waits in held_ for the next. Cursor visibility and shape arrive by callback in
 * set_prop(), while the other readers ask libvterm at the time of the call.
 */
#include "tests/terminal/vterm_model.h"

#include <vterm.h>

#include <algorithm>
#include <cstdint>

#include "pc/hardware/cp437.h"

namespace terminal_test {
namespace {

// VTermValue is a union, so the member read has to suit the property. Visibility is a boolean and
// the cursor shape a number; set_prop() ignores the other properties, whatever was read for them.
int settermprop(VTermProp prop, VTermValue* val, void* user) {
    static_cast<VtermModel*>(user)->set_prop(int(prop), prop == VTERM_PROP_CURSORVISIBLE ? val->boolean : val->number);
    return 1;
}

VTermScreenCallbacks callbacks() {
    VTermScreenCallbacks c{};
    c.settermprop = settermprop;
    return c;
}
// libvterm keeps the pointer it is given, not a copy, so this table has to outlive the models.
const VTermScreenCallbacks kCallbacks = callbacks();

// Returns the palette index, -1 for the default colour and -2 for a direct RGB colour. The default
// is asked first because it is a flag beside the colour's type: a default colour can also count as
// indexed or RGB.
int colour_index(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;
}

}  // namespace

VtermModel::VtermModel(int rows, int cols, Erasing erasing, bool wraps_at_once)
    : rows_(rows), cols_(cols), erasing_(erasing), wraps_at_once_(wraps_at_once) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    // The callbacks go in before the reset, so properties that the reset sets already reach
    // set_prop().
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermModel::~VtermModel() { vterm_free(vt_); }

namespace {

std::string sgr_colour(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return fg ? "39" : "49";
    if (VTERM_COLOR_IS_INDEXED(&c)) return std::string(fg ? "38;5;" : "48;5;") + std::to_string(c.indexed.idx);
    return std::string(fg ? "38;2;" : "48;2;") + std::to_string(c.rgb.red) + ";" + std::to_string(c.rgb.green) + ";" +
           std::to_string(c.rgb.blue);
}

}  // namespace

// Starts from a full reset and adds what is on, so the result does not depend on the pen in force
// when it is fed back. Bold in palette colour 1 on the default background gives ESC
// [0;1;38;5;1;49m.
std::string VtermModel::pen_now() const {
    VTermState* state = vterm_obtain_state(vt_);
    auto attr = [&](VTermAttr a) {
        VTermValue v{};
        vterm_state_get_penattr(state, a, &v);
        return v;
    };
    std::string sgr = "\x1b[0";
    if (attr(VTERM_ATTR_BOLD).boolean) sgr += ";1";
    if (attr(VTERM_ATTR_UNDERLINE).number) sgr += ";4";
    if (attr(VTERM_ATTR_BLINK).boolean) sgr += ";5";
    if (attr(VTERM_ATTR_REVERSE).boolean) sgr += ";7";
    return sgr + ";" + sgr_colour(attr(VTERM_ATTR_FOREGROUND).color, true) + ";" +
           sgr_colour(attr(VTERM_ATTR_BACKGROUND).color, false) + "m";
}

void VtermModel::write(const std::string& bytes) {
    std::string in = held_ + bytes;
    held_.clear();
    size_t fed = 0;  // what libvterm has of `in`
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\x1b') continue;
        size_t end = i + 2;
        // Only sequences that open with ESC [ matter here. An ESC as the very last byte falls
        // through and is held, since its kind is not known yet.
        if (i + 1 < in.size() && in[i + 1] != '[') continue;
        while (end < in.size() && !(in[end] >= 0x40 && in[end] <= 0x7E)) ++end;
        if (end >= in.size()) {  // cut off: the rest comes with the next write
            held_ = in.substr(i);
            // Cutting the held part off keeps the last feed() from sending it now and the next
            // write from sending it twice.
            in.resize(i);
            break;
        }
        char final = in[end];
        std::string seq = in.substr(i, end + 1 - i);
        if (seq.find_first_of("?>") != std::string::npos || (final != 'K' && final != 'J' && final != 'X')) continue;
        // The text before the erase has to reach libvterm first, because pen_now() reads the pen
        // as it stands at that point.
        feed(in.substr(fed, i - fed));
        fed = end + 1;
        // `fed` is already past the sequence, so skipping the rest drops it from the stream.
        if (final == 'X' && !erasing_.cells) continue;  // no ech: nothing happens
        // Erased in the pen's colours alone, or in the default pen; then the pen as it was.
        std::string pen = pen_now();
        // 22, 24, 25 and 27 switch off bold, underline, blink and reverse and leave the colours
        // alone.
        feed((erasing_.back_colour ? "\x1b[22;24;25;27m" : "\x1b[m") + seq + pen);
    }
    feed(in.substr(fed));
    vterm_screen_flush_damage(screen_);
}

void VtermModel::feed(const std::string& bytes) {
    if (!wraps_at_once_) {
        vterm_input_write(vt_, bytes.data(), bytes.size());
        return;
    }
    // A character written in the last column takes the cursor on to the
    // next row's start at once, as CR LF would (scrolling at the bottom).
    for (size_t i = 0; i < bytes.size();) {
        // The input is cut into single characters and whole control sequences, so the cursor is
        // known just before each character is drawn.
        size_t end = i + 1;
        unsigned char b = uint8_t(bytes[i]);
        bool printable = b >= 0x20 && b != 0x7F;
        if (b == 0x1B) {
            printable = false;
            if (end < bytes.size() && bytes[end] == '[') {
                ++end;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
                ++end;
            } else if (end < bytes.size() && (bytes[end] == '(' || bytes[end] == ')')) {
                end += 2;
            } else {
                ++end;
            }
        } else if (b >= 0xC0) {
            while (end < bytes.size() && (uint8_t(bytes[end]) & 0xC0) == 0x80) ++end;
        }
        // An unfinished sequence or character can push `end` past the data; this limits it to the
        // bytes there are.
        end = std::min(end, bytes.size());
        // Asked before the write: with 80 columns a character drawn at column 79 leaves libvterm's
        // cursor waiting there, and the CR LF then takes it to column 0 of the next row.
        bool last_column = printable && cursor_col() == cols_ - 1;
        vterm_input_write(vt_, bytes.data() + i, end - i);
        if (last_column) vterm_input_write(vt_, "\r\n", 2);
        i = end;
    }
}

void VtermModel::resize(int rows, int cols) {
    rows_ = rows;
    cols_ = cols;
    vterm_set_size(vt_, rows, cols);
}

void VtermModel::set_prop(int prop, int value) {
    if (prop == VTERM_PROP_CURSORVISIBLE) cursor_visible_ = value;
    if (prop == VTERM_PROP_CURSORSHAPE) cursor_shape_ = value;
}

std::string VtermModel::cell_text(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    if (cell.chars[0] == 0) return " ";
    std::string s;
    // Characters after the first are combining marks on the same cell; a zero ends the list unless
    // all places are used.
    for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i) pc::append_utf8(s, cell.chars[i]);
    return s;
}

std::string VtermModel::row_text(int row) const {
    std::string s;
    for (int c = 0; c < cols_; ++c) s += cell_text(row, c);
    return s;
}

CellLook VtermModel::look(int row, int col) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(screen_, VTermPos{row, col}, &cell);
    CellLook l;
    l.fg = colour_index(cell.fg, true);
    l.bg = colour_index(cell.bg, false);
    l.bold = cell.attrs.bold;
    l.blink = cell.attrs.blink;
    l.underline = cell.attrs.underline;
    l.reverse = cell.attrs.reverse;
    return l;
}

int VtermModel::cursor_row() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.row;
}

int VtermModel::cursor_col() const {
    VTermPos p;
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
    return p.col;
}

}  // namespace terminal_test
