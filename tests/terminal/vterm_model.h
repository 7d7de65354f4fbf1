// A terminal in the test process (libvterm): frames are written into it and
// its cells, colours and cursor are read back.
#pragma once
#include <string>

struct VTerm;
struct VTermScreen;

namespace terminal_test {

struct CellLook {
    int fg = -1, bg = -1;  // palette index; -1 the terminal's default colour
    bool bold = false, blink = false, underline = false, reverse = false;
};

class VtermModel {
public:
    VtermModel(int rows, int cols);
    ~VtermModel();
    VtermModel(const VtermModel&) = delete;
    VtermModel& operator=(const VtermModel&) = delete;

    void write(const std::string& bytes);
    void resize(int rows, int cols);
    std::string cell_text(int row, int col) const;  // UTF-8; " " for an empty cell
    std::string row_text(int row) const;
    CellLook look(int row, int col) const;
    int cursor_row() const;
    int cursor_col() const;
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_shape() const { return cursor_shape_; }  // 1 block, 2 underline, 3 bar
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    // Called by libvterm.
    void set_prop(int prop, int value);

private:
    int rows_, cols_;
    VTerm* vt_;
    VTermScreen* screen_;
    bool cursor_visible_ = true;
    int cursor_shape_ = 1;
};

}  // namespace terminal_test
