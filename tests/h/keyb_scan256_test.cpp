// keyb in the menu's variant: an extended key is its scan code times 256.
#include "h/h.h"
#include "pc/hardware/keyboard.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

class KeybScan256 : public PcTest {};

TEST_F(KeybScan256, KeyCodes) {
    // CtrlPgUp has scan code 84h: 132 * 256 = 33792, which in 16 bits with a sign is 33792 - 65536
    // = -31744.
    struct Case { const char* key; int16_t code; } cases[] = {
        {"F1", 15104}, {"Up", 18432}, {"Down", 0x5000}, {"Left", 0x4B00}, {"Right", 0x4D00},
        {"Home", 0x4700}, {"End", 0x4F00}, {"Ins", 0x5200}, {"Del", 0x5300}, {"Alt+X", 0x2D00},
        {"CtrlPgUp", -31744}, {"Enter", 13}, {"CtrlEnter", 10}, {"Esc", 27},
        {"Backspace", 8}, {"Space", 32}, {"a", 'a'},
    };
    for (const Case& c : cases) {
        input.add(std::string("key ") + c.key + "\n");
        EXPECT_EQ(keyb(), c.code) << c.key;
    }
}

TEST_F(KeybScan256, HighScanCodesComeOutNegative) {
    // The scan code decides, not the character: E0h with 48h is an extended key like Up, 72 * 256
    // = 18432. With scan code 0 the character itself comes back and stays positive.
    struct Case { uint8_t ch, scan; int16_t code; } cases[] = {
        {0, 128, -32768}, {0, 255, -256}, {0xE0, 0x48, 18432}, {0x84, 0, 0x84}, {0xE0, 0, 0xE0}};
    for (const Case& c : cases) {
        pc::key_push(c.ch, c.scan);
        EXPECT_EQ(keyb(), c.code) << int(c.scan);
    }
}
