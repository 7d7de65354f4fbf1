#include "menu/columns.h"

#include "menu/boxes.h"
#include "menu/datfile.h"
#include "menu/shared.h"
#include "menu/state.h"

namespace {

// The notice at the bottom right, 15 characters: "F1 öffnet Hilfe".
const char kNotice[] = "F1 \x94" "ffnet Hilfe";
const char kBackRow[] = " <<<<<<<<         ";  // margin and text field
constexpr uint16_t kBlankCell = 0x0720;
constexpr uint16_t kFrameBar = 0x06B3;  // the single vertical line in frame colour

uint16_t cell(int16_t row, int16_t col) { return dos::peek(bildseg, celloffset(row, col)); }
void setcell(int16_t row, int16_t col, uint16_t word) { dos::poke(bildseg, celloffset(row, col), word); }

void copy_cells(int16_t from_row, int16_t from_col, int16_t to_row, int16_t to_col, int16_t count) {
    for (int16_t i = 0; i < count; ++i) setcell(to_row, int16_t(to_col + i), cell(from_row, int16_t(from_col + i)));
}

void open_marker(int16_t row, int16_t col) { cps(row, col, ">", kAttrNormal); }

// The top frame row of a column of n entries hung at `row`; a column that
// would end below row 23 is pushed up until it ends there.
int16_t top_row(int16_t row, int16_t n) {
    int16_t lowest = int16_t(kColumnBottom - 1 - n);
    return row < lowest ? row : lowest;
}

// Entries are shown in the 17-cell text field; longer lines are cut there, and
// entries beyond the 22 a column can hold are read past but not shown.
void show_entries(int16_t y1, int16_t x, int16_t count) {
    char line[kLineSize];
    for (int16_t i = 0; i < count; ++i) {
        readline(line, kLineRead, menudat);
        if (i >= kMaxEntries) continue;
        line[kNameMax] = 0;
        ps(int16_t(y1 + 1 + i), x, line);
    }
}

int16_t shown(int16_t count) { return count > kMaxEntries ? kMaxEntries : count; }

void record_anchor_of_column1(int16_t d) {
    const BEREICH& c1 = menuber[1];
    if (c1.y2 < kColumnBottom) {
        startzeile[d - kColumns] = c1.y1;
        return;
    }
    int16_t r = findmarker(menuber[0].x2, int16_t(c1.y1 + 1), int16_t(c1.y2 - 1));
    if (r < 0) markerfehler();
    else startzeile[d - kColumns] = int16_t(r - 1);
}

bool in_either(int16_t row, int16_t k) {
    const BEREICH& a = menuber[k];
    const BEREICH& b = menuber[k + 1];
    return (row >= a.y1 || row >= b.y1) && (row <= a.y2 || row <= b.y2);
}

void move_picture_left() {
    const BEREICH& last = menuber[kLastColumn];
    for (int16_t row = 0; row <= kColumnBottom; ++row) {
        for (int16_t k = 0; k < kLastColumn; ++k)
            if (in_either(row, k)) copy_cells(row, menuber[k + 1].x1, row, menuber[k].x1, kColumnWidth);
        if (row >= last.y1 && row <= last.y2)
            for (int16_t c = last.x1; c <= last.x2; ++c) setcell(row, c, kBlankCell);
    }
}

void add_back_entry_row() {
    BEREICH& c0 = menuber[0];
    c0.y2 = BYTE(c0.y2 + 1);
    int16_t bottom = c0.y2, back = int16_t(c0.y2 - 1);
    copy_cells(back, c0.x1, bottom, c0.x1, kColumnWidth);
    setcell(back, c0.x1, cell(int16_t(back - 1), c0.x1));
    setcell(back, c0.x2, kFrameBar);
    cps(back, int16_t(c0.x1 + 1), kBackRow, kAttrNormal);
}

void show_unshifted(int16_t d, int16_t row, const char* name, int16_t n) {
    if (d > 0) open_marker(int16_t(row + 1), menuber[d - 1].x2);
    else ps(kNoticeRow, kNoticeCol, dos::usertext(kNotice));
    bool back = d == 0 && dos::strcmp(name, kRootName) != 0;
    BEREICH& c = menuber[d];
    c.y1 = BYTE(top_row(row, shown(n)));
    c.y2 = BYTE(c.y1 + shown(n) + 1 + (back ? 1 : 0));
    defmoubereich(BYTE(d + 1), menuber);
    drawbox(c.y1, c.x1, c.y2, c.x2, kFrameDouble, kAttrFrame);
    show_entries(c.y1, int16_t(c.x1 + kFieldOffset), n);
    if (back) ps(int16_t(c.y2 - 1), int16_t(c.x1 + 1), kBackRow);
}

void show_shifted(int16_t d, int16_t row, int16_t n) {
    markrow(-1, 0);
    record_anchor_of_column1(d);
    int16_t old_bottom0 = menuber[0].y2;
    move_picture_left();
    if (old_bottom0 > kColumnBottom) ps(kLastRow, menuber[0].x1, kColumnBlanks);
    for (int16_t k = 0; k < kLastColumn; ++k) {
        menuber[k].y1 = menuber[k + 1].y1;
        menuber[k].y2 = menuber[k + 1].y2;
    }
    add_back_entry_row();
    BEREICH& c = menuber[kLastColumn];
    c.y1 = BYTE(top_row(row, shown(n)));
    c.y2 = BYTE(c.y1 + shown(n) + 1);
    open_marker(int16_t(row + 1), menuber[kLastColumn - 1].x2);
    defmoubereich(kColumns, menuber);
    drawbox(c.y1, c.x1, c.y2, c.x2, kFrameDouble, kAttrFrame);
    show_entries(c.y1, int16_t(c.x1 + kFieldOffset), n);
    markrow(int16_t(c.y1 + 1), c.x1);
}

}  // namespace

void showsection(int16_t row, const char* name) {
    // Anchor rows come from entry rows; one from anywhere else is kept on the
    // screen, so the open marker beside it always lies inside the page.
    if (row < 0) row = 0;
    if (row > kLastAnchorRow) row = kLastAnchorRow;
    int16_t count = findsection(name);
    int16_t n = count < 0 ? int16_t(-count) : count;
    int16_t d = ebene;
    if (d < 0 || d >= kMaxLevels) return;
    if (d < kColumns) show_unshifted(d, row, name, n);
    else show_shifted(d, row, n);
}
