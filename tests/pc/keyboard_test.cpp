// The keyboard buffer and the console reads on top of it.
#include "pc/core/state.h"
#include "pc/hardware/keyboard.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

class Keyboard : public PcTest {};

TEST_F(Keyboard, GetchDeliversExtendedKeysAsZeroThenScan) {
    struct Case { uint8_t ch, scan; int first, second; } cases[] = {
        {'a', 0x1E, 'a', -1}, {0, 0x3B, 0, 0x3B}, {0xE0, 0x48, 0, 0x48},
        // A character E0h typed as such (no scan code) is the character, not a prefix.
        {0xE0, 0, 0xE0, -1},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pc::key_push(c.ch, c.scan));
        ASSERT_TRUE(dos::kbhit());
        EXPECT_EQ(dos::getch(), c.first) << int(c.ch) << "/" << int(c.scan);
        if (c.second >= 0) {
            EXPECT_TRUE(dos::kbhit()) << "the scan code is still to be read";
            EXPECT_EQ(dos::getch(), c.second);
        }
        EXPECT_FALSE(pc::key_waiting());
    }
}

TEST_F(Keyboard, FullBufferDropsTheKeyInOrder) {
    for (int i = 0; i < pc::kKeyBufferSize; ++i) ASSERT_TRUE(pc::key_push(uint8_t('0' + i % 10), 0));
    EXPECT_FALSE(pc::key_push('X', 0));
    for (int i = 0; i < pc::kKeyBufferSize; ++i) ASSERT_EQ(dos::getch(), '0' + i % 10) << i;
    EXPECT_TRUE(pc::key_push('Y', 0)) << "the ring wraps around";
    EXPECT_EQ(dos::getch(), 'Y');
}

TEST_F(Keyboard, GetchWaitsAtPumpPointsForTheNextStep) {
    input.add("wait 3\ntext q\n");
    EXPECT_EQ(dos::getch(), 'q');
    EXPECT_GE(input.pumps, 4);
}

// A key keeps the character the terminal sent through the buffer, which any
// program of the user can write: only a character a key FEh with scan code 0
// can stand for comes out.
TEST_F(Keyboard, AKeyKeepsOnlyACharacterItsSmallSquareCanStandFor) {
    struct Case {
        const char* what;
        pc::KeyCode pushed;
        char32_t original;
    } cases[] = {
        {"a euro sign", {0xFE, 0, U'\u20AC'}, U'\u20AC'},
        {"a note, which code page 437 holds on Enter's code", {0xFE, 0, U'\u266A'}, U'\u266A'},
        {"a semicolon", {0xFE, 0, U';'}, 0},
        {"a letter code page 437 has", {0xFE, 0, U'\u00E4'}, 0},
        {"beside another character", {'a', 0x1E, U'\u20AC'}, 0},
        {"beside a scan code", {0xFE, 0x1E, U'\u20AC'}, 0},
        {"a surrogate", {0xFE, 0, char32_t(0xD800)}, 0},
        {"beyond Unicode", {0xFE, 0, char32_t(0x110000)}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pc::key_push(c.pushed));
        EXPECT_EQ(pc::key_pop().original, c.original) << c.what;
    }
}
