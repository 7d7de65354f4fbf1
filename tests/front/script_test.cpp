/*
 * Checks the replay script's parser and the key names, without running a program. parse_script
 * turns a text into a list of steps or an error that names the line, and key_by_name gives a key's
 * character and scan code.
 */
#include <gtest/gtest.h>

#include "front/keys.h"
#include "front/replay.h"
#include "pc/core/state.h"
#include "pc/hardware/mouse_driver.h"

using front::Step;

TEST(ReplayScript, StepsAndKeys) {
    std::vector<Step> steps;
    std::string error;
    ASSERT_TRUE(front::parse_script("# comment\nkey Up F1 Alt+X CtrlEnter\ntext a\xc3\xa4\nmove 3 7\n"
                                    "click right\nwait 5\ndump after\n",
                                    steps, error))
        << error;
    // Four keys, two characters of text, a move, a press and a release for the one click, a wait
    // and a dump; the comment line gives no step.
    ASSERT_EQ(steps.size(), 11u);
    struct Want { Step::Kind kind; uint8_t ch, scan; } want[] = {
        {Step::key, 0, 0x48}, {Step::key, 0, 0x3B}, {Step::key, 0, 0x2D}, {Step::key, 10, 0x1C},
        {Step::key, 'a', 0x1E}, {Step::key, 0x84, 0}};
    // The two UTF-8 bytes of the a umlaut become one step, 84h in the PC's character set, with
    // scan code 0.
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(steps[i].kind, want[i].kind) << i;
        EXPECT_EQ(steps[i].code.ch, want[i].ch) << i;
        EXPECT_EQ(steps[i].code.scan, want[i].scan) << i;
    }
    EXPECT_EQ(steps[6].kind, Step::move);
    EXPECT_EQ(steps[6].row, 3);
    EXPECT_EQ(steps[6].col, 7);
    EXPECT_EQ(steps[7].kind, Step::press);
    EXPECT_EQ(steps[8].kind, Step::release);
    EXPECT_EQ(steps[8].button, pc::Button::right);
    EXPECT_EQ(steps[9].polls, 5);
    EXPECT_EQ(steps[10].label, "after");
}

TEST(ReplayScript, ErrorsNameTheLine) {
    struct Case { const char* script; const char* error; } cases[] = {
        {"key Nope\n", "line 1: unknown key Nope"},
        {"\nmove 3\n", "line 2: move needs a row and a column"},
        {"click sideways\n", "line 1: no such button"},
        {"jump\n", "line 1: unknown step jump"},
    };
    for (const Case& c : cases) {
        std::vector<Step> steps;
        std::string error;
        EXPECT_FALSE(front::parse_script(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

TEST(ReplayScript, KeysAsTheBiosDeliversThem) {
    // The name's case does not matter behind Alt+, but a plain A stays a capital. F11 does not
    // follow on from F10's 44h.
    struct Case { const char* name; uint8_t ch, scan; } cases[] = {
        {"Alt+X", 0, 0x2D}, {"alt+q", 0, 0x10}, {"Alt+1", 0, 0x78}, {"Alt+9", 0, 0x80}, {"Alt+0", 0, 0x81},
        {"CtrlPgUp", 0, 0x84}, {"CtrlPgDn", 0, 0x76}, {"F10", 0, 0x44}, {"F11", 0, 0x85},
        {"Backspace", 8, 0x0E}, {"Tab", 9, 0x0F}, {"A", 'A', 0x1E}, {"?", '?', 0x35}, {"|", '|', 0x2B},
    };
    for (const Case& c : cases) {
        pc::KeyCode k{};
        ASSERT_TRUE(front::key_by_name(c.name, k)) << c.name;
        EXPECT_EQ(k.ch, c.ch) << c.name;
        EXPECT_EQ(k.scan, c.scan) << c.name;
    }
    pc::KeyCode k{};
    EXPECT_FALSE(front::key_by_name("Alt+-", k));
    EXPECT_FALSE(front::key_by_name("F13", k));
    EXPECT_FALSE(front::key_by_name("", k));
}
