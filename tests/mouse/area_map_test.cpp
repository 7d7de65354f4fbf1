// The area map: areas marked in table order, the masks of the cell under the
// pointer handed over when a table is installed.
#include <map>
#include <vector>

#include "pc/core/state.h"
#include "pc/hardware/video.h"
#include "tests/mouse/mouse_fixture.h"

// Starts the mouse library on a screen of 25 rows and 80 columns, which gives a map of 2000 cells,
// one byte each: the index of the owning area, or 255 for none.
class AreaMap : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        ASSERT_EQ(mouinit(25, 80), 1);
    }
    std::map<int, int> cells_per_code() {
        // A code that owns no cell gets no entry, so comparing whole maps also shows that an empty
        // area marked nothing.
        std::map<int, int> n;
        for (int i = 0; i < blen; ++i) ++n[bpuf[i]];
        return n;
    }
};

TEST_F(AreaMap, MarksAreasInTableOrder) {
    // Cell gives the row first, while an area gives left column, top row, right column, bottom
    // row.
    struct Cell { int row, col; BYTE code; };
    struct Case {
        const char* name;
        std::vector<BEREICH> areas;
        // In the overlap case both areas have 10 * 5 = 50 cells and share columns 5 to 9 of rows 2
        // to 4, which is 15. The first keeps 35, the later one all 50, and 2000 - 85 remain free.
        std::map<int, int> counts;
        std::vector<Cell> cells;
    } cases[] = {
        {"overlap: the later area owns the shared cells",
         {{0, 0, 9, 4, kMenuMasks}, {5, 2, 14, 6, kGreen}},
         {{0, 35}, {1, 50}, {255, 2000 - 85}},
         {{0, 0, 0}, {3, 7, 1}, {4, 4, 0}, {2, 5, 1}, {6, 14, 1}, {1, 5, 0}, {7, 0, 255}}},
        {"no areas", {}, {{255, 2000}}, {{12, 40, 255}}},
        {"bottom row above the top row", {{2, 5, 6, 4, kMenuMasks}}, {{255, 2000}}, {}},
        {"right column one less than the left", {{6, 1, 5, 3, kMenuMasks}}, {{255, 2000}}, {}},
        {"single cells at the corners",
         {{0, 0, 0, 0, kMenuMasks}, {79, 24, 79, 24, kGreen}},
         {{0, 1}, {1, 1}, {255, 1998}},
         {{0, 0, 0}, {24, 79, 1}, {0, 1, 255}}},
        {"an empty area between marked ones keeps its index unused",
         {{0, 0, 19, 24, kMenuMasks}, {30, 5, 29, 9, kGreen}, {60, 0, 79, 24, kRed}},
         {{0, 500}, {2, 500}, {255, 1000}},
         {{0, 19, 0}, {7, 29, 255}, {24, 60, 2}}},
    };
    for (const Case& c : cases) {
        // The library holds on to the pointer it is given, as the akt_bereich check shows, so the
        // table has to live until the checks are done.
        std::vector<BEREICH> table = c.areas;
        defmoubereich(BYTE(table.size()), table.data());
        EXPECT_EQ(anz_bereich, table.size()) << c.name;
        EXPECT_EQ(akt_bereich, table.data()) << c.name;
        EXPECT_EQ(cells_per_code(), c.counts) << c.name;
        for (const Cell& cell : c.cells)
            EXPECT_EQ(map(cell.row, cell.col), cell.code) << c.name << " " << cell.row << "," << cell.col;
    }
}

TEST_F(AreaMap, PointerOnASharedCellShowsTheLaterAreasMasks) {
    BEREICH areas[] = {{0, 0, 9, 4, kMenuMasks}, {5, 2, 14, 6, kGreen}};
    defmoubereich(2, areas);
    movemouse(3, 7);
    EXPECT_EQ(mouber, 1);
    EXPECT_EQ(driver_masks(), kGreen);
    showmouse();
    uint8_t shown[pc::kPageBytes];
    pc::compose_screen(shown);
    // Row 3, column 7 lies in both areas. Its attribute byte is (3 * 80 + 7) * 2 + 1 = 495, read
    // from the composed picture, for which the pointer had to be shown first.
    EXPECT_EQ(shown[(3 * 80 + 7) * 2 + 1], 0x20);
}

// Two things are told apart here: the masks change inside defmoubereich, mouber only when an event
// is handled. The pointer therefore rests on the cell before the table comes.
TEST_F(AreaMap, PointerRestingOnACellGetsItsMasksAtOnceMouberLater) {
    movemouse(3, 3);
    ASSERT_EQ(mouber, kNoArea);
    BEREICH areas[] = {{0, 0, 9, 9, kMenuMasks}};
    int before = definitions();
    defmoubereich(1, areas);
    EXPECT_EQ(definitions(), before + 1);
    EXPECT_EQ(driver_masks(), kMenuMasks);
    EXPECT_EQ(mouber, kNoArea) << "brought up to date by the next event";
    // The new cell lies in the same area, so the event changes mouber but not the masks.
    input.add("move 4 4\n");
    pump(1);
    EXPECT_EQ(mouber, 0);
    EXPECT_EQ(definitions(), before + 1) << "the same masks are not handed over again";

    defmoubereich(0, areas);
    EXPECT_EQ(driver_masks(), stdptr) << "no areas: the standard masks";
    // Still the index from the last event, although the table is now empty.
    EXPECT_EQ(mouber, 0);
}

// The pointer at 3,3 lies in both areas and both have the same masks, so the count stays. The map
// is still rebuilt: 0,0 belonged to the first table only and is free again.
TEST_F(AreaMap, NewTableWithTheSameMasksCallsNothing) {
    BEREICH first[] = {{0, 0, 9, 9, kMenuMasks}};
    BEREICH second[] = {{2, 2, 5, 5, kMenuMasks}};
    movemouse(3, 3);
    defmoubereich(1, first);
    int before = definitions();
    defmoubereich(1, second);
    EXPECT_EQ(definitions(), before);
    EXPECT_EQ(map(0, 0), kNoArea);
    EXPECT_EQ(map(5, 5), 0);
}

TEST_F(AreaMap, FillKeepsInsideTheMap) {
    fillmoubuf(24, 70, 255, 79, 7);  // rows past the last one are not in the map
    EXPECT_EQ(map(24, 70), 7);
    EXPECT_EQ(map(24, 79), 7);
    EXPECT_EQ(map(23, 79), kNoArea);
    // The map offset is 24 * 80 + 75 = 1995, so only 5 of the 192 cells fit and the rest is cut
    // off.
    fillmoubuf(24, 75, 24, 10, 9);  // width (10 - 75 + 1) modulo 256 = 192 from column 75
    EXPECT_EQ(map(24, 74), 7);
    EXPECT_EQ(map(24, 75), 9);
    EXPECT_EQ(map(24, 79), 9);
    // Columns 78 to 81 are 4 cells from offset 3 * 80 + 78 = 318 to 321; the last two are columns
    // 0 and 1 of row 4.
    fillmoubuf(3, 78, 3, 81, 4);  // columns past the right edge go on in the next row
    EXPECT_EQ(map(3, 79), 4);
    EXPECT_EQ(map(4, 1), 4);
    EXPECT_EQ(map(4, 2), kNoArea);
}
