// Column display and level navigation inside the test process, where the
// column table, the anchor rows and the mouse areas can be looked at.
#include <cstring>

#include "menu/boxes.h"
#include "menu/datfile.h"
#include "menu/levels.h"
#include "menu/shared.h"
#include "menu/state.h"
#include "pc/hardware/mouse_driver.h"
#include "tests/menu/menu_fixture.h"

using namespace menu_test;

namespace {

// Comparable and printable, so one EXPECT_EQ checks both frame rows and a failure shows them as
// 0..6.
struct Rows {
    int y1, y2;
    bool operator==(const Rows&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rows& r) { return o << r.y1 << ".." << r.y2; }
// k counts screen columns, not levels. Once ebene passes 3, column 0 shows level ebene - 3, so
// with ebene 5 rows(0) belongs to level 2.
Rows rows(int k) { return {menuber[k].y1, menuber[k].y2}; }

class Levels : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        start_in(fixture_dir("levels"));
    }
    // hauptmenu, Lang (pushed up), Zehn (pushed up), Z3 (pushed up), Z4, Z5.
    void open_pushed_chain() {
        // Each row is an entry of the column that is deepest at that moment, so the order matters.
        // The five opens give ebene 5, which hides hauptmenu and Lang and leaves Zehn in column 0.
        for (int row : {4, 20, 22, 18, 19}) open_entry(row);
    }
};

TEST_F(Levels, StartupShowsOneColumnAndOneMouseArea) {
    EXPECT_EQ(rows(0), (Rows{0, 6}));
    EXPECT_EQ(anz_bereich, 1);
    EXPECT_EQ(akt_bereich, menuber);
    EXPECT_EQ(markzeile, -1);
}

TEST_F(Levels, ASubmenuHangsAtItsAnchorRowOrIsPushedUpToEndOnRow23) {
    open_entry(3);
    // The top frame goes one row above the opened entry: 3 - 1 = 2.
    EXPECT_EQ(rows(1), (Rows{2, 7}));
    EXPECT_EQ(anz_bereich, 2);
    EXPECT_STREQ(pfad[1], "Drei           >");
    closelevels(1, 3);
    open_entry(4);
    // Lang is 24 rows high. From its anchor, row 3, it would end on row 26, so it moves up by
    // three.
    EXPECT_EQ(rows(1), (Rows{0, 23}));
    open_entry(20);
    EXPECT_EQ(rows(2), (Rows{12, 23}));
    EXPECT_EQ(ch(20, 39), '>');
    EXPECT_EQ(anz_bereich, 3);
}

TEST_F(Levels, TheFifthLevelRecordsTheAnchorOfTheNewLeftmostLevel) {
    for (int row : {1, 2, 4, 4}) open_entry(row);
    EXPECT_EQ(ebene, 4);
    EXPECT_EQ(startzeile[0], 0);
    EXPECT_EQ(rows(0), (Rows{0, 5}));  // Eins with its back entry row
    EXPECT_EQ(rows(3), (Rows{3, 7}));
    EXPECT_EQ(anz_bereich, 4);
    EXPECT_EQ(markzeile, 4);
    EXPECT_EQ(markspalte, 60);
}

TEST_F(Levels, PushedUpColumnsGiveTheirAnchorsFromTheOpenMarkers) {
    open_pushed_chain();
    EXPECT_EQ(ebene, 5);
    // Lang was opened from row 4 and Zehn from row 20, hence 3 and 19. Their top rows after the
    // push, 0 and 12, do not give these numbers.
    EXPECT_EQ(startzeile[0], 3);
    EXPECT_EQ(startzeile[1], 19);
}

TEST_F(Levels, ClosingOneLevelWithHiddenLevelsRebuildsEveryColumnAtItsFirstRows) {
    open_pushed_chain();
    closelevels(1, 19);
    EXPECT_EQ(ebene, 4);
    EXPECT_EQ(rows(0), (Rows{0, 24}));   // Lang, with its back entry row
    EXPECT_EQ(rows(1), (Rows{12, 23}));  // Zehn
    EXPECT_EQ(rows(2), (Rows{17, 23}));  // Z3
    EXPECT_EQ(rows(3), (Rows{17, 21}));  // Z4
    // The marker replaces the right frame at 20 * k + 19, on the row from which the next column
    // was opened: 20 in Lang, 22 in Zehn, 18 in Z3.
    EXPECT_EQ(ch(20, 19), '>');
    EXPECT_EQ(ch(22, 39), '>');
    EXPECT_EQ(ch(18, 59), '>');
    EXPECT_EQ(anz_bereich, 4);
}

TEST_F(Levels, ClosingBackToThreeLevelsShowsHauptmenuAgain) {
    open_pushed_chain();
    closelevels(3, 14);
    EXPECT_EQ(ebene, 2);
    EXPECT_EQ(rows(0), (Rows{0, 6}));
    EXPECT_EQ(rows(1), (Rows{0, 23}));
    EXPECT_EQ(rows(2), (Rows{12, 23}));
    EXPECT_EQ(anz_bereich, 3);
    EXPECT_EQ(markzeile, 14);
    EXPECT_EQ(markspalte, 40);
}

TEST_F(Levels, TheRebuildKeepsThePointersOffsetWithinItsColumn) {
    open_pushed_chain();
    // Column 47 lies 7 cells into the column that starts at 40. After the rebuild the pointer is
    // at 60 + 7 = 67.
    movemouse(15, 47);
    closelevels(1, 19);
    EXPECT_EQ(pc::mouse_cell_row(), 19);
    EXPECT_EQ(pc::mouse_cell_col(), 67);
    EXPECT_EQ(markzeile, 19);
    EXPECT_EQ(markspalte, 60);
}

TEST_F(Levels, ClosingWithoutHiddenLevelsOnlyBlanksAndLeavesTheBar) {
    open_entry(3);
    open_entry(4);
    markrow(4, 20);
    closelevels(2, 3);
    EXPECT_EQ(ebene, 0);
    EXPECT_EQ(anz_bereich, 1);
    // With no rebuild, the row passed to closelevels does not move the bar, which stays even
    // though its column is gone.
    EXPECT_EQ(markzeile, 4);
    EXPECT_EQ(markspalte, 20);
    EXPECT_EQ(ch(0, 0), 0xC9);  // double frame again
}

TEST_F(Levels, TheTenthLevelIsRefusedAndTheDeepestColumnStaysSingle) {
    for (int row : {1, 2, 4, 4, 5, 7, 7, 8, 10}) open_entry(row);
    ASSERT_EQ(ebene, 9);
    EXPECT_STREQ(pfad[9], "Stufe 9        >");
    input.add("key x");
    open_entry(10);
    EXPECT_EQ(ebene, 9);
    EXPECT_EQ(ch(menuber[3].y1, 60), 0xDA);
    EXPECT_EQ(row_text(20, 1, 25), "Das war eine Ebene zuviel");
}

TEST_F(Levels, CloseCountsOutsideOneToEbeneChangeNothing) {
    open_entry(3);
    // With ebene 1 the only valid count is 1, so 2 is the first one too large.
    for (int n : {0, -1, 2}) {
        closelevels(int16_t(n), 3);
        EXPECT_EQ(ebene, 1) << n;
        EXPECT_EQ(anz_bereich, 2) << n;
    }
}

class LongLines : public MenuTest {};

TEST_F(LongLines, MoreThan22EntriesShowTheFirst22AndTheStreamEndsBehindTheSection) {
    start_in(fixture_dir("long"));
    EXPECT_EQ(rows(0), (Rows{0, 23}));
    EXPECT_EQ(row_text(22, 2, 17), "Eintrag 22       ");
    EXPECT_EQ(ch(23, 0), 0xC8);
    char line[kLineSize];
    // The blank line ends the section. Had the display stopped reading at the 22nd entry, a
    // surplus entry would come next.
    EXPECT_STREQ(readline(line, kLineRead, menudat), "");
    EXPECT_STREQ(readline(line, kLineRead, menudat), "Danach:");
}

TEST_F(LongLines, AnEntryOfMoreThan17CharactersIsCutAtTheFrame) {
    start_in(fixture_dir("long"));
    // The 20 cells are frame, blank, 17 characters of text and frame.
    EXPECT_EQ(row_text(1, 0, 20), "\xBA Ein sehr langer E\xBA");
    char text[kNameSize];
    EXPECT_STREQ(entrytext(1, 0, text), "Ein sehr langer E");
}

}  // namespace
