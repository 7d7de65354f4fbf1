// The run cycle across programs, through the start procedure: the host
// command `menu` starts MENU.BAT, which starts the menu (here its stand-in),
// runs the MENU2.BAT the hand-over wrote, `halteda` pauses on the commands'
// output, and "menu option" starts the next cycle by chaining.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/shell/shell_runner.h"
#include "tests/support/files.h"

using namespace shell_test;

namespace {

struct LogLine {
    int run = 0;
    std::string arg, restored, depth, batches, ancestors;
};

class RunCycle : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_symlink(testing_pc::program_path("standin_menuneu"), standins.file("menuneu"));
        home.write("MENU.DAT", "hauptmenu:\r\n");  // the launcher starts only in a home with one
    }

    Ran start(const std::string& script, std::map<std::string, std::string> env = {},
              std::vector<std::string> args = {}) {
        // Both assignments overwrite what a test passes in env; the other variables go through
        // unchanged.
        env["PATH"] = standins.path() + ":" + std::string(MENU_BIN_DIR) + ":/usr/bin:/bin";
        env["STANDIN_LOG"] = log_path();
        return launch({"menu", args, script, home.path(), env});
    }

    // The log lies beside the link and not in the home, so it can't be mistaken for a file the
    // cycle left there.
    std::string log_path() const { return standins.file("log"); }

    // A log that was never written gives an empty vector, so tests assert the size before they
    // index into it.
    std::vector<LogLine> log() const {
        std::vector<LogLine> lines;
        std::ifstream in(log_path());
        for (std::string text; std::getline(in, text);) {
            std::istringstream words(text);
            LogLine l;
            std::string key;
            // Words are taken in pairs, and an unknown key is skipped together with its value. A
            // key written without a value would swallow the next key and shift the rest of the
            // line; a start without an argument is therefore expected as "arg -".
            while (words >> key) {
                std::string value;
                words >> value;
                if (key == "run") l.run = std::stoi(value);
                else if (key == "arg") l.arg = value;
                else if (key == "restored") l.restored = value;
                else if (key == "depth") l.depth = value;
                else if (key == "batches") l.batches = value;
                else if (key == "ancestors") l.ancestors = value;
            }
            lines.push_back(l);
        }
        return lines;
    }

    bool in_home(const std::string& name) const { return std::filesystem::exists(home.file(name)); }

    testing_pc::TempDir home, standins;
};

// The script stops right after the restart. A test either appends keys that leave the second menu
// or lets the script run out there.
const std::string kCycle =
    "dump menu 1\n"
    "key Enter\n"    // the menu hands over
    "wait 20\n"      // halteda sets the mouse up, then waits
    "dump halteda\n"
    "key Space\n";   // halteda's pause ends; "menu option" restarts the menu

TEST_F(RunCycle, OneReplayedCycleAcrossPrograms) {
    Ran r = start(kCycle + "dump menu 2\nkey Esc\n", {{"STANDIN_WAIT", "1"}});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.dumps;
    EXPECT_EQ(rows_of(screen_labelled(r.dumps, "menu 1"))[0], "MENUE Lauf 1");
    std::vector<std::string> halteda = rows_of(screen_labelled(r.dumps, "halteda"));
    ASSERT_EQ(halteda.size(), 25u) << r.dumps;
    EXPECT_EQ(halteda[0], "Befehl von Lauf 1") << "the command's output, left for halteda";
    EXPECT_EQ(halteda[2], "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du");
    EXPECT_EQ(rows_of(screen_labelled(r.dumps, "menu 2"))[0], "MENUE Lauf 2 option");
    EXPECT_EQ(rows_of(screen_labelled(r.dumps, "exit 0"))[0], "") << "the menu cleared the screen as it left";
    // The dumps menu 1, halteda and menu 2, plus the exit screen.
    EXPECT_EQ(count_screens(r.dumps), 4);
    std::vector<LogLine> runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].arg, "option");
    // The value trails the run number by one: run 2 has restored 1, and in the fifty-cycle test
    // run 51 has restored 50.
    EXPECT_EQ(runs[1].restored, "1") << "the restart read MENU_OPT.DAT";
    EXPECT_FALSE(in_home("MENU_OPT.DAT")) << "\"del menu_opt.dat\" removed it";
    EXPECT_FALSE(in_home("MENU2.BAT")) << "deleted before the menu started again";
}

TEST_F(RunCycle, TheLastDumpShowsTheRestartedMenuWhenTheScriptEnds) {
    Ran r = start(kCycle, {{"STANDIN_WAIT", "1"}});
    // 86 is the exit code when the script runs out while a program still wants input; leaving the
    // menu with Esc gives 0.
    EXPECT_EQ(r.exit_code, 86) << "every program of the cycle stopped" << r.err;
    std::string last = testing_pc::last_screen(r.dumps);
    EXPECT_NE(last.find("script end"), std::string::npos) << last;
    EXPECT_EQ(rows_of(last)[0], "MENUE Lauf 2 option");
    // Menu 1, halteda and the screen at the script's end; there is no exit screen here.
    EXPECT_EQ(count_screens(r.dumps), 3);
}

TEST_F(RunCycle, FiftyCyclesNeitherNestNorRunAStaleBatch) {
    Ran r = start("", {{"STANDIN_RUNS", "50"}, {"STANDIN_COMMAND", "rem"}});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<LogLine> runs = log();
    ASSERT_EQ(runs.size(), 51u) << "50 hand-overs, then the menu was left and nothing more ran";
    for (const LogLine& l : runs) {
        EXPECT_EQ(l.depth, "2") << "run " << l.run << ": the interpreter and the menu";
        EXPECT_EQ(l.batches, "1") << "run " << l.run << ": MENU.BAT and MENU2.BAT chain, never nest";
        // The number of processes above the menu depends on how the tests were started, so it is
        // compared with the first run's. A process left over per cycle would make it grow from run
        // to run.
        EXPECT_EQ(l.ancestors, runs[0].ancestors) << "run " << l.run << ": processes above the menu";
    }
    EXPECT_EQ(runs.back().restored, "50");
    EXPECT_FALSE(in_home("MENU2.BAT"));
    EXPECT_EQ(count_screens(r.dumps), 1);
}

// The entry calls a loop that chains to itself (reading a key each round);
// Ctrl-C and Y end it, and MENU2.BAT's closing lines bring the menu back,
// nested no deeper than before.
TEST_F(RunCycle, CtrlCEndsTheEntrysLoopAndTheMenuComesBack) {
    // Without "call", the line "loop" replaces the running batch file, so the rounds add no frames
    // to the one that "call loop" made.
    home.write("LOOP.BAT", "@echo off\r\npc_probe key\r\nloop\r\n");
    // The first round reads the a, Ctrl+C interrupts a later one, and y answers the question about
    // ending the batch job. Only then does halteda get its Space.
    Ran r = start("key Enter\nkey a\nkey Ctrl+C\nkey y\nwait 20\ndump halteda\nkey Space\ndump menu 2\nkey Esc\n",
                  {{"STANDIN_WAIT", "1"}, {"STANDIN_COMMAND", "call loop"}});
    ASSERT_EQ(r.exit_code, 0) << r.err << r.dumps;
    std::vector<std::string> halteda = rows_of(screen_labelled(r.dumps, "halteda"));
    ASSERT_EQ(halteda.size(), 25u) << r.dumps;
    // 97 is the character code of the a typed in the first round.
    EXPECT_EQ(halteda[0], "key=97");
    EXPECT_EQ(halteda[2], "Terminate batch job (Y/N)?y");
    EXPECT_EQ(halteda[4], "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du");
    EXPECT_EQ(rows_of(screen_labelled(r.dumps, "menu 2"))[0], "MENUE Lauf 2 option");
    std::vector<LogLine> runs = log();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[1].restored, "1");
    EXPECT_EQ(runs[1].depth, "2");
    EXPECT_EQ(runs[1].batches, "1") << "the loop's frame was counted off";
}

TEST_F(RunCycle, LeavingAtOnceRunsNoMenu2BatFromEarlier) {
    // Running this planted file would show twice: in the file it echoes into, and in a second log
    // line from its "menu option".
    home.write("MENU2.BAT", "@echo off\r\necho alt > stale.txt\r\nmenu option\r\n");
    Ran r = start("", {}, {home.path()});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    std::vector<LogLine> runs = log();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].arg, "-") << "the launcher's argument is the home; the menu starts afresh";
    // The name is in upper case although the planted line writes stale.txt, because in_home() asks
    // the host's file system, where case counts.
    EXPECT_FALSE(in_home("STALE.TXT"));
    EXPECT_FALSE(in_home("MENU2.BAT"));
}

// The same cycle with the real restarting edition: the entry's commands run
// in \texte, halteda pauses on their output, and the restarted menu stands on
// the chosen entry when the script runs out.
TEST(RunCycleOfTheMenu, TheRestartedMenuIsTheLastScreen) {
    // This folder becomes the drive's root through PC_ROOT, so "cd \texte" in the entry leads to
    // the folder made here.
    testing_pc::TempDir root;
    std::filesystem::create_directories(root.file("MENU"));
    std::filesystem::create_directories(root.file("texte"));
    // The temporary stream closes at the end of the statement, so the file is complete before
    // launch() starts the menu.
    std::ofstream(root.file("MENU/MENU.DAT"), std::ios::binary)
        << "hauptmenu:\r\nSpiele         >\r\nTexte\r\n\r\nSpiele         >:\r\nSchach\r\n\r\n"
           "Texte:\r\ncd \\texte\r\npc_probe write Ausgabe des Befehls\r\n";
    // The first Down goes to Spiele, the second to Texte. No key follows the last wait, so the
    // script ends with the restarted menu on the screen.
    std::string script = "wait 10\nkey Down Down Enter\nwait 20\ndump halteda\nkey Space\nwait 20\n";
    Ran r = launch({"menu", {}, script, root.file("MENU"),
                    {{"PC_ROOT", root.path()}, {"PATH", std::string(MENU_BIN_DIR) + ":/usr/bin:/bin"}}});
    EXPECT_EQ(r.exit_code, 86) << r.err;
    std::vector<std::string> halteda = rows_of(screen_labelled(r.dumps, "halteda"));
    ASSERT_EQ(halteda.size(), 25u) << r.dumps << r.err;
    EXPECT_EQ(halteda[0], "Ausgabe des Befehls");
    EXPECT_EQ(halteda[2], "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du");
    std::string last = testing_pc::last_screen(r.dumps);
    EXPECT_NE(last.find("script end"), std::string::npos);
    std::vector<std::string> rows = rows_of(last);
    EXPECT_NE(rows[2].find("Texte"), std::string::npos) << last;
    size_t attributes = last.find("--- attributes ---\n");
    ASSERT_NE(attributes, std::string::npos);
    // The heading with its line break is 19 characters. A row has 80 cells of two hex digits and a
    // line break, 161 characters, so row 2 starts 19 + 322 = 341 after the heading's start.
    std::string row2 = last.substr(attributes + 19 + 2 * 161, 160);
    std::string bar;
    for (int cell = 0; cell < 18; ++cell) bar += "20";
    // Two digits are skipped for the left frame cell; the bar fills the 18 cells inside the frame,
    // 36 digits.
    EXPECT_EQ(row2.substr(2, bar.size()), bar) << "the bar on the chosen entry";
    EXPECT_FALSE(std::filesystem::exists(root.file("MENU/MENU_OPT.DAT")));
}

TEST(StartProcedure, IsABatchFileADosInterpreterReadsToo) {
    std::string text = testing_pc::read_file(std::string(MENU_BIN_DIR) + "/MENU.BAT");
    ASSERT_FALSE(text.empty());
    size_t lines = 0;
    for (size_t at = 0; at < text.size(); ++lines) {
        size_t lf = text.find('\n', at);
        // This must stop the test: with npos, the step to lf + 1 would wrap round to 0 and the
        // loop would start over without end.
        ASSERT_NE(lf, std::string::npos) << "the last line ends with a line break";
        // The check lf > at comes first, so an empty line never looks at the character before its
        // own start.
        EXPECT_TRUE(lf > at && text[lf - 1] == '\r') << "line " << lines + 1 << " ends with CR LF";
        // The distance to the line feed includes the carriage return, so 127 characters of text
        // give 128.
        EXPECT_LE(lf - at, 128u) << "line " << lines + 1 << " fits DOS's 127 characters";
        at = lf + 1;
    }
    // The leading line break demands that the call begins a line, and %1 hands on the argument,
    // such as the "option" of a restart. Either edition's start procedure passes.
    EXPECT_TRUE(text.find("\r\nmenuneu %1") != std::string::npos || text.find("\r\nmenures %1") != std::string::npos);
}

}  // namespace
