// The columns on the screen, through the replay front-end: the level driver
// opens and closes levels of tests/menu/fixtures/levels, the screens are
// compared with golden files (characters and attributes).
#include <string>
#include <vector>

#include "tests/menu/menu_fixture.h"
#include "tests/menu/screen_view.h"

using namespace testing_pc;
using namespace menu_test;

namespace {

// Runs the level driver as a separate program, with the levels to open and close as its arguments
// and a replay script for its keys. The screens dumped under given labels are compared with golden
// files. The second group of tests lets the driver fail at its start, and checks the exit code,
// the message and which input ends the wait.
const std::vector<std::string> kPushedChain = {"open", "4", "open", "20", "open", "22", "open", "18", "open", "19"};

// The left list is taken by value and extended, so kPushedChain itself stays unchanged and can
// start several cases.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Each label supplies one dump and one key, so a case needs as many labels as its run waits for
// keys.
struct ScreenCase {
    const char* golden;
    std::vector<std::string> steps;
    std::vector<std::string> labels;  // a dump and a key for each
    std::vector<std::string> env;
};

// Built from kPushedChain during static initialisation, so that list must stay defined above this
// one. The two startup cases share a golden file: the monochrome adapter has to show the same
// picture as the colour one.
const ScreenCase kCases[] = {
    {"startup", {}, {"final"}, {}},
    {"startup", {}, {"final"}, {"PC_MONO=1"}},
    {"submenu_at_anchor_row_2", {"open", "3"}, {"final"}, {}},
    {"entries_22", {"open", "4"}, {"final"}, {}},
    {"pushed_up_by_the_bottom_limit", {"open", "4", "open", "20"}, {"final"}, {}},
    {"empty_section", {"open", "5"}, {"final"}, {}},
    {"level_4_shift", {"open", "1", "open", "2", "open", "4", "open", "4"}, {"final"}, {}},
    {"shift_after_pushed_up_column",
     {"open", "4", "open", "1", "open", "1", "open", "1", "wait", "open", "1"},
     {"first_shift", "second_shift"},
     {}},
    {"close_without_hidden_levels", {"open", "3", "open", "4", "close", "2", "3"}, {"final"}, {}},
    {"close_one_with_hidden_levels", kPushedChain + std::vector<std::string>{"pointer", "15", "47", "close", "1", "19"}, {"final"}, {}},
    {"close_three_with_hidden_levels", kPushedChain + std::vector<std::string>{"close", "3", "14"}, {"final"}, {}},
    {"ten_level_limit",
     {"open", "1", "open", "2", "open", "4", "open", "4", "open", "5", "open", "7", "open", "7", "open", "8", "open", "10", "open", "10"},
     {"refused", "final"},
     {}},
};

TEST(ColumnScreens, GoldenScreensOfTheLevelDriver) {
    for (const ScreenCase& c : kCases) {
        std::string script = "wait 20\n";  // the driver is waiting for its first key by then
        // For two labels the script becomes wait, dump first_shift, key, dump second_shift, key.
        // Each dump is thus taken before the key that lets the driver go on.
        for (const std::string& label : c.labels) script += "dump " + label + "\nkey x\n";
        RunResult r = run_program("menu_level_driver", c.steps, script, fixture_dir("levels"), c.env);
        EXPECT_EQ(r.exit_code, 0) << c.golden << "\n" << r.dumps;
        std::string screens;
        // The screens of one case are joined in label order into a single golden file, so
        // reordering the labels changes the expected text.
        for (const std::string& label : c.labels) screens += compact(screen_labelled(r.dumps, label));
        expect_golden(std::string("menu/golden/") + c.golden + ".txt", screens);
    }
}

TEST(DatFatal, MissingMenuDatWaitsForAKeyOnlyAndLeavesItsMessage) {
    TempDir dir;
    // The click comes before the dump on purpose. If it ended the wait, the program would be gone
    // before "waiting" could be written, and the assertion below would stop the test.
    RunResult r = run_program("menu_level_driver", {}, "click left\ndump waiting\nkey x\n", dir.path());
    EXPECT_EQ(r.exit_code, 1);
    std::string waiting = screen_labelled(r.dumps, "waiting");
    ASSERT_FALSE(waiting.empty()) << "a click ended the wait:\n" << r.dumps;
    const char* lines[] = {"Die Datei MENU.DAT konnte nicht geöffnet werden bzw. existiert(noch) nicht,",
                           "bzw. nicht im aktuellen Verzeichnis.", "Programm beendet."};
    std::string after = screen_labelled(r.dumps, "exit 1");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row_of(waiting, i), lines[i]);
        EXPECT_EQ(row_of(after, i), lines[i]);
    }
}

TEST(DatFatal, AMissingSectionShowsItsMessageAndEndsAfterAClick) {
    TempDir dir;
    // The capital H makes this a different name: section names are matched by exact letter case,
    // so hauptmenu is missing here although the file opens.
    dir.write("MENU.DAT", "Hauptmenu:\na\n");
    RunResult r = run_program("menu_level_driver", {}, "wait 20\ndump message\nclick left\n", dir.path());
    EXPECT_EQ(r.exit_code, 1);
    std::string message = screen_labelled(r.dumps, "message");
    EXPECT_EQ(row_of(message, 0), "In der Datei MENU.DAT stimmt etwas nicht.");
    for (int row = 1; row < 25; ++row) EXPECT_EQ(row_of(message, row), "") << row;
}

// The program starts in a directory that does not lie under the emulated drive's root. The script
// is empty, so the message must come and the program end without any input.
TEST(DatFatal, ADirectoryOutsideTheDriveEndsAtOnceWithItsMessage) {
    TempDir root, elsewhere;
    RunResult r = run_program("menu_level_driver", {}, "", elsewhere.path(), {"PC_ROOT=" + root.path()});
    EXPECT_EQ(r.exit_code, 1);
    std::string after = screen_labelled(r.dumps, "exit 1");
    EXPECT_EQ(row_of(after, 0), "Verzeichnis-Setz-Fehler");
    // Column 0 of row 1 shows that the message ended with a line break.
    EXPECT_NE(after.find("cursor 1 0"), std::string::npos) << after;
}

}  // namespace
