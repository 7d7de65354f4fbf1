// The front-ends' block of the state: the first layout asked for on a fresh
// state is the state's; any other one is a programming error.
#include <cstring>

#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

class FrontendBlock : public PcTest {};

TEST_F(FrontendBlock, TheFirstLayoutIsRecordedAndGivesTheBlockBesideTheMachinesState) {
    const pc::FrontendLayout layout{100, 3};
    void* block = pc::frontend_block(layout);
    EXPECT_EQ(block, static_cast<void*>(pc::state().frontend));
    EXPECT_EQ(pc::state().header.frontend_size, 100);
    EXPECT_EQ(pc::state().header.frontend_version, 3);
    // Fills all 100 bytes, so the second request shows that asking again with the same layout
    // gives the same address and does not clear the block: byte 99, the last one, still holds A5.
    std::memset(block, 0xA5, layout.size);
    EXPECT_EQ(pc::frontend_block(layout), block);
    EXPECT_EQ(static_cast<uint8_t*>(block)[layout.size - 1], 0xA5);
}

using FrontendBlockDeath = FrontendBlock;

TEST_F(FrontendBlockDeath, AnotherLayoutOrOneTooLargeStopsTheProgram) {
    // The threadsafe style starts the test binary anew for each death test, and that child runs
    // this body from its top, so it records the 100-byte layout itself before the call that must
    // fail.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* title;
        pc::FrontendLayout layout;
        // A regular expression looked for in the child's stderr, so a part of the message is
        // enough.
        const char* diagnostic;
    } cases[] = {
        {"another version", {100, 4}, "laid out as version 3 of 100 bytes, not as version 4 of 100"},
        {"another size", {101, 3}, "laid out as version 3 of 100 bytes, not as version 3 of 101"},
        {"larger than the room", {uint16_t(pc::kFrontendBlockBytes + 1), 3}, "does not fit the state's"},
        {"empty", {0, 3}, "a front-end block of 0 bytes does not fit"},
    };
    pc::frontend_block({100, 3});
    for (const Case& c : cases)
        EXPECT_EXIT(pc::frontend_block(c.layout), testing::ExitedWithCode(pc::kExitMachineFault), c.diagnostic)
            << c.title;
}
