// The emulated memory and the interrupt functions: what exists answers, a
// stray access or an unknown function stops the program with a diagnostic.
#include "pc/core/fault.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

// Pokes and peeks are checked against each other and against pc::state(); after that, accesses and
// interrupt calls the emulated PC refuses run as death tests. Each of those must leave with
// pc::kExitMachineFault and print the segment:offset or the function it refused. The aliases
// MemoryDeath and InterruptsDeath give these tests a suite name of their own on the same fixture.
class Memory : public PcTest {};

TEST_F(Memory, BiosBytesAndPagesAnswer) {
    // The two bytes form one little-endian word: 12 is 0Ch in the low byte, 7 the high byte, so
    // 070Ch.
    dos::pokeb(0x40, 0x50, 12);
    dos::pokeb(0x40, 0x51, 7);
    EXPECT_EQ(dos::peek(0x40, 0x50), 0x070C) << "column in the low byte, row in the high byte";
    EXPECT_EQ(pc::state().video.cursor_row, 7);

    // 3998 is the last cell of an 80 by 25 page of two-byte cells (80 * 25 * 2 = 4000): character
    // 41h first, then attribute 1Fh.
    dos::poke(0xB800, 3998, 0x1F41);
    EXPECT_EQ(dos::peekb(0xB800, 3998), 0x41);
    EXPECT_EQ(dos::peekb(0xB800, 3999), 0x1F);
    // The same linear address through another segment:offset pair.
    EXPECT_EQ(dos::peek(0xB000, 0x8000 + 3998), 0x1F41);
    EXPECT_EQ(dos::peek(0xB000, 0), 0x0720);
}

using MemoryDeath = Memory;

TEST_F(MemoryDeath, AccessOutsideStopsWithTheAddress) {
    // The threadsafe style starts the test binary anew for each death statement, so the lines
    // before it run again in that process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(dos::peekb(0x1234, 0x0010), testing::ExitedWithCode(pc::kExitMachineFault),
                "byte read at 1234:0010, outside the emulated memory");
    EXPECT_EXIT(dos::pokeb(0xB800, 4000, 1), testing::ExitedWithCode(pc::kExitMachineFault),
                "byte write at B800:0FA0");
    // The word starts on the page's last byte and ends one past it; being half inside is not
    // enough.
    EXPECT_EXIT(dos::poke(0xB800, 3999, 1), testing::ExitedWithCode(pc::kExitMachineFault),
                "word write at B800:0F9F");
    EXPECT_EXIT(dos::peek(0x40, 0x49), testing::ExitedWithCode(pc::kExitMachineFault),
                "word read at 0040:0049");
    EXPECT_EXIT(dos::peekb(0x40, 0x17), testing::ExitedWithCode(pc::kExitMachineFault),
                "byte read at 0040:0017");
}

class Interrupts : public PcTest {};
using InterruptsDeath = Interrupts;

TEST_F(InterruptsDeath, UnknownFunctionsStopWithTheirName) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The video BIOS and DOS are named by AH, so AX 0900h gives function 09h; the mouse driver is
    // named by the whole of AX, so 000Bh.
    struct Case { int intno; uint16_t ax; const char* message; } cases[] = {
        {0x10, 0x0000, "video BIOS function 00h is not emulated"},
        {0x10, 0x0900, "video BIOS function 09h is not emulated"},
        {0x21, 0x4C00, "DOS function 4Ch is not emulated"},
        {0x33, 0x000B, "mouse driver function 000Bh is not emulated"},
        {0x16, 0x0000, "INT 16h is not emulated"},
    };
    for (const Case& c : cases) {
        dos::REGS r{};
        r.x.ax = c.ax;
        EXPECT_EXIT(dos::int86(c.intno, &r, &r), testing::ExitedWithCode(pc::kExitMachineFault),
                    c.message);
    }
    // A buffer must match the call: one given to INT 10h stops the program, and so does one
    // missing for DOS function 47h.
    dos::REGS r{};
    r.h.ah = 0x0E;
    char buffer[4];
    EXPECT_EXIT(dos::int86buf(0x10, &r, &r, buffer), testing::ExitedWithCode(pc::kExitMachineFault),
                "INT 10h takes no buffer");
    r.h.ah = 0x47;
    EXPECT_EXIT(dos::int86(0x21, &r, &r), testing::ExitedWithCode(pc::kExitMachineFault),
                "DOS function 47h called without a buffer");
}

TEST_F(Interrupts, NoMouseDriverAnswersNothingInsteadOfStopping) {
    pc::Options o;
    o.no_mouse = true;
    power(o);
    dos::REGS r{};
    r.x.ax = 0x000B;
    r.x.cx = 0x1234;
    // With a driver this function stops the program, as the table above shows; without one AX and
    // CX come back as they went in.
    EXPECT_EQ(dos::int86(0x33, &r, &r), 0x000B);
    EXPECT_EQ(r.x.cx, 0x1234);
    r.x.ax = 0;
    EXPECT_EQ(dos::int86(0x33, &r, &r), 0) << "no driver: the reset is not answered with FFFFh";
}
