// Starting and stopping the driver, the driver calls in cell units and the
// text-cursor masks.
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/power_on.h"
#include "pc/hardware/video.h"
#include "pc/session/runtime.h"
#include "tests/mouse/mouse_fixture.h"

namespace {

// Checks the mouse library against the driver behind int 33h by comparing the library's own
// variables, the driver's state read back and the number of mask definitions the driver has
// received. Scripted input is queued with input.add() and takes effect as pump() lets its steps
// in. The library counts in text cells and the driver in pixels, eight to a cell, so cell 9, 19 is
// read back as 72, 152. Positions are handled row first, so this helper returns DX before CX.
std::pair<int, int> driver_position() {
    dos::REGS r{};
    r.x.ax = 0x03;
    dos::int86(0x33, &r, &r);
    return {r.x.dx, r.x.cx};
}

// Calls driver function 0 directly, so the driver loses its masks, position and event routine
// while the library's variables and its record of the last masks stay as they were.
void reset_driver_behind_the_librarys_back() {
    dos::REGS r{};
    r.x.ax = 0x00;
    dos::int86(0x33, &r, &r);
}

}  // namespace

class MouInit : public MouseTest {};

TEST_F(MouInit, FindsTheDriverAndHoldsThePointerInsideTheMap) {
    int before = definitions();
    ASSERT_EQ(mouinit(10, 20), 1);
    EXPECT_EQ(mouse, 1);
    EXPECT_EQ(tline, 10);
    EXPECT_EQ(tcol, 20);
    // One byte for each cell: 10 rows * 20 columns = 200.
    EXPECT_EQ(blen, 200);
    ASSERT_NE(bpuf, nullptr);
    for (int i = 0; i < blen; ++i) ASSERT_EQ(bpuf[i], kNoArea) << i;
    // The reset centred the pointer (cell 12, 40); the limits pulled it into the map.
    EXPECT_EQ(mourow, 9);
    EXPECT_EQ(moucol, 19);
    // The limits hold the pointer on the last cell: row 9 * 8 = 72, column 19 * 8 = 152.
    EXPECT_EQ(driver_position(), std::make_pair(72, 152));
    EXPECT_FALSE(pc::mouse_pointer_shown());
    EXPECT_EQ(definitions(), before) << "no masks handed over";
    EXPECT_EQ(mouevent, 0x0014);
    EXPECT_EQ(mouber, kNoArea);

    // The event routine is installed for every condition; moves stay inside the map.
    input.add("move 2 3\nclick middle\nmove 24 79\n");
    // Four steps, because a click is a press and a release: move, press, release, move.
    pump(4);
    // 0x0055 is the start value 0x0014 (left and right released) plus 0x0040 for middle released
    // and 0x0001 for the move.
    EXPECT_EQ(mouevent, 0x0055) << "middle pressed and released, then a move";
    EXPECT_EQ(mourow, 9);
    EXPECT_EQ(moucol, 19);
}

TEST_F(MouInit, StandardScreenStartsAtTheCentre) {
    ASSERT_EQ(mouinit(25, 80), 1);
    EXPECT_EQ(blen, 2000);
    EXPECT_EQ(mourow, 12);
    EXPECT_EQ(moucol, 40);
}

TEST_F(MouInit, WithoutDriverReturnsZeroAndMouendStillRuns) {
    pc::Options o;
    o.no_mouse = true;
    // The fixture's power() also puts the library's variables back to their start state, so
    // mouinit() meets a fresh program on a PC without a driver.
    power(o);
    EXPECT_EQ(mouinit(25, 80), 0);
    EXPECT_EQ(mouse, 0);
    ASSERT_NE(bpuf, nullptr) << "the map is allocated before the driver is probed";
    for (int i = 0; i < blen; ++i) ASSERT_EQ(bpuf[i], kNoArea) << i;
    EXPECT_EQ(mounewinit(), 0);
    pc::run_exit_routines();
    EXPECT_EQ(bpuf, nullptr) << "mouend was registered and freed the map";
}

// A map that does not fit the 16-bit size is not allocated; the library then
// neither writes nor reads one, and the pointer shows the standard masks.
TEST_F(MouInit, MapTooLargeForItsSizeIsLeftOut) {
    // 255 * 255 = 65025 cells, above 32767, the largest signed 16-bit value.
    ASSERT_EQ(mouinit(255, 255), 1);
    EXPECT_EQ(bpuf, nullptr);
    // The area would cover cell 5, 5, so finding kNoArea there shows that the lookup does without
    // the map.
    BEREICH areas[] = {{0, 0, 200, 200, kMenuMasks}};
    defmoubereich(1, areas);
    movemouse(5, 5);
    EXPECT_EQ(mouber, kNoArea);
    EXPECT_EQ(driver_masks(), stdptr);
}

TEST_F(MouInit, MouendHidesResetsAndFrees) {
    ASSERT_EQ(mouinit(25, 80), 1);
    showmouse();
    EXPECT_TRUE(pc::mouse_pointer_shown());
    mouend();
    EXPECT_FALSE(pc::mouse_pointer_shown());
    EXPECT_EQ(bpuf, nullptr);
    input.add("move 1 1\n");
    pump(1);
    // A delivered move would have set bit 0, giving 0x0015, and mourow would be 1.
    EXPECT_EQ(mouevent, 0x0014) << "the reset removed the event routine";
    EXPECT_EQ(mourow, 12);
}

class MouNewInit : public MouseTest {};

TEST_F(MouNewInit, RearmsTheDriverAndHandsTheStandardMasksOverEvenWhenEqual) {
    ASSERT_EQ(mouinit(25, 80), 1);
    // Areas are given column first, then row, with both ends included: columns 0 to 9, rows 0 to
    // 4.
    BEREICH areas[] = {{0, 0, 9, 4, kMenuMasks}};
    defmoubereich(1, areas);
    input.add("move 2 2\npress left\n");
    pump(2);
    ASSERT_EQ(mouevent, 0x0012);
    ASSERT_EQ(mouber, 0);
    // Makes the library's record equal to the standard masks. After the reset below, a plain
    // definemouptr(stdptr) would then be skipped as unchanged and the driver would keep its own
    // masks.
    definemouptr(stdptr);
    showmouse();

    reset_driver_behind_the_librarys_back();  // as a child program does
    ASSERT_NE(driver_masks(), stdptr);
    int before = definitions();
    EXPECT_EQ(mounewinit(), 1);
    // Defining all ones first makes the record differ, so the standard masks that follow do reach
    // the driver.
    EXPECT_EQ(definitions(), before + 2) << "all ones, then the standard masks";
    EXPECT_EQ(driver_masks(), stdptr);
    EXPECT_FALSE(pc::mouse_pointer_shown());
    EXPECT_EQ(mourow, 12) << "read from the driver again";
    EXPECT_EQ(moucol, 40);
    EXPECT_EQ(mouevent, 0x0012) << "left untouched";
    // The pointer is back at cell 12, 40, outside the area, yet mouber still names area 0 until
    // the next event or movemouse().
    EXPECT_EQ(mouber, 0) << "left untouched";
    EXPECT_EQ(akt_bereich, areas);
    EXPECT_EQ(map(2, 2), 0) << "the map is kept";

    input.add("move 3 3\n");
    pump(1);
    EXPECT_EQ(mourow, 3) << "the event routine is installed again";
    EXPECT_EQ(mouevent, 0x0013);
}

TEST_F(MouNewInit, WithoutDriverChangesNothing) {
    ASSERT_EQ(mouinit(25, 80), 1);
    pc::Options o;
    o.no_mouse = true;
    // Resets the machine alone; the fixture's power() would clear the library variables whose
    // survival is checked here.
    pc::reset_machine(o);
    // Values unlike the centre 12, 40, so that a position read back from the driver would show.
    moucol = 7;
    mourow = 8;
    int before = definitions();
    EXPECT_EQ(mounewinit(), 0);
    EXPECT_EQ(moucol, 7);
    EXPECT_EQ(mourow, 8);
    EXPECT_EQ(definitions(), before);
    EXPECT_EQ(mouse, 1);
}

class DefineMouPtr : public MouseTest {};

TEST_F(DefineMouPtr, CallsTheDriverOnlyForNewMasks) {
    ASSERT_EQ(mouinit(25, 80), 1);
    // With the sentinel on record, the first definemouptr() below is certain to count as a change.
    known_masks();
    int before = definitions();
    definemouptr(kMenuMasks);
    definemouptr(kMenuMasks);
    EXPECT_EQ(definitions(), before + 1);
    // The low word is the screen mask and the high word the cursor mask: 0x500000FF splits into
    // 0x00FF and 0x5000.
    EXPECT_EQ(pc::mouse_screen_mask(), 0x00FF);
    EXPECT_EQ(pc::mouse_cursor_mask(), 0x5000);
    definemouptr(kMenuMasks ^ 0x00010000);  // one bit of the cursor mask
    definemouptr(kMenuMasks ^ 0x00000001);  // one bit of the screen mask
    definemouptr(kMenuMasks);
    EXPECT_EQ(definitions(), before + 4);
    EXPECT_EQ(driver_masks(), kMenuMasks);
}

TEST_F(DefineMouPtr, MasksReachTheShownScreen) {
    ASSERT_EQ(mouinit(25, 80), 1);
    // A cell takes two bytes, character then attribute, so the pointer's cell 12, 40 starts at (12
    // * 80 + 40) * 2 = 2000.
    pc::active_page()[(12 * 80 + 40) * 2] = 'M';
    showmouse();
    definemouptr(kMenuMasks);
    uint8_t shown[pc::kPageBytes];
    pc::compose_screen(shown);
    EXPECT_EQ(shown[(12 * 80 + 40) * 2], 'M');
    // The driver ANDs the cell with the screen mask and XORs it with the cursor mask: 0x00FF keeps
    // the character and clears the attribute, then 0x5000 makes the attribute 0x50.
    EXPECT_EQ(shown[(12 * 80 + 40) * 2 + 1], 0x50);
    definemouptr(0xFFFFFFFF);
    pc::compose_screen(shown);
    EXPECT_EQ(shown[(12 * 80 + 40) * 2], uint8_t(~'M'));
    // All ones keep the cell and then invert it, so attribute 0x07 becomes 0xF8.
    EXPECT_EQ(shown[(12 * 80 + 40) * 2 + 1], 0xF8);
}

class MoveMouse : public MouseTest {
protected:
    // The order matters: mouinit() allocates the map and fills it with kNoArea, so areas can be
    // entered only afterwards, and the sentinel comes last so that the next masks handed over are
    // counted.
    void SetUp() override {
        MouseTest::SetUp();
        ASSERT_EQ(mouinit(25, 80), 1);
        defmoubereich(2, areas);
        known_masks();
    }
    // The library keeps a pointer to this table and reads masks from it later, so it must live as
    // long as the test uses the areas.
    BEREICH areas[2] = {{0, 0, 9, 4, kMenuMasks}, {20, 0, 29, 4, kGreen}};
};

TEST_F(MoveMouse, PlacesTheDriversPointerInCells) {
    movemouse(3, 25);
    EXPECT_EQ(mourow, 3);
    EXPECT_EQ(moucol, 25);
    EXPECT_EQ(driver_position(), std::make_pair(24, 200));
    // The low bytes count: 260 becomes row 4 and 262 becomes column 6.
    movemouse(256 + 4, 256 + 6);  // used as 8-bit values
    EXPECT_EQ(mourow, 4);
    EXPECT_EQ(moucol, 6);
}

TEST_F(MoveMouse, OntoAnotherAreaHandsItsMasksOver) {
    // Neighbouring cases lie in different areas, so each move costs exactly one definition. The
    // last, cell 4, 9, is the corner of area 0 and still belongs to it.
    struct Case { int16_t row, col; BYTE area; PTRVIEW masks; } cases[] = {
        {1, 1, 0, kMenuMasks}, {1, 21, 1, kGreen}, {10, 40, kNoArea, stdptr}, {4, 9, 0, kMenuMasks}};
    for (const Case& c : cases) {
        int before = definitions();
        movemouse(c.row, c.col);
        EXPECT_EQ(mouber, c.area) << c.row << "," << c.col;
        EXPECT_EQ(driver_masks(), c.masks);
        EXPECT_EQ(definitions(), before + 1);
    }
}

TEST_F(MoveMouse, WithinTheSameAreaLeavesTheMasks) {
    movemouse(1, 1);
    ASSERT_EQ(driver_masks(), kMenuMasks);
    // Masks changed in the table would be handed over on entering the area:
    // staying inside it hands nothing over.
    areas[0].ptr_mask = kRed;
    movemouse(4, 9);
    EXPECT_EQ(driver_masks(), kMenuMasks);
    movemouse(10, 40);
    movemouse(11, 41);
    EXPECT_EQ(driver_masks(), stdptr);
    movemouse(0, 0);
    EXPECT_EQ(driver_masks(), kRed) << "entering reads the table again";
}

TEST_F(MoveMouse, OutsideTheLimitsFindsNoArea) {
    movemouse(30, 90);
    EXPECT_EQ(mouber, kNoArea);
    // Held at the last cell: row 24 * 8 = 192, column 79 * 8 = 632.
    EXPECT_EQ(driver_position(), std::make_pair(192, 632)) << "the driver holds it inside";
}

class SetDefaultPtr : public MouseTest {};

// After mouinit() the pointer rests on cell 12, 40 with no area defined, so the standard masks are
// the ones in use.
TEST_F(SetDefaultPtr, OnNoAreaHandsOverAtOnce) {
    ASSERT_EQ(mouinit(25, 80), 1);
    known_masks();
    int before = definitions();
    setdefaultptr(kGreen);
    EXPECT_EQ(stdptr, kGreen);
    EXPECT_EQ(definitions(), before + 1);
    EXPECT_EQ(driver_masks(), kGreen);
}

TEST_F(SetDefaultPtr, InsideAnAreaWaitsUntilThePointerLeaves) {
    ASSERT_EQ(mouinit(25, 80), 1);
    BEREICH areas[] = {{0, 0, 79, 5, kMenuMasks}};
    defmoubereich(1, areas);
    movemouse(2, 2);
    int before = definitions();
    setdefaultptr(kGreen);
    EXPECT_EQ(stdptr, kGreen);
    EXPECT_EQ(definitions(), before) << "no driver call";
    EXPECT_EQ(driver_masks(), kMenuMasks);
    // Leaving through a driver event, not movemouse(), must also hand over the new standard masks.
    input.add("move 20 20\n");
    pump(1);
    EXPECT_EQ(mouber, kNoArea);
    EXPECT_EQ(driver_masks(), kGreen);
}

class MouseCalls : public MouseTest {};

TEST_F(MouseCalls, LimitsAndPositionInCellsTimesEight) {
    // Limits are given as top row, left column, bottom row, right column. The pointer is pulled to
    // the nearest corner, cell 4, 5, which is 32, 40 in pixels.
    setmouarea(2, 3, 4, 5);
    EXPECT_EQ(driver_position(), std::make_pair(32, 40));
    setmouspeed(16, 32);
    setmouarea(0, 0, 24, 79);
    dos::REGS r{};
    r.x.ax = 0x04;
    // The last pixel of the screen: 639 / 8 and 199 / 8 must round down to column 79 and row 24.
    r.x.cx = 639;
    r.x.dx = 199;
    dos::int86(0x33, &r, &r);
    EXPECT_EQ(getmourow(), 24);
    EXPECT_EQ(getmoucol(), 79);
}
