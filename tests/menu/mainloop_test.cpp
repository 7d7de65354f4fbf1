// The main loop with mouse and keyboard, both editions, through the replay
// front-end on the levels fixture: where the bar and the pointer end, which
// columns are open, the exit code, and golden screens where the picture is
// the point.
#include <string>
#include <vector>

#include "tests/menu/scenario.h"
#include "tests/menu/screen_view.h"
#include "tests/support/replay_steps.h"
#include "tests/support/screen_dump.h"

using namespace menu_test;
using testing_pc::kSettle;

namespace {

// What one replayed run leaves behind, reduced to the parts that the key and click tables check.
struct Outcome {
    int exit_code;
    std::string after;  // the screen dumped after the steps, empty after an exit
    // MENU2.BAT is where the commands of a started entry go, so false means that the steps ran no
    // entry.
    bool menu2_written;
};

// Replays the steps and dumps the screen before a final Esc ends the program. If the steps
// themselves end it, the dump is not reached and after stays empty, which callers must check
// before they read the bar or the pointer.
Outcome run_steps(const std::string& program, const std::string& steps, const Home& home) {
    std::string script = kSettle + steps + "\n" + kSettle + "dump after\nkey Esc\n";
    testing_pc::RunResult r = home.run(program, {}, script);
    return {r.exit_code, screen_labelled(r.dumps, "after"), home.has("MENU2.BAT")};
}

// Column k is open when its left frame shows on the screen somewhere.
bool column_open(const std::string& dump, int k) {
    for (int row = 0; row < 24; ++row) {
        std::vector<std::string> cells = testing_pc::cells_of(row_of(dump, row));
        // A row may have fewer cells than the screen is wide. It then has nothing at this column,
        // and indexing it would run past the end.
        if (cells.size() <= size_t(20 * k)) continue;
        const std::string& cell = cells[size_t(20 * k)];
        // Both upper left corners count: a column turns to a single frame when a submenu opens
        // from it, while the deepest one has the double frame.
        if (cell == "┌" || cell == "╔") return true;
    }
    return false;
}

struct KeyCase {
    const char* program;
    const char* steps;
    // Row and left edge of the marked column; {-1, -1} stands for no bar.
    Bar bar;
    // Row, column and visibility as pointer_of gives them. Keys that move the bar put the pointer
    // 10 cells right of the column's left edge, so a bar at {1, 20} goes with "1 30 hidden".
    const char* pointer;
    int open_columns;  // columns 0 .. open_columns - 1 are shown
};

// hauptmenu has entries on rows 1 to 5 and the bar wraps: the first Down only sets it on row 1, so
// Up then gives 5, and six Downs give 1, 2, 3, 4, 5, 1. In the long cases three submenus are open
// when the pointer goes back to column 1; Left then closes from there and not from the deepest
// column, which leaves only hauptmenu with the bar on row 1.
const KeyCase kKeyCases[] = {
    // restarting edition: with no bar every moving key is the start move
    {"menuneu", "key Down", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Up", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Space", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Left", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Backspace", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Right", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Enter", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Down Up", {5, 0}, "5 10 hidden", 1},
    {"menuneu", "key Down Down Down Down Down Down", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Down Space Space", {3, 0}, "3 10 hidden", 1},
    {"menuneu", "key Down Right", {1, 20}, "1 30 hidden", 2},
    {"menuneu", "key Down Down Right", {2, 0}, "2 10 hidden", 1},  // Right on a leaf
    {"menuneu", "key Down Left", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Down Right Left", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Down Right Backspace", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Down Right Down Right Down Down Right\nwait 5\nmove 2 25\nwait 5\nkey Left", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key Down CtrlPgUp", {1, 0}, "1 10 hidden", 1},
    {"menuneu", "key CtrlEnter", {-1, -1}, "12 40 shown", 1},
    {"menuneu", "key Down CtrlEnter", {1, 0}, "1 10 hidden", 1},  // on a submenu entry
    // resident edition: without a bar only Space moves it
    {"menures", "key Down", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Up", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Left", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Right", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Enter", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Backspace", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Alt+X", {-1, -1}, "12 40 shown", 1},
    {"menures", "key Space", {1, 0}, "1 10 hidden", 1},
    {"menures", "key Space Space", {1, 0}, "1 10 hidden", 1},
    {"menures", "key Space Down Down", {3, 0}, "3 10 hidden", 1},
    {"menures", "key Space Up", {5, 0}, "5 10 hidden", 1},
    {"menures", "key Space Enter", {1, 0}, "1 10 hidden", 1},  // Enter on a submenu entry
    {"menures", "key Space Right", {1, 20}, "1 30 hidden", 2},
    {"menures", "key Space Right Backspace", {1, 20}, "1 30 hidden", 2},
    {"menures", "key Space Right Alt+X", {1, 20}, "1 30 hidden", 2},
    {"menures", "key Space Right Left", {1, 0}, "1 10 hidden", 1},
    {"menures", "key Space Right Down Right Down Down Right\nwait 5\nmove 2 25\nwait 5\nkey Left", {1, 0}, "1 10 hidden", 1},
};

TEST(MainLoopKeys, WhereTheBarAndThePointerEnd) {
    for (const KeyCase& k : kKeyCases) {
        // A fresh home for each case, so that a MENU2.BAT from one run cannot be taken for the
        // result of the next.
        Home home("levels");
        Outcome o = run_steps(k.program, k.steps, home);
        std::string what = std::string(k.program) + ": " + k.steps;
        // Stops the whole table, not just this case, because the checks below need a dumped
        // screen.
        ASSERT_FALSE(o.after.empty()) << what << " ended with " << o.exit_code;
        EXPECT_EQ(o.exit_code, 0) << what;
        EXPECT_EQ(bar_of(o.after), k.bar) << what;
        EXPECT_EQ(pointer_of(o.after), k.pointer) << what;
        // Looks at all four columns, so a column left standing too far right fails as well as a
        // missing one.
        for (int c = 0; c < 4; ++c) EXPECT_EQ(column_open(o.after, c), c < k.open_columns) << what << " column " << c;
        EXPECT_FALSE(o.menu2_written) << what;
    }
}

TEST(MainLoopKeys, EscAndAltXEndTheRestartingEditionEscTheResidentOne) {
    struct Case {
        const char* program;
        const char* steps;
    } cases[] = {{"menuneu", "key Esc"}, {"menuneu", "key Alt+X"}, {"menuneu", "key Down Esc"},
                 {"menuneu", "key Down Right Alt+X"}, {"menures", "key Esc"}, {"menures", "key Space Right Esc"}};
    for (const Case& c : cases) {
        Home home("levels");
        // No Esc is added here, unlike in run_steps: the exit has to come from the steps, and the
        // dump request behind them must not be reached.
        testing_pc::RunResult r = home.run(c.program, {}, kSettle + c.steps + "\n" + kSettle + "dump after\n");
        EXPECT_EQ(r.exit_code, 0) << c.program << ": " << c.steps;
        EXPECT_TRUE(screen_labelled(r.dumps, "after").empty()) << c.program << ": " << c.steps;
        EXPECT_EQ(row_of(screen_labelled(r.dumps, "exit 0"), 0), "") << "the screen is cleared at the end";
        EXPECT_FALSE(home.has("MENU2.BAT"));
    }
}

struct Scene {
    // Scenes may share a golden file. They must then give the same picture, whether they differ in
    // the edition or in the way the action is entered.
    const char* golden;
    const char* program;
    const char* steps;
};

// The z scenes open five submenus, so two levels are hidden when z is pressed. In the last scene
// both buttons are held together, which must look the same as a right click.
const Scene kScenes[] = {
    {"loop_enter_on_open_submenu", "menuneu", "key Down Right Down Right\nwait 5\nmove 1 5\nwait 5\nkey Enter"},
    {"loop_left_from_column_1", "menuneu", "key Down Right Down Right Down Down Right\nwait 5\nmove 2 25\nwait 5\ndump before\nkey Left"},
    {"loop_z_with_ebene_5", "menuneu", "key Down Right Down Right Down Down Right Right Down Right z"},
    {"loop_z_with_ebene_5", "menures", "key Space Right Down Right Down Down Right Right Down Right z"},
    {"loop_ctrl_enter_on_leaf", "menuneu", "key Down Down CtrlEnter"},
    {"loop_ctrl_enter_on_leaf", "menures", "key Space Down CtrlEnter"},
    {"loop_click_opens", "menuneu", "move 3 5\nclick left"},
    {"loop_click_replaces", "menuneu", "move 3 5\nclick left\nwait 5\nmove 4 5\nclick left"},
    {"loop_right_click_on_leaf", "menuneu", "move 2 5\nclick right"},
    {"loop_right_click_on_leaf", "menures", "move 2 5\nclick right"},
    {"loop_right_click_on_leaf", "menuneu", "move 2 5\npress left\npress right\nwait 3\nrelease left\nrelease right"},
};

TEST(MainLoopScreens, GoldenScreensAfterMouseAndKeys) {
    for (const Scene& s : kScenes) {
        Home home("levels");
        std::string script = kSettle + s.steps + "\n" + kSettle + "dump after\nkey Esc\n";
        testing_pc::RunResult r = home.run(s.program, {}, script);
        std::string what = std::string(s.program) + ": " + s.steps;
        std::string screens = compact(screen_labelled(r.dumps, "after"));
        std::string before = screen_labelled(r.dumps, "before");
        // Only a scene with its own "dump before" step has this screen. It goes in front, so the
        // golden file shows both pictures in the order they appeared.
        if (!before.empty()) screens = compact(before) + screens;
        testing_pc::expect_golden(std::string("menu/golden/") + s.golden + ".txt", screens);
        // Holds for the leaf scenes too: neither a right click nor Ctrl+Enter on a leaf starts the
        // entry.
        EXPECT_FALSE(home.has("MENU2.BAT")) << what;
    }
}

// One mouse sequence with the bar and the number of columns it must leave.
struct Click {
    const char* steps;
    Bar bar;
    int open_columns;
};

// A submenu opens only when press and release fall on the same entry. Pressed on row 3 and
// released on row 4, the bar follows to row 4 but the count stays at 1; the same holds for a press
// outside that is released on an entry.
const Click kClicks[] = {
    {"move 3 5\nclick left", {3, 0}, 2},
    {"move 3 5\nclick left\nwait 5\nclick left", {3, 0}, 1},                           // the open one closes
    {"move 3 5\nclick left\nwait 5\nmove 4 5\nclick left", {4, 0}, 2},                // replaced
    {"move 3 5\npress left\nwait 3\nmove 4 5\nwait 3\nrelease left", {4, 0}, 1},      // released elsewhere
    {"move 15 50\npress left\nwait 3\nmove 3 5\nwait 3\nrelease left", {3, 0}, 1},   // pressed outside
    {"move 15 50\nclick left", {-1, -1}, 1},                                          // outside: nothing
    {"move 3 5\nclick left\nwait 5\nmove 0 25\nwait 5\nmove 4 25\nclick left", {4, 20}, 3},  // frame row counts as entry
};

TEST(MainLoopMouse, ClicksOnEntriesAndOutside) {
    for (const Click& c : kClicks) {
        Home home("levels");
        Outcome o = run_steps("menuneu", c.steps, home);
        ASSERT_FALSE(o.after.empty()) << c.steps << " ended with " << o.exit_code;
        EXPECT_EQ(bar_of(o.after), c.bar) << c.steps;
        for (int k = 0; k < 4; ++k) EXPECT_EQ(column_open(o.after, k), k < c.open_columns) << c.steps << " column " << k;
        EXPECT_FALSE(o.menu2_written) << c.steps;
    }
}

TEST(MainLoopKeys, OnlyLowerCaseZPrintsTheAnchorRows) {
    for (const char* key : {"Z", "z"}) {
        Home home("levels");
        Outcome o = run_steps("menuneu", std::string("key Down Right Down Right Down Down Right Right Down Right ") + key, home);
        // The keys open entries on rows 1, 2, 4, 4 and 5. Levels 0 and 1 are then hidden, and the
        // anchors of the submenus opened from them are 1 - 1 = 0 and 2 - 1 = 1, each printed three
        // cells wide.
        EXPECT_EQ(row_of(o.after, 20), std::string(key) == "z" ? "  0  1" : "") << key;
    }
}

TEST(MainLoopMouse, ARightClickOutsideAllColumnsEndsTheMenu) {
    for (const char* program : {"menuneu", "menures"}) {
        Home home("levels");
        // Only hauptmenu is open, on rows 0 to 6 and columns 0 to 19, so row 15, column 50 hits
        // nothing. With no Esc in the script, the click alone must end the program.
        testing_pc::RunResult r = home.run(program, {}, kSettle + "move 15 50\nclick right\n" + kSettle + "dump after\n");
        EXPECT_EQ(r.exit_code, 0) << program;
        EXPECT_TRUE(screen_labelled(r.dumps, "after").empty()) << program;
        EXPECT_FALSE(home.has("MENU2.BAT")) << program;
    }
}

TEST(MainLoopMouse, AMiddleClickRunsALeafEntry) {
    Home home("levels");
    testing_pc::RunResult r = home.run("menuneu", {}, kSettle + "move 2 5\nclick middle\n" + kSettle + "dump after\n");
    EXPECT_EQ(r.exit_code, 0);
    // The line breaks on both sides make sure that the command stands on a line of its own, with
    // its trailing blank.
    EXPECT_NE(home.read("MENU2.BAT").find("\r\necho zwei \r\n"), std::string::npos) << home.read("MENU2.BAT");
}

TEST(MainLoopStart, NoMouseDriverLeavesItsMessageReadable) {
    for (const char* program : {"menuneu", "menures"}) {
        Home home("levels");
        // The script is empty, so the program must end by itself without waiting for a key.
        testing_pc::RunResult r = home.run(program, {}, "", {"PC_NOMOUSE=1"});
        EXPECT_EQ(r.exit_code, 1) << program;
        std::string after = screen_labelled(r.dumps, "exit 1");
        EXPECT_EQ(row_of(after, 0), "Kein Maustreiber!") << program << "\n" << after;
        // The message has 17 characters and starts in column 0, so the cursor stands right behind
        // it and nothing was printed or cleared afterwards.
        EXPECT_NE(after.find("cursor 0 17 shown"), std::string::npos) << after;
    }
}

}  // namespace
