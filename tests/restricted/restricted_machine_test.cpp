// The restricted mode's machine side, without the launcher: the PC's
// programs started as the launcher starts them in a restricted session
// (PC_RESTRICTED=1, PC_LOG_FD a datagram socket the test reads), from a
// replay script, in a home of the test's own. The options dialog stays shut,
// a hand-over changed behind the PC's back runs nothing and ends the
// session, the interpreter runs no batch file but the two it knows and
// shows no prompt, and every event reaches the log.
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/restricted/log_socket.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::read_file_or_missing;
using testing_pc::write_file;
namespace fs = std::filesystem;

namespace {

using restricted_test::LogSocket;
using restricted_test::starting_with;

bool dumps_show(const std::string& dumps, const std::string& text) { return dumps.find(text) != std::string::npos; }

const std::string kPause = "Wenn Du gelesen hast";

// Entries on rows 1 to 3 of the first column.
const std::vector<std::string> kMenu = {
    "hauptmenu:", "Eins", "Zwei", "Lauf", "", "Eins:", "touch eins.txt", "", "Zwei:", "echo zwei", "false", "cd .", "",
    "Lauf:", "LINE", "touch second.txt",
};

enum class Edition { restarting, resident };

class RestrictedPc : public ::testing::Test {
public:
    // The restarting edition through the start procedure as the launcher
    // runs it; the resident edition as the first program, on its own.
    Ran run(Edition e, const std::string& script, bool restricted = true, std::map<std::string, std::string> env = {}) {
        Launch l{e == Edition::restarting ? "command" : "menures", {}, script, home.path(), env};
        if (e == Edition::restarting) l.args = {"/C", "menu"};
        l.env["PATH"] = std::string(MENU_BIN_DIR) + ":/usr/bin:/bin";
        l.env["XDG_RUNTIME_DIR"] = runtime.path();
        if (restricted) {
            l.env["PC_RESTRICTED"] = "1";
            l.env["PC_LOG_FD"] = std::to_string(log.far_end());
        }
        return launch(l);
    }
    void menu_with(const std::string& line) {
        std::vector<std::string> m = kMenu;
        for (std::string& l : m)
            if (l == "LINE") l = line;
        write_file(home.file("MENU.DAT"), crlf(m));
    }
    bool made(const std::string& name) const { return fs::exists(home.file(name)); }

    testing_pc::TempDir home, runtime;
    LogSocket log;
};

// Every way into the options dialog, in both editions: nothing opens, the
// entry does not run, the log has the refusal. Outside a restricted session
// the same keys open the dialog.
struct OptionsWay {
    const char* name;
    std::string steps;
};

void PrintTo(const OptionsWay& w, std::ostream* os) { *os << w.name; }

class OptionsOff : public RestrictedPc, public ::testing::WithParamInterface<std::tuple<OptionsWay, Edition>> {};

TEST_P(OptionsOff, NoWayInOpensTheDialogOrRunsTheEntry) {
    menu_with("echo lauf");
    const auto& [way, edition] = GetParam();
    const std::string script = "wait 10\n" + way.steps + "\nwait 10\ndump after\nkey Esc\nwait 10\nkey Esc\n";
    Ran open = run(edition, script, false);
    ASSERT_TRUE(dumps_show(open.dumps, "Optionen f\u00fcr Eins eingeben:")) << "the way in is one\n" << open.dumps;
    Ran r = run(edition, script);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_FALSE(dumps_show(r.dumps, "Optionen")) << r.dumps;
    EXPECT_FALSE(made("eins.txt")) << "the entry ran";
    EXPECT_EQ(starting_with(log.messages(), "options-refused"), std::vector<std::string>{"options-refused entry=Eins"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, OptionsOff,
    ::testing::Combine(::testing::Values(OptionsWay{"CtrlEnter", "key Space CtrlEnter"},
                                         OptionsWay{"RightClickOnTheLeaf", "move 1 5\nclick right"},
                                         OptionsWay{"LeftClickWithTheRightHeld",
                                                    "move 1 5\npress right\npress left\nrelease left\nrelease right"}),
                       ::testing::Values(Edition::restarting, Edition::resident)),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) == Edition::restarting ? "Restarting" : "Resident");
    });

// A hand-over changed while the entry's command runs (an editor's save
// command can reach the PC's own copies): nothing of it runs, nor the rest
// of the hand-over, the log says so and the session ends.
struct Forgery {
    const char* name;
    std::string script;          // the entry's first line runs it on every copy $f of the hand-over file
    bool forged_runs_unchecked;  // without the check, forged.txt is made
};

void PrintTo(const Forgery& f, std::ostream* os) { *os << f.name; }

class ForgedHandover : public RestrictedPc, public ::testing::WithParamInterface<Forgery> {};

// A line of MENU.DAT that runs the shell script `body` on every copy $f of
// the hand-over file `name` in the PC's state folder.
std::string on_each_copy(RestrictedPc& t, const std::string& name, const std::string& body) {
    write_file(t.home.file("forge.sh"),
               "for f in $(find \"$XDG_RUNTIME_DIR\" -name " + name + "); do\n" + body + "\ndone\n");
    return "sh forge.sh";
}

TEST_P(ForgedHandover, RunsNothingIsLoggedAndEndsTheSession) {
    menu_with(on_each_copy(*this, "MENU2.BAT", GetParam().script));
    const std::string script = "wait 10\nkey Space Down Down Enter\nwait 40\ndump after\nkey x\nwait 40\nkey Esc\n";
    Ran unchecked = run(Edition::restarting, script, false);
    ASSERT_EQ(made("forged.txt"), GetParam().forged_runs_unchecked) << unchecked.err;
    fs::remove(home.file("second.txt"));
    fs::remove(home.file("forged.txt"));

    Ran r = run(Edition::restarting, script);
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_FALSE(made("forged.txt")) << "the forged line ran";
    EXPECT_FALSE(made("second.txt")) << "the hand-over went on";
    EXPECT_FALSE(dumps_show(r.dumps, kPause)) << "nor its closing lines";
    std::vector<std::string> got = log.messages();
    EXPECT_EQ(starting_with(got, "refused"), std::vector<std::string>{"refused reason=handover-mismatch file=MENU2.BAT"});
    EXPECT_EQ(starting_with(got, "logout"), std::vector<std::string>{"logout reason=fault"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, ForgedHandover,
    ::testing::Values(Forgery{"TheNextLineReplaced", "sed -i s/second/forged/ $f", true},
                      Forgery{"WrittenInPlace", "sed s/second/forged/ $f > $f.n; cat $f.n > $f; rm $f.n", true},
                      Forgery{"TakenAway", "rm $f", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The saved path changed while the entry runs: the entry's lines run, and
// the session ends where the restart reads it.
TEST_F(RestrictedPc, AChangedSavedPathEndsTheSessionAtTheRestore) {
    menu_with(on_each_copy(*this, "MENU_OPT.DAT", "printf 'Eins\\r\\n' >> $f"));
    Ran r = run(Edition::restarting, "wait 10\nkey Space Down Down Enter\nwait 40\ndump pause\nkey x\nwait 40\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_TRUE(made("second.txt")) << "the entry's lines ran before the restore";
    EXPECT_EQ(starting_with(log.messages(), "refused"),
              std::vector<std::string>{"refused reason=handover-mismatch file=MENU_OPT.DAT"});
}

// Batch files other than the installation's MENU.BAT and the handed-over
// MENU2.BAT: planted where the lookup went (the current directory, a folder
// on PATH, a folder a line changed into), none runs. Outside a restricted
// session each one does.
struct PlantedBatch {
    const char* name;
    std::string line;        // the entry's line
    std::string where;       // the planted file, below the home
    std::string first_path;  // a folder put first on PATH, below the home; "" none
};

void PrintTo(const PlantedBatch& p, std::ostream* os) { *os << p.name; }

class OnlyTheKnownBatchFiles : public RestrictedPc, public ::testing::WithParamInterface<PlantedBatch> {};

TEST_P(OnlyTheKnownBatchFiles, APlantedOneNeverRuns) {
    menu_with(GetParam().line);
    fs::create_directories(home.file("sub"));
    fs::create_directories(home.file("bin"));
    write_file(home.file(GetParam().where), crlf({"@touch " + home.file("planted.txt")}));
    std::map<std::string, std::string> env;
    const std::string script = "wait 10\nkey Space Down Down Enter\nwait 40\nkey x\nwait 40\nkey Esc\nwait 10\nkey Esc\n";
    auto path = [&] {
        std::string p = std::string(MENU_BIN_DIR) + ":/usr/bin:/bin";
        return GetParam().first_path.empty() ? p : home.file(GetParam().first_path) + ":" + p;
    };
    Launch open{"command", {"/C", "menu"}, script, home.path(), {{"PATH", path()}, {"XDG_RUNTIME_DIR", runtime.path()}}};
    if (GetParam().where == "MENU.BAT") write_file(home.file("MENU.BAT"), read_file_or_missing(std::string(MENU_BIN_DIR) + "/MENU.BAT") + "@touch " + home.file("planted.txt") + "\r\n");
    launch(open);
    ASSERT_TRUE(made("planted.txt")) << "the lookup finds the planted file";
    fs::remove(home.file("planted.txt"));
    Launch shut = open;
    shut.env["PC_RESTRICTED"] = "1";
    shut.env["PC_LOG_FD"] = std::to_string(log.far_end());
    launch(shut);
    EXPECT_FALSE(made("planted.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OnlyTheKnownBatchFiles,
    ::testing::Values(PlantedBatch{"InTheCurrentDirectory", "helfer", "HELFER.BAT", ""},
                      PlantedBatch{"OnPath", "helfer", "bin/HELFER.BAT", "bin"},
                      PlantedBatch{"AMenuBatWhereALineWent", "cd sub\r\nmenu", "sub/MENU.BAT", ""},
                      PlantedBatch{"AMenuBatInTheHome", "menu", "MENU.BAT", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy of MENU2.BAT the PC never wrote (planted in its state folder for a
// directory an entry goes to): the start procedure's first look there finds
// it forged, and the session ends.
TEST_F(RestrictedPc, APlantedCopyWhereTheMenuWroteNoneEndsTheSession) {
    fs::create_directories(home.file("sub"));
    write_file(home.file("plant.sh"), "d=$(find \"$XDG_RUNTIME_DIR\" -maxdepth 1 -name 'pc-state-*')/"
                                      "$(printf '%x-%x' $(stat -c '%d %i' sub))\n"
                                      "mkdir -p $d && printf '@touch planted.txt\\r\\n' > $d/MENU2.BAT\n");
    menu_with("sh plant.sh\r\ncd sub\r\nmenu");
    Ran r = run(Edition::restarting, "wait 10\nkey Space Down Down Enter\nwait 40\nkey x\nwait 40\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 1) << r.err;
    EXPECT_FALSE(made("sub/planted.txt"));
    EXPECT_EQ(starting_with(log.messages(), "refused"),
              std::vector<std::string>{"refused reason=handover-mismatch file=MENU2.BAT"});
}

// A hand-over longer than the state keeps fails as on a full disk: the menu
// says so and nothing of it runs.
TEST_F(RestrictedPc, AHandOverLongerThanWhatIsKeptIsNotWritten) {
    std::vector<std::string> m = {"hauptmenu:", "Lang", "", "Lang:"};
    for (int i = 0; i < 450; ++i) m.push_back("rem " + std::string(70, 'x'));
    m.push_back("touch ran.txt");
    write_file(home.file("MENU.DAT"), crlf(m));
    const std::string script = "wait 10\nkey Space Enter\nwait 10\ndump message\nkey x\nwait 40\nkey x\nwait 20\nkey Esc\n";
    run(Edition::restarting, script, false);
    ASSERT_TRUE(made("ran.txt")) << "it runs where nothing is kept";
    fs::remove(home.file("ran.txt"));
    Ran r = run(Edition::restarting, script);
    EXPECT_TRUE(dumps_show(r.dumps, "Die Datei MENU2.BAT konnte nicht geschrieben werden.")) << r.dumps;
    EXPECT_FALSE(made("ran.txt"));
}

// An entry that changes into a folder the account can write and starts the
// menu there: the menu is the home's alone, a MENU.DAT elsewhere is none.
TEST_F(RestrictedPc, AMenuDatOutsideTheHomeIsNone) {
    menu_with("cd sub\r\nmenu");
    fs::create_directories(home.file("sub"));
    write_file(home.file("sub/MENU.DAT"), crlf({"hauptmenu:", "Fremd", "", "Fremd:", "touch fremd.txt"}));
    const std::string script = "wait 10\nkey Space Down Down Enter\nwait 40\ndump restart\nkey x\nwait 10\nkey Esc\n";
    Ran open = run(Edition::restarting, script, false);
    ASSERT_TRUE(dumps_show(open.dumps, "Fremd")) << open.dumps;
    Ran r = run(Edition::restarting, script);
    EXPECT_FALSE(dumps_show(r.dumps, "Fremd")) << r.dumps;
    EXPECT_TRUE(dumps_show(r.dumps, "Die Datei MENU.DAT konnte nicht ge")) << r.dumps;
}

// A line's directory and exports are not taken back in a restricted session
// (a program there that can write files could forge what the line left).
TEST_F(RestrictedPc, ALinesDirectoryAndExportsAreNotTakenBack) {
    fs::create_directories(home.file("sub"));
    menu_with("cd sub && export A=1\r\necho \"[$A]\" > a.txt");
    const std::string script = "wait 10\nkey Space Down Down Enter\nwait 40\nkey x\nwait 40\nkey Esc\n";
    run(Edition::restarting, script, false);
    ASSERT_EQ(read_file_or_missing(home.file("sub/a.txt")), "[1]\n") << "taken back where not restricted";
    run(Edition::restarting, script);
    EXPECT_EQ(read_file_or_missing(home.file("a.txt")), "[]\n");
}

// `command` alone would give a prompt: it ends at once with errorlevel 1.
TEST_F(RestrictedPc, TheInterpreterShowsNoPrompt) {
    write_file(home.file("MENU.DAT"), crlf({"hauptmenu:", "Eins", "Zwei", "Lauf", "", "Lauf:", "command",
                                            "if errorlevel 1 touch ended.txt", "touch second.txt"}));
    Ran r = run(Edition::restarting, "wait 10\nkey Space Down Down Enter\nwait 40\nkey x\nwait 40\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(made("ended.txt"));
    EXPECT_FALSE(dumps_show(r.dumps, "C:\\")) << r.dumps;
}

// Ctrl-C between the entry's lines, answered Y: the session ends there, not
// at the closing lines (which bring the menu back elsewhere).
TEST_F(RestrictedPc, CtrlCAnsweredYEndsTheSession) {
    menu_with("pc_probe key");
    const std::string script =
        "wait 10\nkey Space Down Down Enter\nkey a\nkey Ctrl+C\nkey y\nwait 40\ndump after\nkey x\nwait 40\nkey Esc\n";
    Ran open = run(Edition::restarting, script, false);
    ASSERT_TRUE(dumps_show(open.dumps, kPause)) << "the closing lines run\n" << open.dumps;
    Ran r = run(Edition::restarting, script);
    EXPECT_EQ(r.exit_code, 130) << r.err;
    EXPECT_FALSE(made("second.txt"));
    EXPECT_FALSE(dumps_show(r.dumps, kPause)) << r.dumps;
    EXPECT_EQ(starting_with(log.messages(), "logout"), std::vector<std::string>{"logout reason=signal"});
}

// How the menu was left, in each edition: the reason goes to the log.
struct Leaving {
    const char* name;
    Edition edition;
    std::string steps;
    std::string logged;
};

void PrintTo(const Leaving& l, std::ostream* os) { *os << l.name; }

class LeavingIsLoggingOut : public RestrictedPc, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingIsLoggingOut, TheReasonGoesToTheLog) {
    menu_with("echo lauf");
    Ran r = run(GetParam().edition, "wait 10\n" + GetParam().steps + "\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(starting_with(log.messages(), "logout"), std::vector<std::string>{"logout reason=" + GetParam().logged});
}

INSTANTIATE_TEST_SUITE_P(
    Table, LeavingIsLoggingOut,
    ::testing::Values(Leaving{"EscRestarting", Edition::restarting, "key Esc", "esc"},
                      Leaving{"EscResident", Edition::resident, "key Esc", "esc"},
                      Leaving{"AltXRestarting", Edition::restarting, "key Alt+X", "altx"},
                      Leaving{"RightClickOutsideRestarting", Edition::restarting, "move 20 60\nclick right", "rightclick"},
                      Leaving{"RightClickOutsideResident", Edition::resident, "move 20 60\nclick right", "rightclick"}),
    [](const auto& info) { return std::string(info.param.name); });

// run and done for each of the entry's lines, in both editions; the menu's
// own lines (the help, the saved path's deletion) are none of them.
class EntryLines : public RestrictedPc, public ::testing::WithParamInterface<Edition> {};

TEST_P(EntryLines, EachLineOfTheEntryIsLoggedWithItsStatus) {
    menu_with("echo lauf");
    write_file(home.file("menu.hlp"), crlf({"Hilfe"}));
    Ran r = run(GetParam(), "wait 10\nkey Space Down Enter\nwait 40\nkey x\nwait 40\nkey F1\nwait 20\nkey x\nwait 20\n"
                            "key x\nwait 20\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> lines;
    for (const std::string& m : log.messages())
        if (m.rfind("run", 0) == 0 || m.rfind("done", 0) == 0) lines.push_back(m);
    EXPECT_EQ(lines, (std::vector<std::string>{"run entry=Zwei line=echo zwei", "done entry=Zwei status=0",
                                               "run entry=Zwei line=false", "done entry=Zwei status=1",
                                               "run entry=Zwei line=cd .", "done entry=Zwei status=0"}));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, EntryLines, ::testing::Values(Edition::restarting, Edition::resident),
                         [](const auto& info) { return info.param == Edition::restarting ? "Restarting" : "Resident"; });

// The log's descriptor reaches the PC's programs and no host command: a
// command sees neither the descriptor nor PC_LOG_FD.
TEST_F(RestrictedPc, TheLogReachesThePcsProgramsAlone) {
    write_file(home.file("MENU.DAT"),
               crlf({"hauptmenu:", "Eins", "Zwei", "Lauf", "", "Lauf:", "ls -l /proc/self/fd/ > fds.txt; env > env.txt",
                     "pc_probe log angekommen", "pc_probe sockets sockets.txt"}));
    Ran r = run(Edition::restarting, "wait 10\nkey Space Down Down Enter\nwait 40\nkey x\nwait 40\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string fds = read_file_or_missing(home.file("fds.txt"));
    EXPECT_EQ(fds.find("socket:"), std::string::npos) << fds;
    EXPECT_EQ(read_file_or_missing(home.file("env.txt")).find("PC_LOG_FD"), std::string::npos);
    EXPECT_EQ(starting_with(log.messages(), "done entry=probe"),
              std::vector<std::string>{"done entry=probe status=angekommen"});
    EXPECT_EQ(read_file_or_missing(home.file("sockets.txt")), "1\n") << "the log's descriptor once, no other left open";
}

}  // namespace
