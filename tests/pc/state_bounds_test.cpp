// The shared state changed by another program while this one runs: a spoilt
// index or count is met where it is used, and the program stops as with a
// state file it cannot use, before any access outside the state.
#include <unistd.h>

#include <functional>

#include "pc/core/fault.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/kept_characters.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/seam.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

namespace {

// Each entry of a table becomes one parameterised death test. Its spoil writes a bad index or
// count into the live pc::State, its use calls the code that relies on that value, and the process
// must leave with pc::kExitBadState and a message naming the state and the entry's why.
// no_routine_call() is an event routine that does nothing, for the entry that needs one installed.
void no_routine_call() {}

void install_routine() {
    dos::REGS r{};
    r.x.ax = 0x0C;
    r.x.cx = 0xFF;
    dos::int86routine(0x33, &r, &r, no_routine_call);
}

// spoil runs in the test itself, use only inside the death statement. why is matched as a regular
// expression, so special characters in it need escaping.
struct Spoilt {
    const char* title;
    std::function<void(pc::State&)> spoil;
    std::function<void()> use;
    const char* why;
};

// An index ends one below its count: the head runs to 63, the number of keys to 64, a full buffer.
// For the nestings the message gives the value after the step: 4194304 + 1, or 0 - 1.
const Spoilt kSpoilt[] = {
    {"AKeyPushedBehindAHeadOutside", [](pc::State& s) { s.keyboard.head = 60000; },
     [] { pc::key_push('a', 0x1E); }, "the keyboard buffer's head is 60000, outside 0 to 63"},
    {"AKeyTakenAtAHeadOutside",
     [](pc::State& s) {
         s.keyboard.head = 60000;
         // One key in the buffer gives key_pop() something to take at the bad head.
         s.keyboard.count = 1;
     },
     [] { pc::key_pop(); }, "the keyboard buffer's head is 60000, outside 0 to 63"},
    {"AKeyLookedForInACountOutside", [](pc::State& s) { s.keyboard.count = 65; }, [] { pc::key_waiting(); },
     "the keyboard buffer's count of keys is 65, outside 0 to 64"},
    {"AMouseEventKeptBehindACountOutside",
     [](pc::State& s) {
         // Any process number but this one's will do as owner; the mask FFh lets the move through,
         // so that it gets as far as the count.
         s.kept_mouse.owner = getpid() + 1;  // a program waiting for this one
         s.kept_mouse.call_mask = 0xFF;
         s.kept_mouse.count = 60000;
     },
     [] {
         pc::mouse_move_to_cell(3, 3);
         pc::mouse_deliver_one();
     },
     "the count of mouse events kept for a waiting program is 60000, outside 0 to 128"},
    {"KeptMouseEventsHandedOverWithACountOutside",
     [](pc::State&) {
         install_routine();
         pc::mouse_before_child();
     },
     [] {
         // Spoilt here and not in spoil's step, so that the bad count appears between the two
         // calls, while a child would be running.
         pc::state().kept_mouse.count = 129;  // by the child
         pc::mouse_after_child();
     },
     "the count of mouse events kept for a waiting program is 129, outside 0 to 128"},
    {"AProgramCountedInAtTheLargestNesting", [](pc::State& s) { s.depth = pc::kMaxNesting; },
     [] { pc::count_in(pc::state().depth, pc::kDepthBound); },
     "the nesting of programs is 4194305, outside 0 to 4194304"},
    {"ABatchFileCountedOutBelowZero", [](pc::State& s) { s.batch_depth = 0; },
     [] { pc::count_out(pc::state().batch_depth, pc::kBatchDepthBound); },
     "the nesting of batch files is -1, outside 0 to 4194304"},
    {"AKeptLineLookedAtWithALengthOutside",
     [](pc::State& s) {
         s.kept.lines[3].serial = 1;
         s.kept.lines[3].length = 60000;
     },
     [] { pc::host_text("ls \xFE"); }, "the length of a kept line is 60000, outside 0 to 128"},
};

// googletest finds this by the namespace of Spoilt; without it a failure would print the bytes of
// the struct.
void PrintTo(const Spoilt& s, std::ostream* os) { *os << s.title; }

class SpoiltWhileRunning : public PcTest, public ::testing::WithParamInterface<Spoilt> {};

TEST_P(SpoiltWhileRunning, StopsTheProgramAtItsUse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    pc::name_state("/run/pc-state-test01");
    GetParam().spoil(pc::state());
    EXPECT_EXIT(GetParam().use(), testing::ExitedWithCode(pc::kExitBadState),
                std::string("the machine state of /run/pc-state-test01 cannot be used: ") + GetParam().why);
    // The name outlives this test in the parent process, so it is put back for the tests that
    // follow.
    pc::name_state("this PC");
}

// Titles become test names, so they must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(StateBounds, SpoiltWhileRunning, ::testing::ValuesIn(kSpoilt),
                         [](const auto& info) { return std::string(info.param.title); });

}  // namespace
