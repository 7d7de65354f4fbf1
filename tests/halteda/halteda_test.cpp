// halteda as a real program: a screen left by earlier commands (PC_SCREEN),
// then the replay front-end's input.
#include <sstream>

#include "front/replay.h"
#include "tests/support/pc_test.h"
#include "tests/support/screen_dump.h"

using namespace testing_pc;

namespace {

const std::string kLine1 = "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du";
const std::string kLine2 =
    "nur eine (Maus-)Taste zu dr\u00fccken, und Dein Men\u00fc ist wieder f\u00fcr Dich da.";

// A first dump labelled "waiting" is written only once halteda polls for input
// after the mouse library is up, that is inside its wait.
const std::string kWaitThenKey = "wait 20\ndump waiting\nkey x\n";

struct Screen {
    std::vector<std::string> rows;  // UTF-8, trailing blanks removed
    int cursor_row = -1, cursor_col = -1;
    std::string cursor_rest, pointer;
};

// Takes one dump apart: a heading line, 25 screen rows, then lines that start with a word such as
// cursor or pointer. Other lines are passed over, and the cursor stays at -1 if the dump has none.
Screen parse(const std::string& dump) {
    Screen s;
    std::istringstream in(dump);
    std::string line;
    std::getline(in, line);
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        // For a blank row find_last_not_of gives npos, and npos + 1 is 0, so the whole row is
        // erased.
        line.erase(line.find_last_not_of(' ') + 1);
        s.rows.push_back(line);
    }
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string what;
        words >> what;
        if (what == "cursor") {
            words >> s.cursor_row >> s.cursor_col;
            std::getline(words >> std::ws, s.cursor_rest);
        } else if (what == "pointer") {
            std::getline(words, s.pointer);
        }
    }
    return s;
}

struct HaltedaRun {
    RunResult result;
    Screen end;
    bool waited = false;
};

// Runs halteda once on a screen that already holds the given text. The directory lives only as
// long as this call, so all that the tests look at is copied into the result.
HaltedaRun run_halteda(const std::string& screen, const std::string& script,
                std::vector<std::string> env = {}) {
    TempDir dir;
    dir.write("screen.txt", screen);
    env.push_back("PC_SCREEN=" + dir.file("screen.txt"));
    HaltedaRun run;
    run.result = run_program("halteda", {}, script, dir.path(), env);
    run.end = parse(last_screen(run.result.dumps));
    // The dumps are numbered in order. If halteda ends before the script comes to its dump, no
    // first screen has this label.
    run.waited = run.result.dumps.find("=== screen 1 waiting ===") != std::string::npos;
    return run;
}

// Screen text that puts the given text at a cell: a line end for each row above, then blanks up to
// the column.
std::string at(int row, int col, const std::string& text) {
    return std::string(size_t(row), '\n') + std::string(size_t(col), ' ') + text;
}

}  // namespace

TEST(Halteda, TestsTwentyCellsAndPausesOnlyOnOutputThere) {
    // The tested cells are four groups of five that step to the right row by row: row r, columns
    // 5r to 5r + 4. Row 2 thus covers columns 10 to 14, and the cases lie on both sides of such
    // edges. The message starts one row below the cursor that the screen text leaves: two full
    // lines leave it in row 2, so the message is in row 3.
    struct Case {
        const char* name;
        std::string screen;
        bool waits;
        int message_row;  // first line of the message, when it waits
    } cases[] = {
        {"blank screen", "", false, 0},
        {"output from row 0 column 0", "C:\\>dir\nHALLO.TXT\n", true, 3},
        {"row 0 column 4", at(0, 4, "x"), true, 1},
        {"row 0 column 5 is not tested", at(0, 5, "x"), false, 0},
        {"row 1 only in columns 0-4", "\nABCDE\n", false, 0},
        {"row 1 column 5", at(1, 5, "x"), true, 2},
        {"row 1 column 10 is not tested", at(1, 10, "x"), false, 0},
        {"row 2 column 14", at(2, 14, "x"), true, 3},
        {"row 2 column 9 is not tested", at(2, 9, "x"), false, 0},
        {"row 3 column 19", at(3, 19, "x"), true, 4},
        {"row 3 column 20 is not tested", at(3, 20, "x"), false, 0},
        {"a fifth group is not tested", at(4, 20, "x"), false, 0},
        {"text further down only", at(10, 0, "Fertig.\n"), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HaltedaRun run = run_halteda(c.screen, kWaitThenKey);
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_EQ(run.waited, c.waits);
        // The whole screen is searched, so that a message in an unexpected row also fails a case
        // that must not wait.
        std::string shown;
        for (const std::string& row : run.end.rows) shown += row + "\n";
        EXPECT_EQ(shown.find("Wenn Du gelesen") != std::string::npos, c.waits) << shown;
        // The commands' output is left standing: the screen is never cleared.
        std::istringstream fixture(c.screen);
        std::string line;
        for (int r = 0; std::getline(fixture, line); ++r) EXPECT_EQ(run.end.rows[size_t(r)], line);
        if (!c.waits) continue;
        EXPECT_EQ(run.end.rows[size_t(c.message_row)], kLine1);
        EXPECT_EQ(run.end.rows[size_t(c.message_row + 1)], kLine2);
        EXPECT_EQ(run.end.cursor_row, c.message_row + 1);
        // The column counts cells, not bytes: kLine2.size() would count each of its three umlauts
        // twice.
        EXPECT_EQ(run.end.cursor_col, int(cells_of(kLine2).size()));
    }
}

TEST(Halteda, PausesAfterTheCommandsOfABatchFileOnlyWhenTheyLeftOutput) {
    struct Case {
        const char* commands;
        bool waits;
    } cases[] = {
        {"echo Hallo Welt\r\n", true},
        {"cls\r\n", false},
        {"echo Hallo Welt\r\ncls\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commands);
        TempDir dir;
        // Without the echo off, the command lines themselves would stand in the tested cells, and
        // halteda would wait in every case.
        dir.write("LAUF.BAT", std::string("@echo off\r\n") + c.commands + "halteda\r\n");
        RunResult r = run_program("command", {"/C", "LAUF"}, kWaitThenKey, dir.path(),
                                  {"PC_ROOT=" + dir.path()});
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.dumps.find("=== screen 1 waiting ===") != std::string::npos, c.waits);
        Screen end = parse(last_screen(r.dumps));
        EXPECT_EQ(end.rows[0], c.waits ? "Hallo Welt" : "");
        // Hallo Welt leaves the cursor in row 1, so the message begins in row 2.
        EXPECT_EQ(end.rows[2], c.waits ? kLine1 : "");
    }
}

TEST(Halteda, PauseMessageExactly) {
    HaltedaRun run = run_halteda("C:\\>type liesmich\nHallo!\n", kWaitThenKey);
    ASSERT_TRUE(run.waited);
    expect_golden("halteda/golden/pause_message.txt", last_screen(run.result.dumps));
}

TEST(Halteda, MessageOnTheLastRowScrollsTheScreen) {
    // The first line end and the 23 from at() put the second word in row 24, the last one. The
    // message needs two more rows, so the screen scrolls twice and the word ends up in row 22.
    std::string screen = "oben\n" + at(23, 0, "unten");
    HaltedaRun run = run_halteda(screen, kWaitThenKey);
    ASSERT_TRUE(run.waited);
    EXPECT_EQ(run.end.rows[0], "");  // "oben" scrolled off, and the blank row 1 with it
    EXPECT_EQ(run.end.rows[22], "unten");
    EXPECT_EQ(run.end.rows[23], kLine1);
    EXPECT_EQ(run.end.rows[24], kLine2);
    EXPECT_EQ(run.end.cursor_row, 24);
}

TEST(Halteda, ReadsTheMonochromePageInMode7) {
    HaltedaRun run = run_halteda("Hallo\n", kWaitThenKey, {"PC_MONO=1"});
    EXPECT_TRUE(run.waited);
    EXPECT_EQ(run.end.rows[2], kLine1);
}

TEST(Halteda, PointerStaysHiddenAndCursorUnchanged) {
    HaltedaRun run = run_halteda("Hallo\n", "wait 20\nmove 3 3\ndump waiting\nclick left\n");
    ASSERT_TRUE(run.waited);
    // Cuts the dumps off before the second screen, so that parse sees the one taken during the
    // wait; run.end is the last one, after the click.
    Screen waiting = parse(run.result.dumps.substr(0, run.result.dumps.find("=== screen 2")));
    for (const Screen& s : {waiting, run.end}) {
        EXPECT_TRUE(s.pointer.ends_with(" hidden")) << s.pointer;
        EXPECT_EQ(s.cursor_rest, "shown 6-7");
    }
}

TEST(Halteda, WaitEndsOnAnyKeyOrClick) {
    // Each ending must be enough by itself: if the wait went on, the script would run out and the
    // exit code would not be 0. With two buttons down, both are released before the script ends.
    const char* endings[] = {
        "key x\n",     "key Enter\n",    "key F1\n",        "key Up\n",
        "click left\n", "click right\n", "click middle\n",
        "press left\npress right\nrelease left\nrelease right\n",
        "move 20 70\nwait 3\nclick left\n",
    };
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        HaltedaRun run = run_halteda("Hallo\n", std::string("wait 20\ndump waiting\n") + ending);
        EXPECT_TRUE(run.waited);
        EXPECT_EQ(run.result.exit_code, 0);
        EXPECT_NE(run.result.dumps.find("exit 0"), std::string::npos);
    }
}

TEST(Halteda, WaitGoesOnUntilAButtonIsReleased) {
    // Moving and pressing are not enough. Nor is releasing one button while another is held: in
    // the last case left is still down when right comes up, and the wait goes on.
    const char* inputs[] = {
        "move 5 5\nmove 6 9\n",
        "press left\n",
        "press middle\n",
        "press right\npress left\nrelease right\n",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        HaltedaRun run = run_halteda("Hallo\n", std::string("wait 20\n") + input);
        // This status comes from the replay front-end when its script runs out, which shows that
        // halteda was still waiting for input.
        EXPECT_EQ(run.result.exit_code, front::kExitScriptEnd);
        EXPECT_NE(run.end.rows[2].find("Wenn Du"), std::string::npos);
    }
}

TEST(Halteda, WithoutAMouseDriverItSaysSoAndEnds) {
    // The blank screen matters here: with a driver halteda ends there silently with 0, so the
    // driver must be looked for before the cells are tested.
    for (const char* screen : {"", "C:\\>halteda\n"}) {
        SCOPED_TRACE(screen);
        HaltedaRun run = run_halteda(screen, kWaitThenKey, {"PC_NOMOUSE=1"});
        EXPECT_EQ(run.result.exit_code, 1);
        EXPECT_FALSE(run.waited);
        // This message starts in the cursor's own row, not one below it: row 0 on the blank
        // screen, row 1 after one line of text. The cursor stays behind its 17 characters.
        int row = *screen ? 1 : 0;
        EXPECT_EQ(run.end.rows[size_t(row)], "Kein Maustreiber!");
        EXPECT_EQ(run.end.rows[size_t(row + 1)], "");
        EXPECT_EQ(run.end.cursor_row, row);
        EXPECT_EQ(run.end.cursor_col, 17);
        if (*screen) {
            EXPECT_EQ(run.end.rows[0], "C:\\>halteda");
        }
    }
}
