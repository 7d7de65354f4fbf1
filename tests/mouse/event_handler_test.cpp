// The event handler: the event flags word, the pointer's cell and the area
// under it, with masks switched as the pointer crosses areas.
#include "tests/mouse/mouse_fixture.h"

class EventHandler : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        ASSERT_EQ(mouinit(25, 80), 1);
    }
};

// Bit 0 tells whether the latest event moved the pointer. Above it each button has a press bit and
// a release bit: 02h and 04h left, 08h and 10h right, 20h and 40h middle. An event replaces the
// pair of a button it reports and leaves the others: 0012h with flag 08h loses 10h, gains 08h and
// becomes 000Ah.
TEST_F(EventHandler, FlagBitsFollowEachButtonsLatestChange) {
    struct Case { const char* name; int16_t before, flags, after; } cases[] = {
        {"pure movement sets bit 0, buttons alone", 0x0014, 0x0001, 0x0015},
        {"a button event without movement clears bit 0", 0x0015, 0x0008, 0x000C},
        {"left press without movement", 0x0015, 0x0002, 0x0012},
        {"press and release in one event", 0x0014, 0x0006, 0x0016},
        {"first use of the middle button", 0x0014, 0x0020, 0x0034},
        {"middle release", 0x0034, 0x0040, 0x0054},
        {"right press keeps the left pair", 0x0012, 0x0008, 0x000A},
        {"movement with a press", 0x0014, 0x0003, 0x0013},
        {"bits above 6 are not taken", 0x0014, int16_t(0xFF80), 0x0014},
        {"nothing at all clears only bit 0", 0x0055, 0x0000, 0x0054},
    };
    for (const Case& c : cases) {
        mouevent = c.before;
        // The column comes before the row in the handler's arguments.
        MouEventHandler(c.flags, 0, 5, 6);
        EXPECT_EQ(mouevent, c.after) << c.name;
        EXPECT_EQ(moucol, 5);
        EXPECT_EQ(mourow, 6);
    }
}

TEST_F(EventHandler, DriverEventsReachTheHandlerInCells) {
    input.add("move 3 4\npress left\nrelease left\npress right\nmove 24 79\nrelease right\nclick middle\n");
    // Seven script lines give eight events, because the click is a press and a release.
    const struct { int16_t flags; BYTE row, col; } want[] = {
        {0x0015, 3, 4}, {0x0012, 3, 4}, {0x0014, 3, 4}, {0x000C, 3, 4},
        {0x000D, 24, 79}, {0x0014, 24, 79}, {0x0034, 24, 79}, {0x0054, 24, 79}};
    for (size_t i = 0; i < std::size(want); ++i) {
        pump(1);
        EXPECT_EQ(mouevent, want[i].flags) << i;
        EXPECT_EQ(mourow, want[i].row) << i;
        EXPECT_EQ(moucol, want[i].col) << i;
    }
}

TEST_F(EventHandler, CrossingAreasSwitchesMasks) {
    BEREICH areas[] = {{0, 0, 9, 4, kMenuMasks}, {10, 0, 19, 4, kMenuMasks}, {40, 0, 49, 4, kGreen}};
    defmoubereich(3, areas);
    // calls is the number of driver calls the move may cost. Going from area 0 to area 1 changes
    // mouber but costs none, as both have the same masks.
    struct Case { const char* move; BYTE area; PTRVIEW masks; int calls; } cases[] = {
        {"move 1 1", 0, kMenuMasks, 1},
        {"move 2 5", 0, kMenuMasks, 0},       // inside one area
        {"move 2 15", 1, kMenuMasks, 0},      // another area with the same masks
        {"move 2 45", 2, kGreen, 1},
        {"move 10 45", kNoArea, stdptr, 1},   // onto no area
        {"move 11 46", kNoArea, stdptr, 0},
    };
    for (const Case& c : cases) {
        int before = definitions();
        input.add(std::string(c.move) + "\n");
        pump(1);
        EXPECT_EQ(mouber, c.area) << c.move;
        EXPECT_EQ(driver_masks(), c.masks) << c.move;
        EXPECT_EQ(definitions(), before + c.calls) << c.move;
    }
}

TEST_F(EventHandler, MovingInsideOneAreaHandsNothingOver) {
    BEREICH areas[] = {{0, 0, 9, 4, kMenuMasks}};
    defmoubereich(1, areas);
    input.add("move 1 1\n");
    pump(1);
    ASSERT_EQ(driver_masks(), kMenuMasks);
    areas[0].ptr_mask = kRed;  // would show if the handler asked for the masks again
    input.add("move 3 8\nclick left\n");
    // One step for the move and two for the click.
    pump(3);
    EXPECT_EQ(driver_masks(), kMenuMasks);
}

TEST_F(EventHandler, EventDuringAnotherIsDropped) {
    BEREICH areas[] = {{0, 0, 9, 4, kMenuMasks}};
    defmoubereich(1, areas);
    int before = definitions();
    // Makes the handler believe that it is already running.
    asshand_busy = 1;
    input.add("move 1 1\npress left\n");
    pump(2);
    // Neither event is kept for later: the variables still hold their start values.
    EXPECT_EQ(mouevent, 0x0014);
    EXPECT_EQ(mourow, 12);
    EXPECT_EQ(moucol, 40);
    EXPECT_EQ(mouber, kNoArea);
    EXPECT_EQ(definitions(), before);
    asshand_busy = 0;
    input.add("release left\n");
    pump(1);
    // The press was lost, so the left button goes from released to released.
    EXPECT_EQ(mouevent, 0x0014) << "the release alone arrives";
    // The driver had followed the move to row 1, column 1 and passes that position with the
    // release, so the area is found as well.
    EXPECT_EQ(mourow, 1) << "with the pointer where the driver has it";
    EXPECT_EQ(mouber, 0);
    // The handler clears its mark on the way out; if it stayed set, later events would be dropped.
    EXPECT_EQ(asshand_busy, 0);
}
