// The menu's whole cycle, through the start procedure, in homes of every
// kind: names DOS cannot hold, two terminals on one home, a home nobody may
// write, and full disks wherever the PC keeps its files.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "tests/shell/menu_start.h"
#include "tests/shell/scratch_fs.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::read_file_or_missing;
using testing_pc::write_file;
namespace fs = std::filesystem;

namespace {

// Every path below `dir`, relative to it.
std::set<std::string> tree(const std::string& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); it.increment(ec))
        out.insert(fs::relative(it->path(), dir).string());
    return out;
}

bool screen_shows(const std::string& dumps, const std::string& text) {
    for (size_t at = dumps.find("=== screen "); at != std::string::npos; at = dumps.find("=== screen ", at + 1)) {
        size_t end = dumps.find("--- attributes ---", at);
        if (dumps.substr(at, end - at).find(text) != std::string::npos) return true;
    }
    return false;
}

// Where the highlight bar stands on a dump: row and left frame column.
std::pair<int, int> bar_of(const std::string& screen) {
    std::istringstream in(screen.substr(screen.find("--- attributes ---")));
    std::string line, bar;
    std::getline(in, line);
    for (int i = 0; i < 18; ++i) bar += "20";
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        size_t at = line.find(bar);
        if (at != std::string::npos && at % 2 == 0) return {r, int(at / 2) - 1};
    }
    return {-1, -1};
}

const std::string kCycle = "wait 10\nkey Down Down Enter\nwait 40\ndump halteda\nkey x\nwait 20\ndump restored\nkey Esc\n";

// In each home the entry Unter changes into a folder below it; MENU2.BAT's
// way home must bring the menu back, and the batch files planted in that
// folder (run only if the way home failed) never run.
TEST(Homes, TheCycleWorksInHomesNamedAsNoDosNameCanBe) {
    for (const std::string name : {"My Men\u00fc", "a|touch X", "a>b", "nl\ntouch NLRAN", "Men\u00fc"}) {
        SCOPED_TRACE(name);
        testing_pc::TempDir parent, runtime;
        std::string home = parent.file(name);
        fs::create_directories(home + "/sub");
        write_file(home + "/MENU.DAT", crlf({"hauptmenu:", "Eins", "Unter", "", "Eins:", "echo eins", "", "Unter:", "cd sub",
                                      "pc_probe write im Unterordner"}));
        for (const char* planted : {"HALTEDA.BAT", "MENU.BAT", "MENU2.BAT"})
            write_file(home + "/sub/" + planted, crlf({"@pc_probe write GEPLANT"}));
        std::set<std::string> before = tree(parent.path());
        Ran r = launch(menu_in(home, runtime.path(), kCycle));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::vector<std::string> halteda = rows_of(screen_labelled(r.dumps, "halteda"));
        ASSERT_EQ(halteda.size(), 25u) << r.dumps;
        EXPECT_EQ(halteda[0], "im Unterordner");
        EXPECT_EQ(halteda[2], kPause);
        std::string restored = screen_labelled(r.dumps, "restored");
        EXPECT_EQ(rows_of(restored)[2], "\u2551 Unter            \u2551") << restored;
        EXPECT_EQ(bar_of(restored), std::make_pair(2, 0)) << "the restore stands on the chosen entry";
        EXPECT_FALSE(screen_shows(r.dumps, "GEPLANT"));
        EXPECT_EQ(tree(parent.path()), before) << "nothing named in the home's name was made, nothing left";
    }
}

// The home's DOS name is an alias numbered among its neighbours of the same
// start (LONGNA~2 among longname-aaa, -bbb, -ccc). An entry that removes or
// renames an older neighbour, or renames an older folder into their names,
// leaves the alias with the home: the menu comes back in its own folder
// (Aendern, Bleiben), never in longname-ccc's (Falsch), in both editions.
TEST(Homes, TheMenuComesBackToItsOwnFolderWhenItsNeighboursChange) {
    testing_pc::TempDir resident;
    resident_start_procedure(resident.path());
    const char* changes[] = {"rmdir ../longname-aaa", "mv ../longname-aaa ../anders", "mv ../alt ../longname-000"};
    for (const char* first_on_path : {"", resident.path().c_str()}) {
        for (const char* change : changes) {
            SCOPED_TRACE(std::string(*first_on_path ? "resident: " : "restarting: ") + change);
            testing_pc::TempDir parent, runtime;
            for (const char* name : {"alt", "longname-aaa", "longname-bbb", "longname-ccc"}) {
                fs::create_directory(parent.file(name));
                usleep(20000);  // a later birth time than the folder before
            }
            write_file(parent.file("longname-bbb/MENU.DAT"),
                       crlf({"hauptmenu:", "Aendern", "Bleiben", "", "Aendern:", change, "echo fertig"}));
            write_file(parent.file("longname-ccc/MENU.DAT"), crlf({"hauptmenu:", "Falsch"}));
            Launch l = menu_in(parent.file("longname-bbb"), runtime.path(),
                               "wait 10\nkey Space Enter\nwait 40\ndump pause\nkey x\nwait 20\ndump back\nkey Esc\n",
                               first_on_path);
            l.env["PC_ROOT"] = parent.path();
            Ran r = launch(l);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_EQ(rows_of(screen_labelled(r.dumps, "pause"))[0], "fertig") << r.dumps;
            std::vector<std::string> back = rows_of(screen_labelled(r.dumps, "back"));
            ASSERT_EQ(back.size(), 25u) << r.dumps;
            EXPECT_EQ(back[1], "\u2551 Aendern          \u2551") << r.dumps;
            EXPECT_FALSE(screen_shows(r.dumps, "Falsch")) << r.dumps;
        }
    }
}

// Two terminals, one home: A's entry waits until B's commands have run, so
// that B writes its MENU2.BAT while A's is running.
TEST(Homes, TwoMenusInOneHomeEachRunTheirOwnEntries) {
    testing_pc::TempDir home, runtime_a, runtime_b;
    write_file(home.file("MENU.DAT"),
        crlf({"hauptmenu:", "A", "B", "", "A:", "sh -c 'for i in $(seq 200); do [ -e B.TXT ] && break; sleep 0.05; done'",
              "echo A-done", "", "B:", "echo B-output", "echo x > b.txt", "echo B-second"}));
    const std::string after = "wait 40\ndump halteda\nkey x\nwait 20\ndump restored\nkey Esc\n";
    std::vector<Ran> ran = launch_together({menu_in(home.path(), runtime_a.path(), "wait 10\nkey Down Enter\n" + after),
                                            menu_in(home.path(), runtime_b.path(), "wait 10\nkey Down Down Enter\n" + after)});
    struct Want {
        std::vector<std::string> rows;
        const char* foreign;
        int bar_row;
    } want[] = {{{"A-done", "", kPause}, "B-", 1}, {{"B-output", "B-second", "", kPause}, "A-done", 2}};
    for (size_t t = 0; t < 2; ++t) {
        SCOPED_TRACE(t == 0 ? "terminal A" : "terminal B");
        EXPECT_EQ(ran[t].exit_code, 0) << ran[t].err;
        std::vector<std::string> halteda = rows_of(screen_labelled(ran[t].dumps, "halteda"));
        ASSERT_EQ(halteda.size(), 25u) << ran[t].dumps;
        for (size_t i = 0; i < want[t].rows.size(); ++i) EXPECT_EQ(halteda[i], want[t].rows[i]) << "row " << i;
        EXPECT_FALSE(screen_shows(ran[t].dumps, want[t].foreign)) << ran[t].dumps;
        EXPECT_FALSE(screen_shows(ran[t].dumps, "not found")) << ran[t].dumps;
        EXPECT_EQ(bar_of(screen_labelled(ran[t].dumps, "restored")).first, want[t].bar_row) << "its own path restored";
    }
}

// A menu leaves while another terminal's MENU2.BAT stands in the home (the
// test writes it while the resident menu runs a command that waits for it):
// the start procedure finds no MENU2.BAT of its own and runs nothing.
TEST(Homes, LeavingRunsNoOtherTerminalsMenu2Bat) {
    testing_pc::TempDir home, runtime, resident;
    resident_start_procedure(resident.path());
    write_file(home.file("MENU.DAT"),
        crlf({"hauptmenu:", "Warten", "", "Warten:", "echo x > da.txt",
              "sh -c 'for i in $(seq 200); do [ -e GO ] && break; sleep 0.05; done'"}));
    Started a = start(menu_in(home.path(), runtime.path(), "wait 10\nmove 1 5\nclick left\nwait 10\nkey Esc\n", resident.path()));
    for (int i = 0; i < 200 && !fs::exists(home.file("DA.TXT")); ++i) usleep(20000);
    write_file(home.file("MENU2.BAT"), crlf({"@echo off", "echo FREMD", "menu"}));
    write_file(home.file("GO"), "");
    Ran r = finish(a);
    EXPECT_EQ(r.exit_code, 0) << r.err << r.dumps;
    EXPECT_FALSE(screen_shows(r.dumps, "FREMD")) << r.dumps;
    EXPECT_TRUE(fs::exists(home.file("MENU2.BAT"))) << "the other terminal's file is left alone";
}

// A menu for every user of a machine, in a folder nobody may write.
TEST(Homes, AReadOnlyHomeWorksInBothEditions) {
    ScratchFs home(1 << 20);
    if (!home.mounted()) GTEST_SKIP() << "no file system of its own to make read-only: " << home.why();
    write_file(home.file("MENU.DAT"), crlf({"hauptmenu:", "Eins", "Stapel", "", "Eins:", "echo eins", "", "Stapel-b:",
                                     "echo stapel"}));
    write_file(home.file("menu.hlp"), crlf({"Hilfe zum Men\x81"}));
    ASSERT_TRUE(home.make_read_only()) << home.why();
    testing_pc::TempDir runtime, resident;
    resident_start_procedure(resident.path());
    struct Case {
        const char* edition;
        std::string first_on_path, script;
        std::vector<std::string> halteda;  // rows of the pause after the entry's commands
    } cases[] = {
        {"restarting", "", kCycle, {"stapel", "", kPause}},
        {"resident: in place, the help, and a batch section through MENU2.BAT", resident.path(),
         "wait 10\nmove 1 5\nclick left\nwait 20\ndump in place\nkey x\nwait 10\nkey F1\nwait 10\ndump help\nkey Space\n"
         "wait 10\nmove 2 5\nclick left\nwait 40\ndump halteda\nkey x\nwait 20\ndump restored\nkey Esc\n",
         {"stapel", "", kPause}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        Ran r = launch(menu_in(home.path(), runtime.path(), c.script, c.first_on_path));
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::vector<std::string> halteda = rows_of(screen_labelled(r.dumps, "halteda"));
        ASSERT_EQ(halteda.size(), 25u) << r.dumps;
        for (size_t i = 0; i < c.halteda.size(); ++i) EXPECT_EQ(halteda[i], c.halteda[i]) << "row " << i;
        EXPECT_EQ(rows_of(screen_labelled(r.dumps, "restored"))[1], "\u2551 Eins             \u2551");
        EXPECT_FALSE(screen_shows(r.dumps, "konnte nicht")) << r.dumps;
        if (c.first_on_path.empty()) continue;
        EXPECT_EQ(rows_of(screen_labelled(r.dumps, "in place"))[0], "eins");
        EXPECT_EQ(rows_of(screen_labelled(r.dumps, "help"))[0], "Hilfe zum Men\u00fc");
    }
}

}  // namespace

namespace {

// The new MENU2.BAT cannot be renamed into place (a directory stands where
// this PC's own copy goes): its close fails, the menu says so and ends, and
// nothing of it runs, in either edition.
TEST(Homes, AMenu2BatThatCannotBeRenamedIntoPlaceIsReportedAndNeverRuns) {
    struct Case {
        const char* edition;
        const char* header;  // of the entry's section: one the edition hands over by MENU2.BAT
    } cases[] = {{"menuneu", "Lauf:"}, {"menures", "Lauf-b:"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edition);
        testing_pc::TempDir home, runtime, start, outside;
        // Once the old MENU2.BAT is gone, a directory stands where this PC's
        // own copy of the new one goes.
        start_procedure(start.path(), c.edition, "pc_probe block MENU2.BAT\r\n");
        write_file(home.file("MENU.DAT"), crlf({"hauptmenu:", "Lauf", "", c.header, "touch " + outside.file("ran")}));
        std::set<std::string> before = tree(home.path());
        Ran r = launch(menu_in(home.path(), runtime.path(),
                               "wait 10\nmove 1 5\nclick left\nwait 10\ndump message\nkey x\nwait 40\nkey x\nwait 20\nkey Esc\n",
                               start.path()));
        EXPECT_EQ(r.exit_code, 1) << r.err;
        std::vector<std::string> shown = rows_of(screen_labelled(r.dumps, "message"));
        ASSERT_EQ(shown.size(), 25u) << r.dumps;
        EXPECT_EQ(shown[0], "Die Datei MENU2.BAT konnte nicht geschlossen werden.");
        EXPECT_EQ(shown[1], "Programm beendet.");
        EXPECT_FALSE(fs::exists(outside.file("ran"))) << "a line of the MENU2.BAT not renamed ran";
        EXPECT_EQ(tree(home.path()), before) << "nothing of it left in the home";
    }
}

// Full disks wherever the PC keeps a file of the cycle: the state folder
// (the record of its creator, then this PC's own hand-over copies) and the
// home. What cannot be written whole is reported in the program's words,
// deleted and never run; a complete MENU2.BAT stays when only MENU_OPT.DAT
// fails.
TEST(Homes, AFullDiskIsReportedAndNothingHalfWrittenRuns) {
    const size_t record_pages = 1;  // the state itself lives in memory
    struct Case {
        const char* what;
        bool full_home;     // else the state folder's file system is the full one
        long free_pages;    // pages left on it, beyond the record's in the state folder
        bool big;           // a MENU2.BAT larger than a stream's buffer
        int exit_code;
        const char* message;  // the screen's first row after the choice
        const char* err;      // on standard error
        bool ran;             // the entry's command ran
    } cases[] = {
        {"no room for the state", false, -long(record_pages), false, 71, "",
         "there is no room for the machine state in", false},
        {"no room for the own copies", false, 0, false, 1, "Die Datei MENU2.BAT konnte nicht geschlossen werden.", "",
         false},
        {"room for the own MENU2.BAT alone", false, 1, false, 0,
         "Die Datei MENU_OPT.DAT konnte nicht geschlossen werden.", "", true},
        {"a full home", true, 0, false, 1, "Die Datei MENU2.BAT konnte nicht geschlossen werden.", "", false},
        {"a full home and a MENU2.BAT beyond the stream's buffer", true, 0, true, 1,
         "Die Datei MENU2.BAT konnte nicht geschrieben werden.", "", false},
        {"room in the home for MENU2.BAT alone", true, 1, false, 0,
         "Die Datei MENU_OPT.DAT konnte nicht geschlossen werden.", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFs full(64 * 1024);  // room for the folder's own files and the home's, to be filled
        if (!full.mounted()) GTEST_SKIP() << "no file system of its own to fill: " << full.why();
        testing_pc::TempDir other, outside;
        std::string home = c.full_home ? full.path() : other.path();
        std::string runtime = c.full_home ? other.path() : full.path();
        std::vector<std::string> menudat = {"hauptmenu:", "Lauf", "", "Lauf:"};
        for (int i = 0; c.big && i < 60; ++i) menudat.push_back("rem " + std::string(70, 'x'));
        menudat.push_back("touch " + outside.file("ran"));
        write_file(home + "/MENU.DAT", crlf(menudat));
        full.fill(size_t(long(c.full_home ? 0 : record_pages) + c.free_pages));
        std::set<std::string> before = tree(full.path());
        Ran r = launch(menu_in(home, runtime,
                               "wait 10\nkey Down Enter\nwait 10\ndump message\nkey x\nwait 40\nkey x\nwait 20\nkey Esc\n"));
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        if (*c.message) {
            std::vector<std::string> shown = rows_of(screen_labelled(r.dumps, "message"));
            ASSERT_EQ(shown.size(), 25u) << r.dumps;
            EXPECT_EQ(shown[0], c.message);
            EXPECT_EQ(shown[1], "Programm beendet.");
        }
        EXPECT_EQ(fs::exists(outside.file("ran")), c.ran);
        EXPECT_EQ(tree(full.path()), before) << "nothing left behind";
        EXPECT_FALSE(fs::exists(home + "/MENU2.BAT"));
        EXPECT_FALSE(fs::exists(home + "/MENU_OPT.DAT"));
    }
}

}  // namespace
