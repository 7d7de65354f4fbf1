// The mouse driver (INT 33h): reset, show/hide counter, position and limits,
// text-cursor masks, and the event routine with its call mask.
#include <vector>

#include "pc/core/options.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

namespace {

// Tests the driver from both of its sides. mouse() calls INT 33h as a program would and returns
// the registers the driver left. Host input comes in as script lines or as direct pc::mouse_
// calls; it is queued, and each dos::kbhit() pumps one event to the program. record_call(), once
// installed with function 0Ch, appends the registers of each event to g_calls, which the tests
// compare with what they expect. That list is shared by the tests, so it is cleared before a new
// count begins.
dos::REGS mouse(uint16_t ax, uint16_t cx = 0, uint16_t dx = 0, uint16_t bx = 0,
                dos::MOUHAPTR routine = nullptr) {
    dos::REGS r{};
    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    dos::int86routine(0x33, &r, &r, routine);
    return r;
}

// As the event routine sees them: ax holds the condition that occurred, bx the buttons held down,
// cx and dx the pixel column and row.
struct Call { uint16_t ax, bx, cx, dx; };
std::vector<Call> g_calls;

// The routine has no parameters, so it fetches the driver's registers itself, and copies them so
// that each call keeps its own values.
void record_call() {
    const dos::REGS& r = pc::mouse_event_regs();
    g_calls.push_back(Call{r.x.ax, r.x.bx, r.x.cx, r.x.dx});
}

}  // namespace

class MouseDriver : public PcTest {
protected:
    // g_calls outlives a single test, so it is emptied here. The reset puts the pointer in the
    // centre, hidden, with full-screen limits, which later tests count on.
    void SetUp() override {
        PcTest::SetUp();
        g_calls.clear();
        mouse(0x00);
    }
    // Position as function 03h reports it.
    std::pair<int, int> position() {
        dos::REGS r = mouse(0x03);
        return {r.x.cx, r.x.dx};
    }
};

TEST_F(MouseDriver, ResetAnswersPresentAndRestoresTheDefaults) {
    // Pointer, limits and masks are first moved off their defaults, so that the checks below can
    // tell a reset from a driver that did nothing.
    mouse(0x01);
    mouse(0x04, 16, 16);
    mouse(0x07, 0, 80);
    mouse(0x0A, 0x00FF, 0x5000);
    mouse(0x0C, 0, 0, 0x7F, record_call);
    dos::REGS r = mouse(0x00);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, 3);
    EXPECT_FALSE(pc::mouse_pointer_shown()) << "a reset hides the pointer";
    // A cell is 8 by 8 pixels: 320 / 8 is column 40, and 100 / 8 is 12.5, cut to row 12.
    EXPECT_EQ(position(), std::make_pair(320, 100)) << "centred: cell row 12, column 40";
    EXPECT_EQ(pc::mouse_cell_row(), 12);
    EXPECT_EQ(pc::mouse_cell_col(), 40);
    EXPECT_EQ(pc::mouse_screen_mask(), 0x77FF);
    EXPECT_EQ(pc::mouse_cursor_mask(), 0x7700);
    // Under the column limit of 80 set above, 639 would come back as 80.
    mouse(0x04, 639, 199);
    EXPECT_EQ(position(), std::make_pair(639, 199)) << "limits back to the whole screen";
    input.add("move 1 1\n");
    dos::kbhit();
    EXPECT_TRUE(g_calls.empty()) << "the reset removed the event routine";
    EXPECT_EQ(position(), std::make_pair(8, 8)) << "the pointer still moves";
}

TEST_F(MouseDriver, ShowAndHideCount) {
    // The cases fit a counter that a reset sets to -1, that shows the pointer at 0 and never rises
    // above 0. So "ssh" hides (0, 0, -1), and "hhss" ends at -1, still hidden.
    struct Case { const char* calls; bool shown; } cases[] = {
        {"", false}, {"s", true}, {"ss", true}, {"ssh", false}, {"hs", false},
        {"hss", true}, {"hhss", false}, {"hhsss", true},
    };
    for (const Case& c : cases) {
        mouse(0x00);
        for (const char* p = c.calls; *p; ++p) mouse(*p == 's' ? 0x01 : 0x02);
        EXPECT_EQ(pc::mouse_pointer_shown(), c.shown) << "after " << c.calls;
    }
}

TEST_F(MouseDriver, PositionClampedToTheLimits) {
    // In the last case FFF8h counts as -8 and is clamped to 0; taken as unsigned 65528 it would
    // end at 632.
    struct Case {
        uint16_t x_lo, x_hi, y_lo, y_hi;  // as handed to 07h and 08h
        uint16_t set_x, set_y;
        int want_x, want_y;
    } cases[] = {
        {80, 160, 16, 40, 100, 20, 100, 20},
        {80, 160, 16, 40, 0, 0, 80, 16},
        {80, 160, 16, 40, 600, 190, 160, 40},
        {160, 80, 40, 16, 600, 190, 160, 40},  // limits the wrong way round are swapped
        {0, 632, 0, 192, 0xFFF8, 0, 0, 0},     // negative positions are clamped too
    };
    for (const Case& c : cases) {
        // Without the reset, the limits of the case before would still hold while the new ones are
        // set one axis at a time.
        mouse(0x00);
        mouse(0x07, c.x_lo, c.x_hi);
        mouse(0x08, c.y_lo, c.y_hi);
        mouse(0x04, c.set_x, c.set_y);
        EXPECT_EQ(position(), std::make_pair(c.want_x, c.want_y))
            << c.x_lo << "-" << c.x_hi << " " << c.set_x << "," << c.set_y;
    }
}

TEST_F(MouseDriver, NewLimitsPullThePointerInAndHoldHostMoves) {
    // No position is set here: the limits alone pull the pointer from (320, 100) to (79, 39). The
    // host move to row 24, column 79 means pixel (632, 192) and is held at the same corner, which
    // is cell row 39 / 8 = 4, column 79 / 8 = 9.
    mouse(0x07, 0, 79);
    mouse(0x08, 0, 39);
    EXPECT_EQ(position(), std::make_pair(79, 39));
    input.add("move 24 79\n");
    dos::kbhit();
    EXPECT_EQ(position(), std::make_pair(79, 39));
    EXPECT_EQ(pc::mouse_cell_row(), 4);
    EXPECT_EQ(pc::mouse_cell_col(), 9);
}

// A host pointer is on the screen: a move to a cell beyond it (a replay
// script's "move 2147483647 5") stands at the edge, even where the driver's
// limits reach further.
TEST_F(MouseDriver, HostMovesBeyondTheScreenStandAtItsEdge) {
    mouse(0x07, 0, 30000);
    mouse(0x08, 0, 30000);
    // The cell has to be brought to rows 0 to 24 and columns 0 to 79 before it is multiplied by 8,
    // as the largest int would overflow. Row 30 becomes 24, so y is 192; column 80 becomes 79, so
    // x is 632.
    struct Case { int row, col, x, y; } cases[] = {
        {2147483647, 5, 40, 192}, {-2147483647 - 1, 2147483647, 632, 0}, {30, -4, 0, 192}, {3, 80, 632, 24},
    };
    for (const Case& c : cases) {
        pc::mouse_move_to_cell(c.row, c.col);
        pc::mouse_deliver_one();
        EXPECT_EQ(position(), std::make_pair(c.x, c.y)) << c.row << " " << c.col;
    }
}

TEST_F(MouseDriver, EventRoutineGetsOnlyItsConditionsWithTheDriversRegisters) {
    // Each condition is one bit of the mask: 01h a move, then press and release of left (02h,
    // 04h), right (08h, 10h) and middle (20h, 40h). Mask 15h is 01h + 04h + 10h: moves and the
    // releases of left and right.
    struct Case { uint16_t mask; std::vector<uint16_t> want_ax; } cases[] = {
        {0x7F, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40}},
        {0x02, {0x02}},
        {0x15, {0x01, 0x04, 0x10}},
        {0x00, {}},
    };
    for (const Case& c : cases) {
        power(pc::Options{});
        g_calls.clear();
        mouse(0x00);
        mouse(0x0C, c.mask, 0, 0, record_call);
        input.add("move 3 4\nclick left\nclick right\nclick middle\n");
        // Seven pumps for seven events: one move, and a press and a release for each of three
        // clicks.
        for (int i = 0; i < 7; ++i) dos::kbhit();
        ASSERT_EQ(g_calls.size(), c.want_ax.size()) << "mask " << c.mask;
        for (size_t i = 0; i < g_calls.size(); ++i) EXPECT_EQ(g_calls[i].ax, c.want_ax[i]) << i;
    }
    // With every condition: the button state and the pixel position of each call.
    const Call want[] = {{0x01, 0, 32, 24}, {0x02, 1, 32, 24}, {0x04, 0, 32, 24}, {0x08, 2, 32, 24},
                         {0x10, 0, 32, 24}, {0x20, 4, 32, 24}, {0x40, 0, 32, 24}};
    power(pc::Options{});
    g_calls.clear();
    mouse(0x00);
    mouse(0x0C, 0x7F, 0, 0, record_call);
    input.add("move 3 4\nclick left\nclick right\nclick middle\n");
    for (int i = 0; i < 7; ++i) dos::kbhit();
    ASSERT_EQ(g_calls.size(), 7u);
    // Row 3, column 4 is pixel x 4 * 8 = 32, y 3 * 8 = 24. BX is the state after the event: 1
    // left, 2 right, 4 middle, and 0 once the button is released.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(g_calls[i].ax, want[i].ax) << i;
        EXPECT_EQ(g_calls[i].bx, want[i].bx) << i;
        EXPECT_EQ(g_calls[i].cx, want[i].cx) << i;
        EXPECT_EQ(g_calls[i].dx, want[i].dx) << i;
    }
}

TEST_F(MouseDriver, OneEventPerPumpAndNoneForNoChange) {
    mouse(0x0C, 0x7F, 0, 0, record_call);
    // Nothing is pumped until all six calls are made, so a repeat has to be judged against the
    // events still queued, not against what the program has seen so far.
    pc::mouse_move_to_cell(2, 2);
    pc::mouse_button(pc::Button::left, true);
    pc::mouse_button(pc::Button::left, true);  // already down: no event
    pc::mouse_button(pc::Button::left, false);
    pc::mouse_move_to_cell(2, 2);  // already there: no event
    pc::mouse_move_to_cell(3, 2);
    const uint16_t want[] = {0x01, 0x02, 0x04, 0x01};
    // The count is checked after each pump: two events in one pump, or a pump spent on a repeat,
    // would show at once.
    for (size_t i = 0; i < std::size(want); ++i) {
        dos::kbhit();
        ASSERT_EQ(g_calls.size(), i + 1) << "pump " << i;
        EXPECT_EQ(g_calls[i].ax, want[i]);
    }
    EXPECT_FALSE(pc::mouse_event_pending());
}

// A key waiting in the buffer does not hold the mouse back: a program that
// polls without reading keys still sees mouse events.
TEST_F(MouseDriver, KbhitPumpsWhileAKeyWaits) {
    mouse(0x0C, 0x7F, 0, 0, record_call);
    pc::key_push('k', 0x25);
    pc::mouse_button(pc::Button::left, true);
    EXPECT_TRUE(dos::kbhit());
    EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(MouseDriver, SetSpeedAndTextCursorTakeTheirRegisters) {
    mouse(0x0F, 4, 4);
    // The helper takes CX, DX and then BX: the screen mask, the cursor mask and the cursor type,
    // where 0 is the software cursor.
    mouse(0x0A, 0x1234, 0x5678, 0);
    EXPECT_EQ(pc::mouse_screen_mask(), 0x1234);
    EXPECT_EQ(pc::mouse_cursor_mask(), 0x5678);
    mouse(0x0A, 0x1111, 0x2222, 1);  // a hardware cursor is not offered: masks stay
    EXPECT_EQ(pc::mouse_screen_mask(), 0x1234);
    // The refused hardware cursor counts as a definition too, so the two calls give 2.
    EXPECT_EQ(pc::mouse_text_cursor_definitions(), 2);
}
