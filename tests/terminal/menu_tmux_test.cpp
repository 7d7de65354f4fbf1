// The menu itself at the terminal: started from a shell in tmux at 80 x 25,
// worked with the mouse and the keyboard, left with Esc.
#include <gtest/gtest.h>

#include "tests/support/dos_text.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/tmux_fixture.h"

using terminal_test::bin_program;
using terminal_test::sgr;

namespace {

std::string menu_fixture() {
    return testing_pc::read_file(std::string(MENU_SOURCE_DIR) + "/tests/terminal/fixtures/menu/MENU.DAT");
}

class MenuAtTheTerminal : public terminal_test::AtTheTerminal {
protected:
    // MENU.DAT is written before the program starts, because the program is given this directory
    // as it launches.
    void SetUp() override {
        home.write("MENU.DAT", menu_fixture());
        start_program(bin_program("menuneu"), "Programme", home.path());
    }
    testing_pc::TempDir home;
};

}  // namespace

TEST_F(MenuAtTheTerminal, StartupPictureShowsHauptmenuAndThePointer) {
    // The frame is 20 columns wide: a corner, 18 bars and a corner. Each bar is three bytes of
    // UTF-8, so std::string(18, c) can't build the run and a loop appends it.
    EXPECT_EQ(row(0), "\u2554" + [] { std::string s; for (int i = 0; i < 18; ++i) s += "\u2550"; return s; }() + "\u2557");
    EXPECT_EQ(row(1), "\u2551 Programme      > \u2551");
    EXPECT_EQ(row(2), "\u2551 Texte            \u2551");
    EXPECT_EQ(row(3), "\u2551 Uhrzeit          \u2551");
    // Three bytes are one box character in UTF-8, so this compares just the lower left corner.
    EXPECT_EQ(row(4).substr(0, 3), "\u255a");
    EXPECT_EQ(cell(0, 0).fg, 3) << "frames in attribute 06h";
    EXPECT_EQ(cell(1, 2).fg, 7);
    EXPECT_EQ(cell(1, 2).bg, 0);
    EXPECT_NE(row(24).find("F1 \u00f6ffnet Hilfe"), std::string::npos) << row(24);
    EXPECT_EQ(cell(12, 40).bg, 5) << "the pointer at the driver's centre, attribute 50h";
    // The three flags print side by side: 1 for reporting of all mouse motion, 1 for SGR encoding,
    // 0 for a hidden cursor.
    EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"), "110");
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

TEST_F(MenuAtTheTerminal, AClickOnASubmenuEntryOpensItsColumn) {
    // Button code 35 is motion (32) with no button held (3). The pointer therefore moves to the
    // entry first, and then the left button goes down and up there.
    tmux.bytes(sgr(35, 1, 5));
    tmux.bytes(sgr(0, 1, 5));
    tmux.bytes(sgr(0, 1, 5, true));
    ASSERT_TRUE(tmux.wait_for_text("Editor")) << tmux.dump();
    // The open column takes over the double frame and its parent falls back to a single one. The
    // second > stands in column 19, where the parent's right frame would be.
    EXPECT_EQ(row(1), "\u2502 Programme      > >\u2551 Editor           \u2551");
    EXPECT_EQ(row(2), "\u2502 Texte            \u2502\u2551 Rechner          \u2551");
    EXPECT_EQ(cell(1, 5).bg, 2) << "the highlight bar on the opened entry";
    EXPECT_EQ(cell(1, 19).fg, 7) << "the open marker in attribute 07h";
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

TEST_F(MenuAtTheTerminal, KeysMoveTheBarAndEscEndsTheMenuWithTheTerminalRestored) {
    tmux.keys({"Down"});
    // The key is handled some time after it is sent, so the colour is polled. The lambda ignores
    // the rows it is handed because text carries no colour; cell() supplies it.
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(1, 5).bg == 2; })) << tmux.dump();
    tmux.keys({"Down"});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(2, 5).bg == 2; })) << tmux.dump();
    EXPECT_EQ(cell(1, 5).bg, 0);
    tmux.keys({"Escape"});
    expect_shell_back("0");
    expect_right_below_the_command("rc=0");  // the menu's cleared screen leaves nothing
}

// The menu waits for input without polling: the pass that put the bar where
// the pointer went ends before the next input comes, so Down goes on from the
// entry under the pointer, not from the row before the move.
TEST_F(MenuAtTheTerminal, DownAfterAMouseMoveGoesBelowTheEntryUnderThePointer) {
    tmux.bytes(sgr(35, 2, 5));
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(2, 5).bg == 2; })) << tmux.dump();
    tmux.keys({"Down"});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(3, 5).bg == 2; })) << tmux.dump();
    EXPECT_EQ(cell(1, 5).bg, 0);
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// F1 with the bar put on Texte by keys, the help paged with Space, Space at
// the waiting message: the bar is back at once, and a click where the hidden
// pointer stands runs the entry (the menu hands it over and ends).
TEST_F(MenuAtTheTerminal, AfterTheHelpTheBarIsBackAndTheFirstClickRunsItsEntry) {
    home.write("menu.hlp", testing_pc::numbered(30));
    tmux.keys({"Down", "Down"});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return cell(2, 5).bg == 2; })) << tmux.dump();
    tmux.keys({"F1"});
    ASSERT_TRUE(tmux.wait_for_text("-- More --")) << tmux.dump();
    tmux.keys({"Space"});
    ASSERT_TRUE(tmux.wait_for_text("Ich warte nur auf einen")) << tmux.dump();
    tmux.keys({"Space"});
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) {
        return row(2).find("Texte") != std::string::npos && cell(2, 5).bg == 2;
    })) << tmux.dump();
    tmux.bytes(sgr(0, 2, 10));
    tmux.bytes(sgr(0, 2, 10, true));
    expect_shell_back("0");
    EXPECT_NE(home.read("MENU2.BAT").find("echo Texte"), std::string::npos);
}

namespace {

// The shell's screen before `menu`: 30 numbered lines, more than the pane holds.
class MenuFromTheShell : public terminal_test::AtTheTerminal {
protected:
    // Starts nothing yet, so that each test can choose what is on the screen and which environment
    // the menu gets.
    void SetUp() override { home.write("MENU.DAT", menu_fixture()); }
    void print_lines_then_menu(const std::string& env) {
        tmux.run("for i in $(seq 1 30); do echo \"line $i\"; done");
        ASSERT_TRUE(tmux.wait_for_text("line 30")) << tmux.dump();
        // The assignment stands before the program's path, so the shell sets it for this one
        // command. An empty env leaves just a leading blank.
        start_program(env + " " + bin_program("menu"), "Programme", home.path());
    }
    // The pane's history and screen, from the first line printed on.
    std::vector<std::string> everything() {
        std::vector<std::string> rows = tmux.history_and_screen();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == "line 1") return std::vector<std::string>(rows.begin() + long(i), rows.end());
        return {};
    }
    testing_pc::TempDir home;
};

// A failed ASSERT leaves only this helper, not the test that called it. A caller that indexes
// further rows has to check the size itself.
void expect_the_lines_in_order(const std::vector<std::string>& rows) {
    ASSERT_GE(rows.size(), 30u);
    for (int i = 0; i < 30; ++i) EXPECT_EQ(rows[size_t(i)], "line " + std::to_string(i + 1));
}

}  // namespace

TEST_F(MenuFromTheShell, TheShellsScreenAndScrollbackAreThereAfterTheMenu) {
    print_lines_then_menu("");
    EXPECT_EQ(tmux.format("#{alternate_on}"), "1");
    tmux.keys({"Escape"});
    expect_shell_back("0");
    std::vector<std::string> rows = everything();
    expect_the_lines_in_order(rows);
    // Index 30 is the row after the 30 lines, so at least 31 rows must exist before it is read.
    ASSERT_GE(rows.size(), 31u);
    EXPECT_EQ(rows[30].find("PROMPT$ "), 0u) << "the line that started the menu comes next";
    expect_right_below_the_command("rc=0");  // the menu's cleared picture leaves nothing
}

TEST_F(MenuFromTheShell, OnTheNormalScreenTheLinesGoToTheScrollbackAndThePictureStays) {
    print_lines_then_menu("PC_NOALTSCREEN=1");
    EXPECT_EQ(tmux.format("#{alternate_on}"), "0");
    // Checked while the menu is still up: drawing on the normal screen must already have pushed
    // the lines into the scrollback.
    expect_the_lines_in_order(everything());
    tmux.keys({"Escape"});
    expect_shell_back("0");
    std::vector<std::string> rows = everything();
    expect_the_lines_in_order(rows);
    EXPECT_EQ(row(0), "rc=0") << "the menu's cleared screen stays, the prompt at its top";
}

// A locale whose character set is not UTF-8: frames in the terminal's line
// drawing (tmux shows its letters in capture-pane), other characters as close
// ASCII stand-ins, no byte of UTF-8 anywhere.
TEST_F(MenuFromTheShell, WithoutUtf8TheFramesUseLineDrawingAndNoUtf8ReachesTheTerminal) {
    start_program("LANG=C " + bin_program("menuneu"), "Programme", home.path());
    // In the line drawing set l, k, m and j are the corners, q is the horizontal bar and x the
    // vertical one.
    EXPECT_EQ(row(0), "l" + std::string(18, 'q') + "k");
    EXPECT_EQ(row(1), "x Programme      > x");
    EXPECT_EQ(row(4), "m" + std::string(18, 'q') + "j");
    std::vector<std::string> escapes = tmux.screen_escapes();
    // 0Eh is shift-out, which selects the line drawing set. The hex escape ends before the l
    // because l is no hex digit; a letter from a to f would be swallowed by it.
    EXPECT_NE(escapes.at(0).find("\x0el"), std::string::npos) << "line drawing switched on: " << escapes.at(0);
    EXPECT_NE(row(24).find("F1 offnet Hilfe"), std::string::npos) << row(24);
    // The bytes are taken as unsigned char: as signed char, those from 80h up would be negative
    // and pass the comparison.
    for (const std::string& r : tmux.screen())
        for (unsigned char c : r) ASSERT_LT(c, 0x80) << "UTF-8 on the screen: " << r;
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// docs/linux-users.md, "The file": a character code page 437 lacks is ■ in
// the menu's column and in what DOS's echo writes, while a host program's
// output shows it as printed. The page holds the example as it is run here.
TEST_F(MenuFromTheShell, TheLinuxUsersPagesCharactersShowAsThePageSays) {
    const std::string printf_line = "printf '%s\\n' \"\u3053\u3093\u306b\u3061\u306f \U0001F680\"";
    const std::string echo_line = "echo \u3053\u3093\u306b\u3061\u306f";
    std::string page = testing_pc::read_file(std::string(MENU_SOURCE_DIR) + "/docs/linux-users.md");
    for (const std::string& words :
         {"`" + printf_line + "` shows `\u3053\u3093\u306b\u3061\u306f \U0001F680`", "`" + echo_line + "` shows `\u25a0\u25a0\u25a0\u25a0\u25a0`"})
        EXPECT_NE(page.find(words), std::string::npos) << "not on the page: " << words;
    home.write("MENU.DAT", "hauptmenu:\n\u65e5\u672c\u8a9e\n\n\u65e5\u672c\u8a9e:\n" + printf_line + "\n" + echo_line + "\n");
    start_program(bin_program("menu"), "\u25a0\u25a0\u25a0", home.path());
    EXPECT_EQ(row(1), "\u2551 \u25a0\u25a0\u25a0              \u2551");
    tmux.bytes(sgr(0, 1, 5));
    tmux.bytes(sgr(0, 1, 5, true));
    ASSERT_TRUE(tmux.wait_for_text("Wenn Du gelesen hast")) << tmux.dump();
    EXPECT_EQ(row(0), "\u3053\u3093\u306b\u3061\u306f \U0001F680");
    EXPECT_EQ(row(1), "\u25a0\u25a0\u25a0\u25a0\u25a0");
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text("\u25a0\u25a0\u25a0")) << tmux.dump();
    tmux.keys({"Escape"});
    expect_shell_back("0");
}
