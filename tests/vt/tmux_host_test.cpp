// Host commands on the PC screen at a real terminal: programs of the PC
// started from a shell in tmux at 80 x 25, typed at with tmux's keys.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/support/processes.h"
#include "tests/terminal/tmux_session.h"

using terminal_test::parse_pane;
using terminal_test::TmuxSession;

namespace {

class AtTheTerminal : public ::testing::Test {
protected:
    std::string row(int r) {
        std::string text = tmux.screen().at(size_t(r));
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    // Polls until the row begins with the text. Only the beginning is compared, so Zeile 1 would
    // also accept Zeile 10; the size check covers a capture with fewer rows.
    bool row_is(int r, const std::string& text) {
        return tmux.wait_for([&](const std::vector<std::string>& rows) {
            return rows.size() > size_t(r) && rows[size_t(r)].substr(0, text.size()) == text;
        });
    }
    std::string program(const std::string& name) { return testing_pc::program_path(name); }
    testing_pc::TempDir dir;
    // Declared after dir and so destroyed before it: the session goes first, then the directory
    // its shell may have entered.
    TmuxSession tmux;
};

TEST_F(AtTheTerminal, AFullScreenProgramIsShownPagedAndLeftByKeys) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "Zeile " + std::to_string(i) + "\n";
    dir.write("lang.txt", text);
    // An empty LESS keeps the tester's own options out. The echo runs once the program has ended
    // and puts its exit code where wait_for_text can find it.
    tmux.run("cd " + dir.path() + " && LESS= " + program("command") + " /C less lang.txt; echo \"rc=$?\"");
    ASSERT_TRUE(row_is(0, "Zeile 1")) << tmux.dump();
    EXPECT_EQ(row(23), "Zeile 24");
    tmux.keys({"Space"});
    ASSERT_TRUE(row_is(0, "Zeile 25")) << tmux.dump();
    tmux.keys({"q"});
    ASSERT_TRUE(tmux.wait_for_text("rc=0")) << tmux.dump();
}

TEST_F(AtTheTerminal, TypedKeysReachTheCommandAndItsColoursAreShown) {
    // The outer shell sees \"\$x\" inside double quotes and passes on "$x" unexpanded, so the
    // inner shell fills in what was typed. The sleep keeps the result on the screen while it is
    // looked at.
    tmux.run(program("command") + " /C \"printf '\\033[31mrot\\033[0m '; read -r x; printf '[%s]' \\\"\\$x\\\"; sleep 3\"");
    ASSERT_TRUE(row_is(0, "rot")) << tmux.dump();
    std::vector<terminal_test::PaneCell> cells = parse_pane(tmux.screen_escapes()).at(0);
    ASSERT_GE(cells.size(), 3u);
    // The terminal counts in ANSI order, where red is 1, while the PC's attribute for it is 4.
    EXPECT_EQ(cells[0].fg, 1) << "red";
    tmux.literal("hallo");
    tmux.keys({"Enter"});
    ASSERT_TRUE(row_is(1, "[hallo]")) << tmux.dump();
    EXPECT_EQ(row(0), "rot hallo");
}

// What a person types reaches the command as the terminal sent it, also the
// characters code page 437 lacks or holds only on a control code.
TEST_F(AtTheTerminal, TypedCharactersOfEveryScriptReachTheCommandAsSent) {
    const std::string typed = "Grüße – € Ελλάδα 日本 😀 ♪ § ■";
    tmux.run("cd " + dir.path() + " && " + program("command") + " /C \"echo bereit; cat > k.txt\"; echo \"rc=$?\"");
    ASSERT_TRUE(row_is(0, "bereit")) << "the command runs on the PC screen\n" << tmux.dump();
    tmux.literal(typed);
    tmux.keys({"Enter", "C-d"});
    ASSERT_TRUE(tmux.wait_for_text("rc=0")) << tmux.dump();
    EXPECT_EQ(testing_pc::read_file(dir.file("k.txt")), typed + "\n");
}

// A host program's characters of every script show as it printed them,
// renditions as a terminal shows them; a DOS program reading video memory
// sees code page 437 with FEh where it lacks a character, and what a DOS
// program writes replaces what the host program put there.
TEST_F(AtTheTerminal, AHostProgramsOwnCharactersShowWhileDosSeesCodePage437) {
    // After a few lines scrolled: ßü αβ Ж 日 😀 € – on row 0, renditions on row 4, then the cursor onto 日.
    dir.write("T.BAT",
              "@echo off\r\n"
              "printf '\\033[25;1H\\n\\n\\n\\033[H\\033[2J\\303\\237\\303\\274 \\316\\261\\316\\262 \\320\\226 "
              "\\346\\227\\245 \\360\\237\\230\\200 \\342\\202\\254 \\342\\200\\223\\n\\n\\n\\n"
              "\\033[4munter\\033[0m \\033[1;7mfett\\033[0m \\033[8mgeheim\\033[0m da\\033[1;9H'\r\n"
              "pc_probe write x\r\n"
              "pc_probe seen\r\n"
              "pause\r\n");
    tmux.run("cd " + dir.path() + " && " + program("command") + " /C t");
    ASSERT_TRUE(row_is(1, "seen:")) << tmux.dump();
    EXPECT_EQ(row(0), "\u00df\u00fc \u03b1\u03b2 \u0416 x  \U0001F600 \u20ac \u2013") << "x replaced \u65e5";
    EXPECT_EQ(row(1), "seen:\u00df\u00fc \u03b1\u25a0 \u25a0 x  \u25a0  \u25a0 \u25a0");
    EXPECT_EQ(row(4), "unter fett        da");
    std::vector<terminal_test::PaneCell> cells = parse_pane(tmux.screen_escapes()).at(4);
    ASSERT_GE(cells.size(), 20u);
    EXPECT_TRUE(cells[0].underline && !cells[0].bold && !cells[0].reverse) << "unter";
    EXPECT_TRUE(cells[6].bold && cells[6].reverse && !cells[6].underline) << "fett";
    EXPECT_TRUE(!cells[18].bold && !cells[18].reverse && !cells[18].underline) << "da";
    tmux.keys({"Space"});
}

// A DOS program's output that scrolls the screen takes what host programs
// printed up with it.
TEST_F(AtTheTerminal, AHostProgramsCharactersScrollUpWithDosOutput) {
    dir.write("T.BAT", "@echo off\r\nprintf '\\033[25;1H\\342\\202\\254 \\316\\262'\r\necho x\r\npause\r\n");
    tmux.run("cd " + dir.path() + " && " + program("command") + " /C t");
    ASSERT_TRUE(row_is(24, "Press any key")) << tmux.dump();
    EXPECT_EQ(row(23), "\u20ac \u03b2x");
    tmux.keys({"Space"});
}

TEST_F(AtTheTerminal, TheRunCycleWithRealCommands) {
    // The first block lists the menu's entries; each later block gives an entry's name with a
    // colon, then its command line.
    dir.write("MENU.DAT",
              "hauptmenu:\r\nListe\r\nDatum\r\n\r\n"
              "Liste:\r\nprintf 'eins\\nzwei\\n'\r\n\r\n"
              "Datum:\r\ndate +%Y\r\n");
    tmux.run("cd " + dir.path() + " && " + program("menu") + "; echo \"rc=$?\"");
    ASSERT_TRUE(row_is(1, "\u2551 Liste")) << tmux.dump();
    tmux.keys({"Space", "Down", "Enter"});  // the bar on Datum, chosen
    ASSERT_TRUE(tmux.wait_for_text("Wenn Du gelesen hast")) << tmux.dump();
    // Four characters mean that date's output stands alone on the row, with nothing of the menu
    // left behind it.
    EXPECT_EQ(row(0).size(), 4u) << "the year, printed by date: " << row(0);
    tmux.keys({"Space"});  // the pause ends, the menu comes back
    ASSERT_TRUE(row_is(2, "\u2551 Datum")) << tmux.dump();
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for_text("rc=0")) << tmux.dump();
}

// A DOS pipe whose last command has ended while the one before it still
// runs: Ctrl-C at the terminal ends that one at once, as the shell's Ctrl-C
// ends a whole pipe.
TEST_F(AtTheTerminal, CtrlCEndsTheEarlierCommandsOfADosPipeThatStillRun) {
    const std::vector<std::string> sleep = {"sleep", "12." + std::to_string(getpid())};  // no other test's
    tmux.run(program("command") + " /C \"" + sleep[0] + " " + sleep[1] + " | true\"; echo \"rc=$?\"");
    // Only the sleep is left: the interpreter's one child.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        int interpreter = tmux.foreground_child();
        if (interpreter > 0 && !testing_pc::processes_running(sleep).empty() &&
            testing_pc::children_of(interpreter).size() == 1)
            break;
        ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "the pipe never came down to its sleep\n"
                                                             << tmux.dump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    tmux.keys({"C-c"});
    bool back = tmux.wait_for_text("rc=", std::chrono::seconds(5));  // the sleep alone takes 12
    std::vector<pid_t> left = testing_pc::processes_running(sleep);
    for (pid_t pid : left) kill(pid, SIGKILL);
    EXPECT_TRUE(back) << tmux.dump();
    EXPECT_TRUE(left.empty()) << "the sleep still ran";
}

}  // namespace
