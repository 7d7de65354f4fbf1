// The screen primitives: BIOS output (cursor moves, attributes stay) and
// direct video memory (character and attribute, cursor stays).
#include <string>

#include "h/h.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/hardware/video.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

class Primitives : public PcTest {
protected:
    int cursor_row() const { return pc::state().video.cursor_row; }
    int cursor_col() const { return pc::state().video.cursor_col; }
    // Sets only the attribute bytes, at the odd offsets, and leaves the characters. A colour other
    // than the usual 07h shows afterwards whether an output routine kept the attribute it found.
    void paint_row(int row, uint8_t attr) {
        for (int c = 0; c < 80; ++c) pc::active_page()[(row * 80 + c) * 2 + 1] = attr;
    }
};

TEST_F(Primitives, PutIntfRightAlignsWithoutSign) {
    // stellen is the field's width. A longer number loses its leading digits, so 105 in 2 places
    // gives 05, and the sign is dropped. Width 0 writes nothing; with a negative width a zero
    // still gives one digit, any other number here nothing.
    struct Case { int16_t zahl, stellen; const char* text; } cases[] = {
        {0, 3, "  0"}, {7, 3, "  7"}, {105, 4, " 105"}, {-42, 4, "  42"}, {12345, 3, "345"},
        {5, 0, ""}, {0, 0, ""}, {0, 1, "0"}, {0, -2, "0"}, {5, -2, ""},
        {1000, 4, "1000"}, {105, 2, "05"}, {32767, 6, " 32767"}, {-1, 2, " 1"},
        // No 16-bit magnitude: written as the magnitude 32768.
        {-32768, 6, " 32768"},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh machine, since the text of the case before would still stand
        // in the same cells.
        power(pc::Options{});
        cup(4, 10);
        put_intf(c.zahl, c.stellen);
        std::string want = c.text;
        // Reads one cell more than the text has; the blank there shows that nothing was written
        // behind it.
        EXPECT_EQ(row_text(4, 10, int(want.size()) + 1), want + " ") << c.zahl << "," << c.stellen;
        EXPECT_EQ(cursor_col(), 10 + int(want.size())) << c.zahl << "," << c.stellen;
    }
}

TEST_F(Primitives, CpsStoresWithAttributeAndPutsTheCursorBehind) {
    // The cursor moves only if the column behind the text is still on the screen: 76 + 3 = 79 is,
    // so it goes there; 77 + 3 = 80 is not, so it stays at (2, 3).
    struct Case {
        const char* name;
        int16_t y, x;
        const char* field;
        int want_row, want_col;  // the cursor afterwards, from (2, 3)
    } cases[] = {
        {"text", 5, 10, "ABC", 5, 13},
        {"empty string: cursor to the position", 7, 20, "", 7, 20},
        {"ends in column 79: cursor stays", 9, 77, "xyz", 2, 3},
        {"ends in column 78: cursor on 79", 9, 76, "xyz", 9, 79},
    };
    for (const Case& c : cases) {
        power(pc::Options{});
        cup(2, 3);
        cps(c.y, c.x, c.field, 0x1E);
        std::string field = c.field;
        EXPECT_EQ(row_text(c.y, c.x, int(field.size())), field) << c.name;
        for (size_t i = 0; i < field.size(); ++i) EXPECT_EQ(attr(c.y, c.x + int(i)), 0x1E) << c.name;
        int behind = c.x + int(field.size());
        if (behind < 80) {
            EXPECT_EQ(ch(c.y, behind), ' ') << c.name;
            EXPECT_EQ(attr(c.y, behind), 0x07) << c.name;
        }
        EXPECT_EQ(cursor_row(), c.want_row) << c.name;
        EXPECT_EQ(cursor_col(), c.want_col) << c.name;
    }
}

TEST_F(Primitives, CpsPastColumn79GoesOnInTheNextRow) {
    // Rows follow each other in video memory, so the third character, behind column 79 of row 3,
    // lands in column 0 of row 4.
    cps(3, 78, "WXYZ", 0x70);
    EXPECT_EQ(row_text(3, 78, 2), "WX");
    EXPECT_EQ(row_text(4, 0, 3), "YZ ");
    EXPECT_EQ(attr(4, 1), 0x70);
    EXPECT_EQ(cursor_row(), 0) << "column 81 is off the screen: the cursor stays";
    EXPECT_EQ(cursor_col(), 0);
}

TEST_F(Primitives, CpcyxStoresCharacterAndAttributeCursorStays) {
    cup(1, 1);
    cpcyx(24, 79, 0xDB, 0x4E);
    EXPECT_EQ(ch(24, 79), 0xDB);
    EXPECT_EQ(attr(24, 79), 0x4E);
    EXPECT_EQ(cursor_row(), 1);
    EXPECT_EQ(cursor_col(), 1);
}

TEST_F(Primitives, BiosOutputKeepsAttributes) {
    paint_row(3, 0x5B);
    paint_row(4, 0x2C);
    // The line feed only goes down a row and the carriage return only back to column 0; together
    // they put X at (4, 0).
    ps(3, 4, "Hi\n\rX");
    EXPECT_EQ(row_text(3, 4, 3), "Hi ");
    EXPECT_EQ(ch(4, 0), 'X');
    EXPECT_EQ(attr(3, 4), 0x5B);
    EXPECT_EQ(attr(4, 0), 0x2C);
    EXPECT_EQ(cursor_row(), 4);
    EXPECT_EQ(cursor_col(), 1);

    // psyx and pyx take no position and go on at the cursor: yz fills columns 1 and 2, the
    // exclamation mark column 3, and the cursor ends on 4.
    psyx("yz");
    EXPECT_EQ(row_text(4, 0, 3), "Xyz");
    EXPECT_EQ(attr(4, 2), 0x2C);
    pyx('!');
    EXPECT_EQ(ch(4, 3), '!');
    EXPECT_EQ(cursor_col(), 4);
}

TEST_F(Primitives, PsScrollsAtTheBottomRow) {
    ps(0, 0, "top");
    // The line feed in row 24 cannot go down, so the page moves up: ab is found in row 23
    // afterwards, and next stands in the freed row 24.
    ps(24, 76, "ab\n\rnext");
    EXPECT_EQ(row_text(23, 76, 2), "ab");
    EXPECT_EQ(row_text(24, 0, 5), "next ");
    EXPECT_NE(row_text(0, 0, 3), "top") << "the top row scrolled away";
    EXPECT_EQ(cursor_row(), 24);
}

TEST_F(Primitives, PcyxWritesAtThePositionAndLeavesTheCursorThere) {
    paint_row(6, 0x31);
    // Unlike pyx, pcyx does not move on behind its character.
    pcyx(6, 30, 'Q');
    EXPECT_EQ(ch(6, 30), 'Q');
    EXPECT_EQ(attr(6, 30), 0x31);
    EXPECT_EQ(ch(6, 31), ' ');
    EXPECT_EQ(cursor_row(), 6);
    EXPECT_EQ(cursor_col(), 30);
}

TEST_F(Primitives, CupPlacesTheBiosCursor) {
    cup(12, 40);
    // The BIOS keeps the first page's cursor in its data area, the column at 40:50h and the row at
    // 40:51h.
    EXPECT_EQ(dos::peekb(0x40, 0x51), 12);
    EXPECT_EQ(dos::peekb(0x40, 0x50), 40);
}

TEST_F(Primitives, DirectOutputFollowsTheModeByte) {
    struct Case { bool mono; uint16_t used, unused; } cases[] = {{false, 0xB800, 0xB000}, {true, 0xB000, 0xB800}};
    for (const Case& c : cases) {
        pc::Options o;
        o.mono = c.mono;
        power(o);
        EXPECT_EQ(videoseg(), c.used);
        cpcyx(0, 1, 'm', 0x0F);
        cps(1, 0, "ps", 0x70);
        // A word holds the character in its low byte and the attribute in its high byte, so 0F6Dh
        // is an m in 0Fh. Offset 2 is column 1 of row 0, and 160 is the start of row 1.
        EXPECT_EQ(dos::peek(c.used, 2), 0x0F6D);
        EXPECT_EQ(dos::peek(c.used, 160), 0x7070);
        // 0720h is a blank in attribute 07h: the other adapter's memory was not written.
        EXPECT_EQ(dos::peek(c.unused, 2), 0x0720);
        EXPECT_EQ(dos::peek(c.unused, 160), 0x0720);
    }
    // The machine is still the monochrome one of the last case, so only the changed mode byte can
    // turn the answer to B800h.
    dos::pokeb(0x40, 0x49, 3);
    EXPECT_EQ(videoseg(), 0xB800) << "the mode byte is read on every call";
}
