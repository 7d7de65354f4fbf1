// The terminal front-end end to end: a program of the PC started from a shell
// in tmux at 80 x 25, driven with keys and raw SGR mouse reports, read back
// with capture-pane.
#include <gtest/gtest.h>
#include <signal.h>

#include "pc/hardware/cp437.h"
#include "tests/terminal/tmux_fixture.h"

using terminal_test::AtTheTerminal;
using terminal_test::bin_program;
using terminal_test::PaneCell;
using terminal_test::sgr;

// The places come from the program's layout, counted from 0: the frame starts in row 2, its five
// entries fill rows 3 to 7, the colours start in row 10 and the characters in row 14, both at
// column 8.
TEST_F(AtTheTerminal, StartupPictureShowsFrameColoursAndEveryCodePage437Character) {
    start();
    EXPECT_EQ(tmux.screen().at(0).substr(0, 15), " Terminal-Test ");
    EXPECT_EQ(row(2).find("\u2554\u2550\u2550"), 0u) << row(2);
    EXPECT_NE(row(3).find("\u2551 Eins"), std::string::npos) << row(3);
    EXPECT_NE(row(7).find("F\u00fcnf"), std::string::npos) << row(7);
    for (int line = 0; line < 4; ++line) {
        std::string want;
        for (int i = 0; i < 64; ++i) want += pc::cp437_to_utf8(uint8_t(line * 64 + i));
        std::vector<PaneCell> cells = terminal_test::parse_pane(tmux.screen_escapes()).at(size_t(14 + line));
        std::string got;
        for (size_t c = 8; c < 72 && c < cells.size(); ++c) got += cells[c].text;
        EXPECT_EQ(got, want) << "code page 437 row " << line;
    }
    PaneCell title = cell(0, 1);
    EXPECT_EQ(title.fg, 11);  // yellow on blue, attribute 1Eh
    EXPECT_EQ(title.bg, 4);
    EXPECT_EQ(cell(3, 5).bg, 2) << "the highlight bar, attribute 20h";
    EXPECT_EQ(cell(2, 0).fg, 3) << "the frame, brown";
    const int cga_to_terminal[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    // These are full blocks in attributes 0 to 15, so the colour shows in the foreground alone:
    // CGA 1, blue, has to come out as terminal colour 4.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(cell(10, 8 + i).fg, cga_to_terminal[i]) << "colour " << i;
    EXPECT_TRUE(cell(12, 8).blink);
    EXPECT_EQ(tmux.format("#{mouse_any_flag}#{mouse_sgr_flag}"), "11");
    EXPECT_EQ(tmux.format("#{cursor_flag}"), "0") << "the program hides the cursor";
    EXPECT_EQ(tmux.format("#{alternate_on}"), "1") << "the alternate screen while the program runs";
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// The program acts on the release that follows a left press. Row 5 gives entry 5 - 2 - 1 = 2,
// "Drei", so the box is numbered 3, and its text stands one row below the entry, in row 6.
TEST_F(AtTheTerminal, AClickOpensTheBoxBesideTheEntry) {
    start();
    // Button code 35 is 32 for movement plus 3 for no button held; 34 further down is 32 plus 2, a
    // move with the right button down.
    tmux.bytes(sgr(35, 5, 6));  // move onto "Drei"
    tmux.bytes(sgr(0, 5, 6));
    tmux.bytes(sgr(0, 5, 6, true));
    ASSERT_TRUE(tmux.wait_for_text("Untermen\u00fc 3")) << tmux.dump();
    EXPECT_NE(row(6).find("Untermen\u00fc 3"), std::string::npos) << row(6);
    EXPECT_EQ(cell(5, 5).bg, 2) << "the bar went to the clicked entry";
    EXPECT_NE(cell(3, 5).bg, 2);
    tmux.bytes(sgr(2, 9, 9));  // right button: press and release with held buttons moving
    tmux.bytes(sgr(34, 9, 10));
    tmux.bytes(sgr(2, 9, 10, true));
    // The echo shows the event word in four hex digits, then row and column in decimal, counted
    // from 0 as in sgr().
    ASSERT_TRUE(tmux.wait_for_text("Maus 0014 9 10")) << tmux.dump();
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// Two moves are needed: the first covers an empty cell, the second uncovers it again and covers
// one inside the highlight bar. Each echo is awaited before cells are read, because the program
// handles the reports in its own time.
TEST_F(AtTheTerminal, ThePointerCellKeepsItsCharacterInTheMasksAttribute) {
    start();
    tmux.bytes(sgr(35, 12, 40));
    ASSERT_TRUE(tmux.wait_for_text("Maus 0015 12 40")) << tmux.dump();
    PaneCell under = cell(12, 40);
    EXPECT_EQ(under.fg, 0) << "black";
    EXPECT_EQ(under.bg, 5) << "on magenta, attribute 50h";
    tmux.bytes(sgr(35, 3, 2));  // onto the 'E' of "Eins", in the bar
    ASSERT_TRUE(tmux.wait_for_text("Maus 0015 3 2")) << tmux.dump();
    EXPECT_EQ(cell(3, 2).text, "E");
    EXPECT_EQ(cell(3, 2).fg, 0);
    EXPECT_EQ(cell(3, 2).bg, 5);
    EXPECT_EQ(cell(12, 40).fg, 7) << "the cell the pointer left is back to normal";
    EXPECT_EQ(cell(12, 40).bg, 0);
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// Keys without a character arrive with a zero low byte, as 5000h for Down; characters arrive as
// their code page 437 code, so a-umlaut is 0084h and not its Unicode number. Every expected echo
// differs from the others, so one left by an earlier key cannot satisfy a later wait.
TEST_F(AtTheTerminal, KeysArriveAsTheBiosDeliversThem) {
    start();
    struct Key {
        std::vector<std::string> tmux_keys;
        std::string literal;
        const char* echo;
    } table[] = {
        {{"Down"}, "", "Taste 5000"}, {{"Up"}, "", "Taste 4800"},   {{"F1"}, "", "Taste 3B00"},
        {{"F12"}, "", "Taste 8600"},  {{"Home"}, "", "Taste 4700"}, {{"PPage"}, "", "Taste 4900"},
        {{"DC"}, "", "Taste 5300"},   {{"Enter"}, "", "Taste 000D"}, {{"C-j"}, "", "Taste 000A"},
        {{"BSpace"}, "", "Taste 0008"}, {{"Tab"}, "", "Taste 0009"}, {{"M-x"}, "", "Taste 2D00"},
        {{}, "\u00e4", "Taste 0084"}, {{}, "\u00df", "Taste 00E1"}, {{}, "q", "Taste 0071"},
    };
    for (const Key& k : table) {
        // A row with a literal is typed as text; the rest are tmux key names, which must not be
        // sent literally.
        if (!k.literal.empty()) tmux.literal(k.literal);
        else tmux.keys(k.tmux_keys);
        EXPECT_TRUE(tmux.wait_for_text(k.echo)) << k.echo << "\n" << tmux.dump();
    }
    EXPECT_EQ(cell(4, 5).bg, 0) << "Down then Up leaves the bar on the first entry";
    EXPECT_EQ(cell(3, 5).bg, 2);
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// The program clears its picture before it ends, so no row of it may be printed between the
// command line and rc=0.
TEST_F(AtTheTerminal, EscEndsTheProgramAndTheShellsScreenComesBackWithNothingOfTheClearedPicture) {
    start();
    tmux.keys({"Escape"});
    expect_shell_back("0");
    EXPECT_EQ(row(0).find("PROMPT$ "), 0u) << tmux.dump();
    expect_right_below_the_command("rc=0");
}

TEST_F(AtTheTerminal, AFatalMessageStaysReadableAboveThePrompt) {
    // Typed without start_program, so the command line ends in the echo and not in "/after", and
    // the checks below have to name that ending. The typed line holds "rc=$?", so waiting for
    // "rc=1" matches only the output.
    tmux.run(bin_program("pc_termtest") + " fatal; echo \"rc=$?\"");
    ASSERT_TRUE(tmux.wait_for_text("rc=1")) << tmux.dump();
    expect_right_below_the_command("MENU.DAT fehlt!", "echo \"rc=$?\"");
    expect_right_below_the_command("rc=1", "MENU.DAT fehlt!");
}

// A picture left on the screen, its rows ending in coloured blanks and the
// cursor in the middle of its last row: on the alternate screen its text is
// printed on the normal screen below the command line, on the normal screen
// it stays where it is. Either way the blanks keep their colours, the last row
// stays whole and the shell goes on at the start of the next line.
TEST_F(AtTheTerminal, APictureLeftBehindKeepsItsColouredBlanksAndThePromptGoesBelowIt) {
    for (const char* env : {"", "PC_NOALTSCREEN=1"}) {
        SCOPED_TRACE(*env ? env : "the alternate screen");
        // Without this, "Titel" and "rc=0" of the first pass would still be on the screen when the
        // second pass looks for them.
        tmux.run("clear");
        tmux.run(env + std::string(" ") + bin_program("pc_termtest") + " picture; echo \"rc=$?\"");
        ASSERT_TRUE(tmux.wait_for_text("rc=0")) << tmux.dump();
        std::vector<std::string> rows = tmux.screen();
        // row() cuts trailing blanks, coloured ones too, so the title row compares equal to the
        // bare word; the colours are checked cell by cell below.
        int top = 0;
        while (top < int(rows.size()) && row(top) != "Titel") ++top;
        ASSERT_LT(top + 3, int(rows.size())) << tmux.dump();
        if (*env) EXPECT_EQ(top, 0) << "the picture where it stood on the PC";
        else expect_right_below_the_command("Titel", "echo \"rc=$?\"");
        for (int col = 5; col < 30; ++col) ASSERT_EQ(cell(top, col).bg, 4) << "the blue blanks after the title, column " << col;
        EXPECT_NE(cell(top, 30).bg, 4) << "the title row's blue ends there";
        for (int col = 0; col < 10; ++col) ASSERT_EQ(cell(top + 1, col).bg, 1) << "a row of red blanks, column " << col;
        EXPECT_EQ(row(top + 2), "halbe Zeile") << tmux.dump();
        // The program leaves the cursor at column 11 of the row above, right behind the text.
        // Finding rc=0 alone in its row shows that a new line was begun first.
        EXPECT_EQ(row(top + 3), "rc=0") << tmux.dump();
    }
}

TEST_F(AtTheTerminal, ASmallerTerminalShowsANoticeUntilItIsLargeEnough) {
    start();
    tmux.resize(60, 20);
    ASSERT_TRUE(tmux.wait_for_text("80 x 25")) << tmux.dump();
    tmux.keys({"Down"});  // the program goes on behind the notice
    tmux.resize(80, 25);
    ASSERT_TRUE(tmux.wait_for_text("Terminal-Test")) << tmux.dump();
    // Both the echo and the bar must show the key that was pressed while the notice covered the
    // picture.
    EXPECT_EQ(tmux.screen().at(24).find("Taste 5000"), 0u) << tmux.dump();
    EXPECT_EQ(cell(4, 5).bg, 2);
    for (const std::string& r : tmux.screen()) EXPECT_EQ(r.find("80 x 25"), std::string::npos) << "notice left over";
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// The shell reports a program ended by a signal as 128 plus its number, and SIGTERM is 15, hence
// 143. The mouse, cursor and mode checks of expect_shell_back apply here as after a normal end.
TEST_F(AtTheTerminal, SigtermGivesTheTerminalBack) {
    start();
    int pid = tmux.foreground_child();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    expect_shell_back("143");
}

// The same attribute 1Eh gives yellow on blue on the colour adapter; here only its intensity bit
// is seen, as white on black.
TEST_F(AtTheTerminal, AMonochromeAdapterShowsItsOwnAttributes) {
    start("", "PC_MONO=1");
    EXPECT_EQ(cell(0, 1).fg, 15) << "1Eh is bright on a monochrome adapter";
    EXPECT_EQ(cell(0, 1).bg, 0);
    tmux.keys({"Escape"});
    expect_shell_back("0");
}
