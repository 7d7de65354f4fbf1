/*
 * Tests the demo directory in three ways: by parsing its MENU.DAT and help text directly, by
 * running the menu from key scripts and searching the screen dumps, and by starting tools/demo.sh
 * from a shell. sections_of turns the blocks of MENU.DAT into a map, which the structure test
 * walks from "hauptmenu" downwards. The key-script tests derive from DemoHome and work in a
 * temporary copy, so what the menu writes there stays out of the source tree. The demo.sh tests go
 * by exit status and, at a terminal, by what appears in tmux.
 */
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "pc/dos/text.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/tmux_session.h"

namespace {

const std::string kDemo = std::string(MENU_SOURCE_DIR) + "/demo";

// The sections of a MENU.DAT as the menu reads it (its code page 437 text):
// header line (without ':') to body lines.
std::map<std::string, std::vector<std::string>> sections_of(const std::string& file) {
    // `current` is the parser's state: empty means the next non-blank line is a header, and a
    // blank line sets it back. "Uhr:", "date" and a blank line give {"Uhr": {"date"}}. The checks
    // are EXPECT because ASSERT needs a function returning void.
    std::string text;
    EXPECT_TRUE(pc::utf8_as_cp437(file, text)) << "the demo's MENU.DAT is UTF-8";
    std::map<std::string, std::vector<std::string>> sections;
    std::string current;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline takes off the LF, so a blank CR LF line arrives as a lone CR, and an empty
        // string here means a bare LF.
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "CR LF line end: " << line;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Measured after the conversion, where an umlaut is one byte and one column; in UTF-8 it
        // would count as two.
        EXPECT_LE(line.size(), 79u) << line;
        if (line.empty()) {
            current.clear();
        } else if (current.empty()) {
            EXPECT_EQ(line.back(), ':') << "a block begins with its header: " << line;
            current = line.substr(0, line.size() - 1);
            EXPECT_EQ(sections.count(current), 0u) << "twice: " << current;
            // Creates the section even if no body follows, so that count() finds a header without
            // lines.
            sections[current];
        } else {
            sections[current].push_back(line);
        }
    }
    return sections;
}

// Fifteen characters stand before the mark. The length is tested first, since a short leaf name
// has no index 15.
bool is_submenu_entry(const std::string& e) { return e.size() >= 16 && e[15] == '>'; }

TEST(DemoMenuDat, EveryEntryHasItsSectionAndFitsItsColumn) {
    auto sections = sections_of(testing_pc::read_file(kDemo + "/MENU.DAT"));
    ASSERT_TRUE(sections.count("hauptmenu"));
    std::vector<std::string> menus{"hauptmenu"};
    int leaves = 0, batch = 0;
    // The list grows while it is walked, breadth first; an index stays good when push_back moves
    // the storage. `entries` refers into the map, which does not grow here because a submenu is
    // queued after its section was found.
    for (size_t i = 0; i < menus.size(); ++i) {
        const auto& entries = sections[menus[i]];
        EXPECT_LE(entries.size(), 22u) << menus[i];
        for (const std::string& e : entries) {
            EXPECT_LE(e.size(), 17u) << e;
            // back() needs a non-empty string, which holds because sections_of ends a block at a
            // blank line instead of storing it.
            EXPECT_NE(e.back(), ' ') << "read back without trailing blanks: " << e;
            if (is_submenu_entry(e)) {
                ASSERT_TRUE(sections.count(e)) << "no section for the submenu entry " << e;
                menus.push_back(e);
            } else {
                ++leaves;
                // A leaf "X" needs either "X:" or "X-b:"; having both fails just as having neither
                // does.
                bool ordinary = sections.count(e) > 0, marked = sections.count(e + "-b") > 0;
                EXPECT_TRUE(ordinary != marked) << "one command section for the leaf " << e;
                batch += marked;
            }
        }
    }
    EXPECT_GE(menus.size(), 10u) << "deep enough to hide levels";
    EXPECT_GE(leaves, 20);
    EXPECT_EQ(batch, 1);
}

// A user who edits them in a Linux editor keeps them intact.
TEST(DemoMenuDat, TheHelpTextIsGermanInUtf8) {
    std::string help = testing_pc::read_file(kDemo + "/menu.hlp"), text;
    ASSERT_TRUE(pc::utf8_as_cp437(help, text));
    EXPECT_NE(text.find("Men\x81"), std::string::npos) << "Menü, as the PC reads it";
}

class DemoHome : public ::testing::Test {
protected:
    // The target directory exists already, so the contents of demo land directly in it, with
    // MENU.DAT at the top of home.path().
    void SetUp() override { std::filesystem::copy(kDemo, home.path(), std::filesystem::copy_options::recursive); }
    testing_pc::TempDir home;
};

TEST_F(DemoHome, TheDeepPathShiftsTheColumnsAndStopsAtLevelNine) {
    std::string script = "wait 10\nkey Space Down Down Right\n";
    // Eight rounds, for levels 2 to 9; the single "Down Right" before the second dump is the step
    // past level nine.
    for (int level = 2; level <= 9; ++level) script += "key Down Right\n";
    script += "wait 10\ndump tief\nkey Down Right\nwait 10\ndump zuviel\nkey Space\nwait 5\nkey Esc\n";
    auto r = testing_pc::run_program("menuneu", {}, script, home.path());
    EXPECT_EQ(r.exit_code, 0);
    std::string deep = r.dumps.substr(r.dumps.find(" tief ==="));
    EXPECT_NE(deep.find("<<<<<<<<"), std::string::npos) << "the back entry";
    EXPECT_NE(deep.find("Ausgabe 9"), std::string::npos);
    // `deep` runs on into the later dump, so it is cut at the first attribute part: what remains
    // is the text of "tief" alone, from which the top menu must have been shifted out.
    EXPECT_EQ(deep.substr(0, deep.find("--- attributes")).find("hauptmenu"), std::string::npos);
    EXPECT_NE(r.dumps.find("Das war eine Ebene zuviel"), std::string::npos);
}

TEST_F(DemoHome, RealCommandsOfTheDemoRunOnThePcScreen) {
    // Datum und Zeit, through MENU.BAT, MENU2.BAT and the pause after it.
    auto r = testing_pc::run_program("command", {"/C", "menu"},
                                     "wait 10\nkey Space Down Down Down Enter\nwait 10\ndump pause\nkey Space\nwait 10\nkey Esc\n",
                                     home.path());
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    std::string pause = r.dumps.substr(r.dumps.find(" pause ==="));
    // The text must begin right after the dump's header line, in the screen's first column: with
    // the line end at index 10 it has to be found at 11. Text not found gives npos and fails too.
    EXPECT_EQ(pause.find("Heute ist der "), pause.find('\n') + 1) << pause.substr(0, 400);
    EXPECT_NE(pause.find("Wenn Du gelesen hast"), std::string::npos);
}

TEST_F(DemoHome, TheShellLinesColumnRunsLinesForTheShell) {
    // System, Shell-Zeilen, Rechnen: arithmetic of the shell, then Pipe und Fehler.
    std::string open_column = "wait 10\nkey Space Down Right\nkey Down Down Down Down Down Right\n";
    auto r = testing_pc::run_program("command", {"/C", "menu"},
                                     open_column + "key Down Enter\nwait 10\ndump rechnen\nkey Space\nwait 10\n"
                                                   "key Down Enter\nwait 10\ndump pipe\nkey Space\nwait 10\nkey Esc\n",
                                     home.path());
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    std::string rechnen = r.dumps.substr(r.dumps.find(" rechnen ==="));
    EXPECT_EQ(rechnen.find("6 mal 7 ist 42, 2 hoch 10 ist 1024."), rechnen.find('\n') + 1) << rechnen.substr(0, 400);
    std::string pipe = r.dumps.substr(r.dumps.find(" pipe ==="));
    EXPECT_NE(pipe.find("Kein /gibtsnicht."), std::string::npos) << pipe.substr(0, 400);
    EXPECT_EQ(pipe.find("No such file"), std::string::npos) << "its complaint went to /dev/null";
}

TEST(DemoScript, StartsTheMenuInAFreshHomeOutsideTheSourceTree) {
    testing_pc::TempDir state;
    std::string stale = state.path() + "/programmmenue/demo/ALT.TXT";
    std::filesystem::create_directories(state.path() + "/programmmenue/demo");
    // The temporary stream closes at the end of this statement, so the file is on disk before
    // demo.sh starts.
    std::ofstream(stale) << "from an earlier run";
    terminal_test::TmuxSession tmux;
    tmux.run("XDG_STATE_HOME=" + state.path() + " " + std::string(MENU_SOURCE_DIR) + "/tools/demo.sh " +
             std::string(MENU_BIN_DIR) + "; echo \"rc=$?\"");
    ASSERT_TRUE(tmux.wait_for_text("Tiefer hinab")) << tmux.dump();
    EXPECT_TRUE(std::filesystem::exists(state.path() + "/programmmenue/demo/MENU.DAT"));
    EXPECT_FALSE(std::filesystem::exists(stale)) << "a fresh copy each time";
    tmux.keys({"Escape"});
    ASSERT_TRUE(tmux.wait_for_text("rc=0")) << tmux.dump();
    EXPECT_TRUE(tmux.wait_for_text("Demo home: " + state.path() + "/programmmenue/demo")) << "where the demo lives, "
                                                                                         << tmux.dump();
    // The menu must have run in the copy and left no batch file of its own in the source tree.
    EXPECT_FALSE(std::filesystem::exists(kDemo + "/MENU2.BAT"));
}

TEST(DemoScript, RefusesToRunWithoutATerminal) {
    std::string line = std::string(MENU_SOURCE_DIR) + "/tools/demo.sh " + MENU_BIN_DIR + " </dev/null >/dev/null 2>&1";
    int status = std::system(line.c_str());
    // system() gives a wait status, not the exit code, hence the macros; a script that could not
    // be started would give 126 or 127, not 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

}  // namespace
