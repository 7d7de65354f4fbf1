// The video BIOS and the text pages: teletype, cursor shape, write character,
// the monochrome adapter and the shown screen with the pointer overlay.
#include <cstring>

#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/hardware/video.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

namespace {

// Issues one INT 10h call. The registers start zeroed, so an argument left out goes in as 0: page
// 0 in BH, count 0 in CX. What comes back is the register set after the call.
dos::REGS video(uint8_t ah, uint8_t al = 0, uint16_t cx = 0, uint8_t bh = 0) {
    dos::REGS r{};
    r.h.ah = ah;
    r.h.al = al;
    r.x.cx = cx;
    r.h.bh = bh;
    dos::int86(0x10, &r, &r);
    return r;
}

void set_cursor(uint8_t row, uint8_t col) {
    dos::REGS r{};
    r.h.ah = 0x02;
    r.h.dh = row;
    r.h.dl = col;
    dos::int86(0x10, &r, &r);
}

// The BIOS data area keeps the cursor of page 0 as two bytes, column at 40:50 and row at 40:51.
// Reading them there checks the stored state without another BIOS call.
int cursor_row() { return dos::peekb(0x40, 0x51); }
int cursor_col() { return dos::peekb(0x40, 0x50); }

// Sends each character through its own function 0Eh call. The text ends at its NUL, so a zero byte
// cannot be sent this way.
void teletype(const char* text) {
    for (const char* p = text; *p; ++p) video(0x0E, uint8_t(*p), 1);
}

// Every row filled with its own letter, so that a scroll shows which row went where.
void fill_rows(uint8_t* page) {
    // Cells are two bytes, character then attribute. Only the even offsets are written here, so
    // attributes set before or after this call stay. Rows 0 to 24 get 'A' to 'Y'.
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) page[(r * pc::kCols + c) * 2] = uint8_t('A' + r);
}

}  // namespace

class Teletype : public PcTest {};

// The wrap case starts at column 78 of row 7: X lands in column 78, Y in 79, Z in column 0 of row
// 8, and the cursor ends at (8, 1).
TEST_F(Teletype, ControlCharactersAndWrap) {
    struct Case {
        const char* name;
        int row, col;
        const char* text;
        const char* start_row;   // the start row from the start column afterwards
        int cell_row, cell_col;  // where the last printable character lands
        char last;
        int want_row, want_col;
    } cases[] = {
        {"plain", 0, 0, "AB", "AB ", 0, 1, 'B', 0, 2},
        {"carriage return", 0, 3, "AB\rC", "AB ", 0, 0, 'C', 0, 1},
        {"line feed keeps the column", 3, 2, "X\nY", "X  ", 4, 3, 'Y', 4, 4},
        {"backspace", 0, 0, "AB\bC", "AC ", 0, 1, 'C', 0, 2},
        {"backspace at column 0 stays", 5, 0, "\bZ", "Z ", 5, 0, 'Z', 5, 1},
        {"bell writes nothing", 0, 0, "A\aB", "AB ", 0, 1, 'B', 0, 2},
        {"wrap at column 80", 7, 78, "XYZ", "XY", 8, 0, 'Z', 8, 1},
    };
    for (const Case& c : cases) {
        power(pc::Options{});
        set_cursor(uint8_t(c.row), uint8_t(c.col));
        teletype(c.text);
        // The length of start_row decides how many cells are compared. The blank at the end of "AB
        // " thus also proves that nothing was written behind the last letter.
        EXPECT_EQ(row_text(c.row, c.col, int(strlen(c.start_row))), c.start_row) << c.name;
        EXPECT_EQ(ch(c.cell_row, c.cell_col), c.last) << c.name;
        EXPECT_EQ(cursor_row(), c.want_row) << c.name;
        EXPECT_EQ(cursor_col(), c.want_col) << c.name;
    }
}

TEST_F(Teletype, KeepsAttributes) {
    uint8_t* page = pc::active_page();
    // Offsets 1 and 3 are the attribute bytes of the first two cells. Teletype output passes no
    // colour, so both must survive the letters written beside them.
    page[1] = 0x1E;
    page[3] = 0x4F;
    teletype("ab");
    EXPECT_EQ(ch(0, 0), 'a');
    EXPECT_EQ(attr(0, 0), 0x1E);
    EXPECT_EQ(attr(0, 1), 0x4F);
}

TEST_F(Teletype, LineFeedOnTheBottomRowScrollsWithTheAttributeUnderTheCursor) {
    uint8_t* page = pc::active_page();
    fill_rows(page);
    // The marked attribute is at (24 * 80 + 10) * 2 + 1 = 3861, the cell under the cursor. The
    // line feed must spread it over all 80 cells of the new bottom row, while 'B' from row 1
    // arrives in row 0 and 'Y' from row 24 in row 23.
    page[(24 * 80 + 10) * 2 + 1] = 0x4F;
    set_cursor(24, 10);
    teletype("\n");
    EXPECT_EQ(row_text(0, 0, 3), "BBB");
    EXPECT_EQ(row_text(23, 0, 3), "YYY");
    EXPECT_EQ(row_text(24), std::string(80, ' '));
    for (int c = 0; c < 80; ++c) ASSERT_EQ(attr(24, c), 0x4F) << c;
    EXPECT_EQ(cursor_row(), 24);
    EXPECT_EQ(cursor_col(), 10);
}

TEST_F(Teletype, WrapInTheLastCellScrollsWithTheAttributeOfColumnZero) {
    uint8_t* page = pc::active_page();
    fill_rows(page);
    // Two different attributes tell which cell supplies the fill. The '!' is written in column 79
    // and keeps 1Eh, then the cursor wraps to column 0, and only there does the scroll pick up
    // 2Ah. The '!' itself therefore ends up in row 23.
    page[(24 * 80 + 0) * 2 + 1] = 0x2A;
    page[(24 * 80 + 79) * 2 + 1] = 0x1E;
    set_cursor(24, 79);
    teletype("!");
    EXPECT_EQ(ch(23, 79), '!');
    EXPECT_EQ(attr(23, 79), 0x1E);
    EXPECT_EQ(ch(22, 0), 'X') << "row 23 moved up";
    EXPECT_EQ(attr(24, 40), 0x2A);
    EXPECT_EQ(cursor_row(), 24);
    EXPECT_EQ(cursor_col(), 0);
}

// A cursor placed beside the page has no cell under it: output there writes
// nothing, and a scroll from there fills with the normal attribute.
TEST_F(Teletype, CursorOffThePageWritesNothingAndScrollsSafely) {
    // The positions are a column past 79 on a real row, a row past 24 with a real column, and the
    // largest byte values for both.
    struct Case { uint8_t row, col; } cases[] = {{24, 90}, {30, 5}, {255, 255}};
    for (const Case& c : cases) {
        power(pc::Options{});
        uint8_t before[pc::kPageBytes];
        std::memcpy(before, pc::active_page(), sizeof before);
        set_cursor(c.row, c.col);
        teletype("Q\n");
        // Steps over the character bytes only, since an attribute byte has no bearing on whether
        // the letter was printed.
        for (int i = 0; i < pc::kPageBytes; i += 2) ASSERT_NE(pc::active_page()[i], 'Q') << i;
        EXPECT_EQ(attr(24, 0), 0x07);
    }
}

class CursorShape : public PcTest {};

TEST_F(CursorShape, HiddenWhenTheStartLineIsAfterTheEndOrBit5IsSet) {
    // Equal start and end lines still show a cursor of one line. In {0x26, 7} the lines alone, 6
    // to 7, would be visible, so that case proves bit 5 hides the cursor by itself.
    struct Case { uint8_t start, end; bool shown; } cases[] = {
        {6, 7, true}, {7, 7, true}, {11, 12, true}, {0, 13, true},
        {1, 0, false}, {8, 7, false}, {0x20, 7, false}, {0x26, 7, false},
        // Bit 6 is a blink control of old adapters; the lines themselves are bits 0-4.
        {0x46, 7, true},
    };
    for (const Case& c : cases) {
        dos::REGS r{};
        r.h.ah = 0x01;
        r.h.ch = c.start;
        r.h.cl = c.end;
        dos::int86(0x10, &r, &r);
        EXPECT_EQ(pc::cursor_visible(), c.shown) << int(c.start) << "-" << int(c.end);
        // The data area must hold the bytes exactly as passed, with bits 5 and 6 still in the
        // start byte; visibility is worked out from them without altering them.
        EXPECT_EQ(dos::peekb(0x40, 0x61), c.start);
        EXPECT_EQ(dos::peekb(0x40, 0x60), c.end);
    }
}

TEST_F(CursorShape, PowerOnShapes) {
    EXPECT_TRUE(pc::cursor_visible());
    EXPECT_EQ(dos::peek(0x40, 0x60), 0x0607);
    pc::Options mono;
    mono.mono = true;
    power(mono);
    EXPECT_EQ(dos::peek(0x40, 0x60), 0x0B0C);
}

class WriteCharacter : public PcTest {};

TEST_F(WriteCharacter, WritesCopiesAndKeepsCursorAndAttributes) {
    pc::active_page()[(2 * 80 + 79) * 2 + 1] = 0x5A;
    set_cursor(2, 78);
    // Three copies from column 78 fill (2, 78), (2, 79) and, running over the row's end, (3, 0).
    // Unlike teletype output, function 0Ah leaves the cursor where it was.
    video(0x0A, 'Q', 3);
    EXPECT_EQ(row_text(2, 77, 3), " QQ");
    EXPECT_EQ(ch(3, 0), 'Q');
    EXPECT_EQ(ch(3, 1), ' ');
    EXPECT_EQ(attr(2, 79), 0x5A);
    EXPECT_EQ(attr(2, 78), 0x07);
    EXPECT_EQ(cursor_row(), 2);
    EXPECT_EQ(cursor_col(), 78);
}

TEST_F(WriteCharacter, StopsAtTheEndOfThePageAndIgnoresOtherPages) {
    set_cursor(24, 79);
    // Only one cell is left from (24, 79), so 499 of the 500 copies must be dropped and not
    // continue at the top of the page. The calls after it cover page 1 in BH and a count of 0;
    // neither may touch cell (0, 0).
    video(0x0A, 'E', 500);
    EXPECT_EQ(ch(24, 79), 'E');
    EXPECT_EQ(ch(0, 0), ' ');
    set_cursor(0, 0);
    video(0x0A, 'P', 1, 1);
    EXPECT_EQ(ch(0, 0), ' ');
    video(0x0A, 'Z', 0);
    EXPECT_EQ(ch(0, 0), ' ');
}

class Adapter : public PcTest {};

TEST_F(Adapter, MonochromeUsesB000AndColourB800) {
    struct Case { bool mono; uint8_t mode; uint16_t used, unused; } cases[] = {
        {false, 3, 0xB800, 0xB000}, {true, 7, 0xB000, 0xB800}};
    for (const Case& c : cases) {
        pc::Options o;
        o.mono = c.mono;
        power(o);
        EXPECT_EQ(dos::peekb(0x40, 0x49), c.mode);
        EXPECT_EQ(pc::active_segment(), c.used);
        teletype("M");
        EXPECT_EQ(dos::peekb(c.used, 0), 'M');
        // The other adapter's memory must still be blank, which shows that the output went to one
        // segment and was not mirrored.
        EXPECT_EQ(dos::peekb(c.unused, 0), ' ');
        EXPECT_EQ(pc::active_page(), pc::page_of(c.used));
    }
}

TEST_F(Adapter, ModeByteChosenAnewOnEveryAccess) {
    // Writes the mode byte directly, with no mode-set call, and the very next output must follow
    // it to B000. Mode 2 then leads back to B800, so the segment may not be cached.
    dos::pokeb(0x40, 0x49, 7);
    teletype("m");
    EXPECT_EQ(dos::peekb(0xB000, 0), 'm');
    dos::pokeb(0x40, 0x49, 2);
    EXPECT_EQ(pc::active_segment(), 0xB800);
}

class ShownScreen : public PcTest {
protected:
    void mouse(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0) {
        dos::REGS r{};
        r.x.ax = ax;
        r.x.cx = cx;
        r.x.dx = dx;
        dos::int86(0x33, &r, &r);
    }
};

TEST_F(ShownScreen, PointerMasksOverlayOnlyTheShownCell) {
    uint8_t* page = pc::active_page();
    page[(5 * 80 + 9) * 2] = 'A';
    page[(5 * 80 + 9) * 2 + 1] = 0x1E;
    // Function 00h resets the driver and leaves the pointer hidden; 04h places it. Positions are
    // in pixels of 8 per cell, so (72, 40) is column 9, row 5.
    mouse(0x00);
    mouse(0x04, 9 * 8, 5 * 8);
    uint8_t shown[pc::kPageBytes];

    pc::compose_screen(shown);
    EXPECT_EQ(std::memcmp(shown, page, sizeof shown), 0) << "a hidden pointer changes nothing";

    mouse(0x01);
    pc::compose_screen(shown);
    // The driver's default masks 77FFh/7700h invert the colours.
    EXPECT_EQ(shown[(5 * 80 + 9) * 2], 'A');
    // The cell is the word 1E41h. AND 77FFh gives 1641h, and XOR 7700h gives 6141h: the same 'A'
    // with attribute 61h.
    EXPECT_EQ(shown[(5 * 80 + 9) * 2 + 1], 0x61);

    dos::REGS r{};
    // Function 0Ah with BX 0 sets the text pointer's AND mask from CX and XOR mask from DX. Here
    // 1E41h AND 00FFh is 0041h, and XOR 5000h makes 5041h, so the colour is replaced and the
    // letter kept.
    r.x.ax = 0x0A;
    r.x.bx = 0;
    r.x.cx = 0x00FF;
    r.x.dx = 0x5000;
    dos::int86(0x33, &r, &r);
    pc::compose_screen(shown);
    EXPECT_EQ(shown[(5 * 80 + 9) * 2], 'A');
    EXPECT_EQ(shown[(5 * 80 + 9) * 2 + 1], 0x50);
    EXPECT_EQ(page[(5 * 80 + 9) * 2 + 1], 0x1E) << "video memory itself stays";
    // Puts back the one byte the pointer changed, so that the comparison of the whole page covers
    // all the other cells.
    shown[(5 * 80 + 9) * 2 + 1] = 0x1E;
    EXPECT_EQ(std::memcmp(shown, page, sizeof shown), 0) << "only the pointer cell differs";
}
