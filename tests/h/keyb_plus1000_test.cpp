// keyb in the companion programs' variant: an extended key is 1000 plus its scan code.
#include "h/h.h"
#include "pc/hardware/keyboard.h"
#include "tests/support/pc_test.h"

using namespace testing_pc;

class KeybPlus1000 : public PcTest {};

TEST_F(KeybPlus1000, KeyCodes) {
    struct Case { const char* key; int16_t code; } cases[] = {
        {"F1", 1059}, {"Up", 1072}, {"CtrlPgUp", 1132}, {"Alt+X", 1045}, {"Enter", 13}, {"x", 'x'}};
    for (const Case& c : cases) {
        input.add(std::string("key ") + c.key + "\n");
        EXPECT_EQ(keyb(), c.code) << c.key;
    }
    pc::key_push(0, 128);
    EXPECT_EQ(keyb(), 1128);
    pc::key_push(0, 255);
    EXPECT_EQ(keyb(), 1255);
}
