// waitmouse inside the test process: the test decides which mouse events reach
// the handler before the wait begins, which the real program gives no chance to.
#include <utility>
#include <vector>

#include "halteda/waitmouse.h"
#include "mouse/mousec.h"
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/session/runtime.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

namespace {

class WaitMouse : public PcTest {
protected:
    void SetUp() override {
        PcTest::SetUp();
        start();
    }
    // A fresh PC and library, as at program start.
    void start() {
        pc::run_exit_routines();
        power(pc::Options{});
        mouevent = 0x0014;
        ASSERT_EQ(mouinit(25, 80), 1);
    }
    void TearDown() override {
        pc::run_exit_routines();
        PcTest::TearDown();
    }
    // A button change that reaches the event handler now, before any wait.
    static void deliver(pc::Button b, bool down) {
        pc::mouse_button(b, down);
        pc::mouse_deliver_one();
    }
};

using Change = std::pair<pc::Button, bool>;

// Hands several driver events to the PC at one pump, as interrupts that fall
// between two polls of the wait on a real PC, then a key.
class Burst : public pc::Frontend {
public:
    Burst(std::vector<Change> changes, uint8_t key) : changes_(std::move(changes)), key_(key) {}
    void pump(bool) override {
        if (++pumps_ == 3) {
            for (const Change& c : changes_) {
                pc::mouse_button(c.first, c.second);
                pc::mouse_deliver_one();
            }
        } else if (pumps_ == 6) {
            pc::key_push(key_, 0);
        } else if (pumps_ > 10000) {
            throw OutOfInput{};
        }
    }
    void finish(int) override {}

private:
    std::vector<Change> changes_;
    uint8_t key_;
    int pumps_ = 0;
};

}  // namespace

TEST_F(WaitMouse, CodesOfKeysAndClicks) {
    struct Case {
        const char* input;
        int16_t code;
    } cases[] = {
        {"key a\n", 'a'},
        {"key Esc\n", 27},
        {"key F1\n", 1059},
        {"key Up\n", 1072},
        {"key Alt+X\n", 1045},
        {"click left\n", -1},
        {"click right\n", -2},
        {"click middle\n", -3},
        // The code names the buttons held at the last poll before all were up.
        {"press right\npress middle\nrelease right\nrelease middle\n", -3},
        {"press left\npress right\nrelease left\nrelease right\n", -2},
        {"press middle\npress left\nrelease middle\nrelease left\n", -1},
        {"press left\npress right\npress middle\nrelease left\nrelease middle\nrelease right\n", -2},
        {"move 3 3\nmove 4 9\nkey q\n", 'q'},
        {"press left\nkey k\n", 'k'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        start();
        input.add(c.input);
        EXPECT_EQ(waitmouse(), c.code);
    }
}

TEST_F(WaitMouse, ClickThatEndedBeforeTheWaitDoesNotEndIt) {
    deliver(pc::Button::left, true);
    deliver(pc::Button::left, false);
    ASSERT_EQ(mouevent & (kMouLeftDown | kMouLeftUp), kMouLeftUp);  // the handler saw both
    input.add("wait 50\nkey a\n");
    EXPECT_EQ(waitmouse(), 'a');
}

TEST_F(WaitMouse, ButtonHeldWhenTheWaitBeginsCountsOnRelease) {
    deliver(pc::Button::right, true);
    input.add("wait 5\nrelease right\n");
    EXPECT_EQ(waitmouse(), -2);
}

TEST_F(WaitMouse, ButtonsReleasedBetweenTwoPolls) {
    using pc::Button;
    struct Case {
        const char* name;
        std::vector<Change> before, between;
        int16_t code;
    } cases[] = {
        {"right and middle", {{Button::right, true}, {Button::middle, true}},
         {{Button::right, false}, {Button::middle, false}}, -4},
        {"all three", {{Button::left, true}, {Button::right, true}, {Button::middle, true}},
         {{Button::middle, false}, {Button::left, false}, {Button::right, false}}, -4},
        {"left and right", {{Button::left, true}, {Button::right, true}},
         {{Button::left, false}, {Button::right, false}}, -2},
        {"left and middle", {{Button::left, true}, {Button::middle, true}},
         {{Button::middle, false}, {Button::left, false}}, -3},
        // Pressed and released between two polls: never seen held, so no click.
        {"a click too quick to be seen", {}, {{Button::left, true}, {Button::left, false}}, 'z'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start();
        for (const Change& ch : c.before) deliver(ch.first, ch.second);
        Burst burst(c.between, 'z');
        pc::set_frontend(&burst);
        EXPECT_EQ(waitmouse(), c.code);
        pc::set_frontend(&input);
    }
}
