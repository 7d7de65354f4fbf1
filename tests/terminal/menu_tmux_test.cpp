// The menu itself at the terminal: started from a shell in tmux at 80 x 25,
// worked with the mouse and the keyboard, left with Esc.
#include <gtest/gtest.h>

#include "tests/support/pc_test.h"
#include <fstream>
#include <sstream>

#include "tests/terminal/tmux_fixture.h"

using terminal_test::bin_program;
using terminal_test::sgr;

namespace {

class MenuAtTheTerminal : public terminal_test::AtTheTerminal {
protected:
    void SetUp() override {
        home.write("MENU.DAT", fixture());
        start_program(bin_program("menuneu"), "Programme", home.path());
    }
    static std::string fixture() {
        std::ifstream in(std::string(MENU_SOURCE_DIR) + "/tests/terminal/fixtures/menu/MENU.DAT");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    testing_pc::TempDir home;
};

}  // namespace

TEST_F(MenuAtTheTerminal, StartupPictureShowsHauptmenuAndThePointer) {
    EXPECT_EQ(row(0), "\u2554" + [] { std::string s; for (int i = 0; i < 18; ++i) s += "\u2550"; return s; }() + "\u2557");
    EXPECT_EQ(row(1), "\u2551 Programme      > \u2551");
    EXPECT_EQ(row(2), "\u2551 Texte            \u2551");
    EXPECT_EQ(row(3), "\u2551 Uhrzeit          \u2551");
    EXPECT_EQ(row(4).substr(0, 3), "\u255a");
    EXPECT_EQ(cell(0, 0).fg, 3) << "frames in attribute 06h";
    EXPECT_EQ(cell(1, 2).fg, 7);
    EXPECT_EQ(cell(1, 2).bg, 0);
    EXPECT_NE(row(24).find("F1 \u00f6ffnet Hilfe"), std::string::npos) << row(24);
    EXPECT_EQ(cell(12, 40).bg, 5) << "the pointer at the driver's centre, attribute 50h";
    EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "110");
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

TEST_F(MenuAtTheTerminal, AClickOnASubmenuEntryOpensItsColumn) {
    tmux.bytes(sgr(35, 1, 5));
    tmux.bytes(sgr(0, 1, 5));
    tmux.bytes(sgr(0, 1, 5, true));
    ASSERT_TRUE(tmux.wait_for_text("Editor")) << tmux.dump();
    EXPECT_EQ(row(1), "\u2502 Programme      > >\u2551 Editor           \u2551");
    EXPECT_EQ(row(2), "\u2502 Texte            \u2502\u2551 Rechner          \u2551");
    EXPECT_EQ(cell(1, 5).bg, 2) << "the highlight bar on the opened entry";
    EXPECT_EQ(cell(1, 19).fg, 7) << "the open marker in attribute 07h";
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

TEST_F(MenuAtTheTerminal, KeysMoveTheBarAndEscEndsTheMenuWithTheTerminalRestored) {
    tmux.keys({"Down"});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(1, 5).bg == 2; })) << tmux.dump();
    tmux.keys({"Down"});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(2, 5).bg == 2; })) << tmux.dump();
    EXPECT_EQ(cell(1, 5).bg, 0);
    tmux.keys({"Escape"});
    expect_shell_back("0");
    EXPECT_EQ(row(0), "rc=0") << "the menu leaves the cleared screen";
}
