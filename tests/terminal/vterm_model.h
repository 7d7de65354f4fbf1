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

// The erases a model terminal has. An erase leaves blanks in the pen's
// colours (bce) and no other rendition, as terminals do (libvterm 0.1 would
// keep the pen's bold, underline, blink and reverse too); a terminal without
// bce erases to its default colours, and one without ech does nothing on it.
struct Erasing {
    bool back_colour = true;
    bool cells = true;
};

class VtermModel {
public:
    // `wraps_at_once`: a terminal without xenl, which goes to the next row's
    // start as soon as its last column is written (libvterm waits there).
    VtermModel(int rows, int cols, Erasing erasing = {}, bool wraps_at_once = false);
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
    // The pen libvterm draws with now, as SGR.
    std::string pen_now() const;
    void feed(const std::string& bytes);

    int rows_, cols_;
    Erasing erasing_;
    bool wraps_at_once_;
    std::string held_;  // the start of a sequence cut off at the end of a write
    VTerm* vt_;
    VTermScreen* screen_;
    bool cursor_visible_ = true;
    int cursor_shape_ = 1;
};

}  // namespace terminal_test
