// wait_mouevent: exact and any-bit waits, and movement counting only once the
// pointer has left the cell it was in when the wait began.
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "tests/mouse/mouse_fixture.h"

class WaitMouevent : public MouseTest {
protected:
    void SetUp() override {
        MouseTest::SetUp();
        ASSERT_EQ(mouinit(25, 80), 1);  // the pointer rests on cell 12, 40
        defmoubereich(1, areas);
    }
    BEREICH areas[1] = {{41, 13, 41, 13, kMenuMasks}};
    // The pointer on cell 12, 40 but not on its top left pixel, so that a
    // "move 12 40" step is a movement that stays in the cell.
    static void rest_inside_cell() {
        movemouse(12, 40);
        dos::REGS r{};
        r.x.ax = 0x04;
        r.x.cx = 40 * 8 + 4;
        r.x.dx = 12 * 8 + 4;
        dos::int86(0x33, &r, &r);
    }
};

TEST_F(WaitMouevent, Cases) {
    struct Case {
        const char* name;
        int16_t start;  // mouevent on entry
        BYTE typ;
        int16_t wait_event;
        const char* script;
        int16_t result;
        BYTE row, col, area;
        bool at_once;
    } cases[] = {
        {"exactly 0014h on entry", 0x0014, 0, 0x0014, "", 0x0014, 12, 40, kNoArea, true},
        {"waits until exactly 0014h", 0x0015, 0, 0x0014, "press left\nmove 2 3\nrelease left\n", 0x0014, 2, 3,
         kNoArea, false},
        {"left held on entry", 0x0012, 1, 0x0002, "", 0x0002, 12, 40, kNoArea, true},
        {"stale movement bit waits for the pointer to leave its cell", 0x0015, 1, 0x0001,
         "move 12 40\nclick left\nmove 13 41\n", 0x0001, 13, 41, 0, false},
        {"press in the starting cell ends a wait for movement or press", 0x0015, 1, 0x0003,
         "move 12 40\npress left\nrelease left\n", 0x0002, 12, 40, kNoArea, false},
        {"leaving the cell ends a wait for movement or press", 0x0014, 1, 0x0003,
         "move 13 41\n", 0x0001, 13, 41, 0, false},
    };
    for (const Case& c : cases) {
        rest_inside_cell();
        mouevent = c.start;
        input.pumps = 0;
        input.add(c.script);
        EXPECT_EQ(wait_mouevent(c.typ, c.wait_event), c.result) << c.name;
        EXPECT_EQ(ev_row, c.row) << c.name;
        EXPECT_EQ(ev_col, c.col) << c.name;
        EXPECT_EQ(ev_ber, c.area) << c.name;
        EXPECT_EQ(input.pumps == 0, c.at_once) << c.name;
        pump(3);  // what the wait left of the script
    }
}

TEST_F(WaitMouevent, MouseEventsArriveWhileAKeyWaits) {
    pc::key_push('k', 0x25);
    pc::mouse_button(pc::Button::right, true);  // pending in the driver, as from a terminal
    EXPECT_EQ(wait_mouevent(1, 0x0008), 0x0008);
    EXPECT_TRUE(pc::key_waiting()) << "the key is left for the program";
}
