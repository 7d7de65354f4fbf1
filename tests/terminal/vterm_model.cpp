#include "tests/terminal/vterm_model.h"

#include <vterm.h>

#include "pc/hardware/cp437.h"

namespace terminal_test {
namespace {

int settermprop(VTermProp prop, VTermValue* val, void* user) {
    static_cast<VtermModel*>(user)->set_prop(int(prop), prop == VTERM_PROP_CURSORVISIBLE ? val->boolean : val->number);
    return 1;
}

VTermScreenCallbacks callbacks() {
    VTermScreenCallbacks c{};
    c.settermprop = settermprop;
    return c;
}
const VTermScreenCallbacks kCallbacks = callbacks();

int colour_index(const VTermColor& c, bool fg) {
    if (fg ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
    if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
    return -2;
}

}  // namespace

VtermModel::VtermModel(int rows, int cols) : rows_(rows), cols_(cols) {
    vt_ = vterm_new(rows, cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_set_callbacks(screen_, &kCallbacks, this);
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);
}

VtermModel::~VtermModel() { vterm_free(vt_); }

void VtermModel::write(const std::string& bytes) {
    vterm_input_write(vt_, bytes.data(), bytes.size());
    vterm_screen_flush_damage(screen_);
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
