// Launching through the real programs: MENU2.BAT and MENU_OPT.DAT byte for
// byte, the restore at the next start, the back entry, and the resident
// edition's runs through the PC's command interpreter.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/menu/scenario.h"
#include "tests/menu/screen_view.h"
#include "tests/support/dos_text.h"
#include "tests/support/replay_steps.h"

using namespace menu_test;
using testing_pc::crlf;
using testing_pc::kSettle;
using testing_pc::RunResult;

namespace {

// The home directory in DOS form, as the menu writes it after "cd".
std::string dos_home(const Home& home) {
    std::string d = home.path();
    // Only the separators change: /a/b becomes \a\b. The leading backslash lets the path follow
    // "cd" without a blank.
    for (char& c : d)
        if (c == '/') c = '\\';
    return d;
}

// The screen without its cursor and pointer lines.
std::string picture(const std::string& dump) {
    std::string c = compact(dump);
    // Cuts at the first "cursor "; if there is none, find gives npos and the whole text is kept.
    // Pictures can then be compared across runs whose pointers differ.
    return c.substr(0, c.find("cursor "));
}

// Different ways of choosing the same entry must leave the same two files; only the options change
// the edit line. The command gets a blank and then the options, so without options the line ends
// in that blank, while the section's cd line is taken over as it stands.
TEST(HandOver, TheExampleWithHomeMenuWritesExactlyTheseFiles) {
    struct Case {
        const char* how;
        const char* steps;
        const char* edit_line;
    } cases[] = {
        {"Enter", "key Down Down Enter", "edit "},
        {"middle click", "move 2 5\nclick middle", "edit "},
        {"options /a after a right click", "move 2 5\nclick right\nwait 5\ntext /a\nkey Enter", "edit /a"},
        {"options /a after Ctrl+Enter", "key Down Down CtrlEnter\ntext /a\nkey Enter", "edit /a"},
        {"empty options", "key Down Down CtrlEnter Enter", "edit "},
    };
    for (const Case& c : cases) {
        Home home("example", true);
        RunResult r = home.run("menuneu", {}, kSettle + c.steps + "\n" + kSettle);
        EXPECT_EQ(r.exit_code, 0) << c.how;
        EXPECT_EQ(home.read("MENU2.BAT"), crlf({"@echo off", "cd \\texte", c.edit_line, "cd\\MENU", "halteda", "menu option"}))
            << c.how;
        // Fourteen numbers, then the names of the open levels. The first three numbers are the
        // bar's row, the level and the column index, here 2, 0 and 0; level 0 has one name,
        // hauptmenu, which makes 15 lines.
        EXPECT_EQ(home.read("MENU_OPT.DAT"),
                  crlf({"2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "hauptmenu"}))
            << c.how;
        // The command that follows finds a cleared screen and a visible cursor at the top left.
        EXPECT_EQ(row_of(screen_labelled(r.dumps, "exit 0"), 0), "") << c.how;
        EXPECT_NE(r.dumps.find("cursor 0 0 shown 6-7"), std::string::npos) << c.how;
    }
}

// The restarting edition ends the file with "menu option" and saves the path even for a batch
// section. The resident edition treats such a section differently, as a test further down shows.
TEST(HandOver, ABatchSectionIsAnOrdinaryOneInTheRestartingEdition) {
    Home home("example", true);
    RunResult r = home.run("menuneu", {}, kSettle + "key Down Right Enter\n" + kSettle);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(home.read("MENU2.BAT"), crlf({"@echo off", "schach ", "cd\\MENU", "halteda", "menu option"}));
    // Row 1, level 1, column index 1: with one submenu open, two names follow the numbers.
    EXPECT_EQ(home.read("MENU_OPT.DAT"),
              crlf({"1", "1", "1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "hauptmenu", "Spiele         >"}));
}

TEST(HandOver, ASectionWithoutLinesGivesTheFourFixedLines) {
    Home home("levels");
    RunResult r = home.run("menuneu", {}, kSettle + "move 3 5\nclick left\nwait 5\nmove 3 25\nclick left\n" + kSettle);
    EXPECT_EQ(r.exit_code, 0);
    // With no commands between them, only the fixed lines remain: echo off, the way back home,
    // halteda and the restart.
    EXPECT_EQ(home.read("MENU2.BAT"), crlf({"@echo off", "cd" + dos_home(home), "halteda", "menu option"}));
}

// Opens two submenus and rests on an entry of the third column without choosing it, so that a test
// can take a dump before it clicks. Columns are 20 cells apart, hence 5, 25 and 45.
const std::string kToBeta1 = "move 3 5\nclick left\nwait 5\nmove 4 25\nclick left\nwait 5\nmove 4 45\n";

TEST(HandOver, TwoLevelsOpenGiveSeventeenLinesOfSavedPath) {
    Home home("levels");
    RunResult r = home.run("menuneu", {}, kSettle + kToBeta1 + "click left\n" + kSettle);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(home.read("MENU2.BAT"),
              crlf({"@echo off", "echo beta eins ", "cd \\tmp", "cd" + dos_home(home), "halteda", "menu option"}));
    // Bar on row 4, level 2, column index 2. The next numbers are the top rows of the three
    // columns: 0, 2 and 3, the submenus starting one row above the entries on rows 3 and 4 that
    // opened them. Three names follow, 14 + 3 = 17 lines.
    EXPECT_EQ(home.read("MENU_OPT.DAT"), crlf({"4", "2", "2", "0", "2", "3", "0", "0", "0", "0", "0", "0", "0", "0",
                                                "hauptmenu", "Drei           >", "Beta           >"}));
}

TEST(HandOver, FileErrorsAreReportedAndWaitForAKeyOnly) {
    // A directory in the way; the full disks are the cycle tests' (tests/shell).
    struct Case {
        const char* what;
        const char* blocked;  // a directory of this name
        const char* message;
        // Whether MENU2.BAT must be whole in spite of the error.
        bool menu2_complete;
    } cases[] = {
        {"MENU2.BAT cannot be created", "MENU2.BAT", "Die Datei MENU2.BAT konnte nicht geöffnet werden.", false},
        {"MENU_OPT.DAT cannot be created", "MENU_OPT.DAT", "Die Datei MENU_OPT.DAT konnte nicht geöffnet werden.", true},
    };
    for (const Case& c : cases) {
        Home home("levels");
        // A directory under that name makes creating the file fail.
        std::filesystem::create_directory(home.file(c.blocked));
        // The click comes before the dump on purpose: if it ended the wait, the program would be
        // gone and there would be no dump labelled "message". Only the key x may end it.
        RunResult r = home.run("menuneu", {},
                               kSettle + "key Down Down Enter\n" + kSettle + "click left\n" + kSettle + "dump message\nkey x\n" + kSettle);
        EXPECT_EQ(r.exit_code, 1) << c.what;
        std::string message = screen_labelled(r.dumps, "message");
        ASSERT_FALSE(message.empty()) << c.what << ": a click ended the wait";
        EXPECT_EQ(row_of(message, 0), c.message) << c.what;
        EXPECT_EQ(row_of(message, 1), "Programm beendet.") << c.what;
        // An error with MENU_OPT.DAT must leave the batch file complete. In the other case the
        // name belongs to the directory, so there is nothing to read.
        if (c.menu2_complete) {
            EXPECT_EQ(home.read("MENU2.BAT"), crlf({"@echo off", "echo zwei ", "cd" + dos_home(home), "halteda", "menu option"}));
        }
    }
}

TEST(Restore, TheArgumentBringsBackTheSameColumnsWithTheBarOnTheChosenEntry) {
    Home home("levels");
    // The dump is taken before the click, since the click ends this run; it is the picture the
    // second run has to bring back.
    RunResult first = home.run("menuneu", {}, kSettle + kToBeta1 + kSettle + "dump chosen\nclick left\n" + kSettle);
    ASSERT_EQ(first.exit_code, 0);
    ASSERT_TRUE(home.has("MENU_OPT.DAT"));
    // Same home directory, so this run finds the MENU_OPT.DAT the first one left.
    RunResult again = home.run("menuneu", {"option"}, kSettle + "dump restored\nkey Esc\n");
    EXPECT_EQ(again.exit_code, 0);
    std::string restored = screen_labelled(again.dumps, "restored");
    EXPECT_EQ(picture(restored), picture(screen_labelled(first.dumps, "chosen")));
    EXPECT_EQ(bar_of(restored), (Bar{4, 40}));
    // The mouse stood at column 45 when the entry was clicked. The restore puts the pointer at 50,
    // ten cells into the bar's column at 40, and hides it, which is why the comparison above
    // leaves the pointer line out.
    EXPECT_EQ(pointer_of(restored), "4 50 hidden");
    EXPECT_FALSE(home.has("MENU_OPT.DAT")) << "deleted by the restore";
}

TEST(Restore, AfterARestoreTheLoopGoesOnFromTheChosenEntry) {
    Home home("levels");
    ASSERT_EQ(home.run("menuneu", {}, kSettle + kToBeta1 + "click left\n" + kSettle).exit_code, 0);
    RunResult again = home.run("menuneu", {"option"}, kSettle + "key Down\n" + kSettle + "dump after\nkey Esc\n");
    // A restore that only drew the picture would pass the test before this one. Moving from row 4
    // to row 5 shows that the bar's position and the entries of the column are back as well.
    EXPECT_EQ(bar_of(screen_labelled(again.dumps, "after")), (Bar{5, 40}));
}

TEST(Restore, TheArgumentWithoutSavedPathStartsAtHauptmenu) {
    Home home("levels");
    RunResult r = home.run("menuneu", {"option"}, kSettle + "dump start\nkey Esc\n");
    std::string start = screen_labelled(r.dumps, "start");
    EXPECT_EQ(row_of(start, 1), "║ Eins           > ║");
    // Pointer in the middle of the screen and shown, as at a start without a saved path; after a
    // restore it is hidden.
    EXPECT_EQ(pointer_of(start), "12 40 shown");
    EXPECT_EQ(r.exit_code, 0);
}

std::string saved(const std::vector<std::string>& lines) { return crlf(lines); }

// By index: 0 the row, 1 the level (ebene), 2 the column index, from 3 the top rows, 9 one of the
// anchor rows, from 14 the names. Level 2 calls for three names. The damage cases below address
// lines by these indices, so the order must not change.
const std::vector<std::string> kSound = {"4", "2", "2", "0", "2", "3", "0", "0", "0", "0", "0", "0", "0", "0",
                                         "hauptmenu", "Drei           >", "Beta           >"};

// Takes the lines by value, so kSound stays whole for the next case. The index is not checked and
// must lie within the list.
std::vector<std::string> with(std::vector<std::string> lines, size_t at, const std::string& value) {
    lines[at] = value;
    return lines;
}

// The replacement cases spoil a single line of kSound, so a refusal can be laid to that line. Some
// values are wrong only beside others: column index 3 is within the general limit of 3 but beyond
// level 2.
TEST(Restore, ADamagedSavedPathIsTakenForAMissingOneAndDeleted) {
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"ebene above 9", saved(with(kSound, 1, "12"))},
        {"negative ebene", saved(with(kSound, 1, "-1"))},
        {"column index above 3", saved(with(kSound, 2, "5"))},
        {"column index beyond ebene", saved(with(kSound, 2, "3"))},
        {"row below the screen", saved(with(kSound, 0, "30"))},
        {"a top row far off the screen", saved(with(kSound, 4, "200"))},
        {"a negative anchor row", saved(with(kSound, 9, "-3"))},
        {"a name of 20 characters", saved(with(kSound, 16, "Beta           >xyz"))},
        {"an empty name", saved(with(kSound, 15, ""))},
        {"the first name is not hauptmenu", saved(with(kSound, 14, "Drei           >"))},
        {"fewer names than ebene promises", saved(std::vector<std::string>(kSound.begin(), kSound.end() - 1))},
        {"only ten lines", saved(std::vector<std::string>(kSound.begin(), kSound.begin() + 10))},
        {"an empty file", ""},
    };
    for (const Case& c : cases) {
        Home home("levels");
        home.write("MENU_OPT.DAT", c.content);
        RunResult r = home.run("menuneu", {"option"}, kSettle + "dump start\nkey Esc\n");
        std::string start = screen_labelled(r.dumps, "start");
        EXPECT_EQ(r.exit_code, 0) << c.what << "\n" << r.dumps;
        EXPECT_EQ(row_of(start, 1), "║ Eins           > ║") << c.what;
        // Row 7 is blank in the start picture, so text here would come from a path that was partly
        // restored.
        EXPECT_EQ(row_of(start, 7), "") << c.what;
        EXPECT_EQ(pointer_of(start), "12 40 shown") << c.what;
        // The refused file is deleted too; otherwise the next start with the argument would meet
        // it again.
        EXPECT_FALSE(home.has("MENU_OPT.DAT")) << c.what;
    }
}

// The counterpart to the cases above: the same lines undamaged are accepted, so the refusals do
// not come from the form in which the test writes the file.
TEST(Restore, TheSoundVersionOfTheDamagedFilesIsRestored) {
    Home home("levels");
    home.write("MENU_OPT.DAT", saved(kSound));
    RunResult r = home.run("menuneu", {"option"}, kSettle + "dump start\nkey Esc\n");
    EXPECT_EQ(bar_of(screen_labelled(r.dumps, "start")), (Bar{4, 40}));
}

// Four and five levels open through the Stufe chain, then the back entry.
const std::string kFourLevels = "key Down Right Down Right Down Down Right Right\n";
const std::string kFiveLevels = kFourLevels + "key Down Right\n";

// Mouse, Enter and the options dialog must all lead to the same place, and both editions share the
// picture for five levels. The back entry is in the first column, on row 4 with four levels below
// hauptmenu and on row 5 with five. The text "egal" typed as options has no effect.
TEST(BackEntry, ReturnsToHauptmenuAndTheThreeLevelsBelowIt) {
    struct Case {
        const char* golden;
        const char* program;
        std::string steps;
    } cases[] = {
        {"back_entry_from_ebene_4", "menuneu", kFourLevels + kSettle + "move 4 5\nclick left"},
        {"back_entry_from_ebene_4", "menuneu", kFourLevels + kSettle + "move 4 5\n" + kSettle + "key Enter"},
        {"back_entry_from_ebene_4", "menuneu", kFourLevels + kSettle + "move 4 5\nclick right\nwait 5\ntext egal\nkey Enter"},
        {"back_entry_from_ebene_5", "menuneu", kFiveLevels + kSettle + "move 5 5\nclick left"},
        {"back_entry_from_ebene_5", "menures", "key Space Right Down Right Down Down Right Right Down Right\n" + kSettle + "move 5 5\nclick left"},
    };
    for (const Case& c : cases) {
        Home home("levels");
        RunResult r = home.run(c.program, {}, kSettle + c.steps + "\n" + kSettle + "dump after\nkey Esc\n");
        std::string after = screen_labelled(r.dumps, "after");
        EXPECT_EQ(bar_of(after), (Bar{1, 0})) << c.steps;
        EXPECT_EQ(pointer_of(after), "1 10 hidden") << c.steps;
        // Cases with the same depth compare with the same stored picture, so a difference between
        // two ways of choosing shows up as a mismatch.
        testing_pc::expect_golden(std::string("menu/golden/") + c.golden + ".txt", picture(after));
        // The back entry only moves within the menu; it must not write a batch file as a leaf
        // does.
        EXPECT_FALSE(home.has("MENU2.BAT")) << c.steps;
    }
}

TEST(BackEntry, AnEntryOfMenuDatWithTheSameTextIsAnOrdinaryLeaf) {
    Home home("backtext");
    RunResult r = home.run("menuneu", {}, kSettle + "key Down Enter\n" + kSettle);
    EXPECT_EQ(r.exit_code, 0);
    // The text of an entry does not make it the back entry: this one runs its section's commands.
    // \x81 is ü in code page 437, and the literal is split after it because the "c" would
    // otherwise be read as another hex digit.
    EXPECT_EQ(home.read("MENU2.BAT"), crlf({"@echo off", "echo zur\x81" "ck ", "cd" + dos_home(home), "halteda", "menu option"}));
}

TEST(Resident, OutputAtTheTopLeftGivesThePauseThenTheSamePicture) {
    Home home("levels");
    RunResult r = home.run("menures", {},
                           kSettle + "move 2 5\n" + kSettle + "dump chosen\nclick middle\nwait 20\ndump pause\nkey x\n" +
                               kSettle + "dump back\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    std::string pause = screen_labelled(r.dumps, "pause");
    // The command's own output stays on row 0, and the pause text is placed below it.
    EXPECT_EQ(row_of(pause, 0), "zwei");
    EXPECT_EQ(row_of(pause, 2), "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du");
    EXPECT_EQ(row_of(pause, 3), "nur eine (Maus-)Taste zu drücken, und Dein Menü ist wieder für Dich da.");
    std::string back = screen_labelled(r.dumps, "back");
    EXPECT_EQ(picture(back), picture(screen_labelled(r.dumps, "chosen")));
    // The mouse was moved to column 5, but after the run the pointer is hidden at column 10,
    // inside the entry's bar.
    EXPECT_EQ(pointer_of(back), "2 10 hidden");
    // The resident edition runs an ordinary section itself, so no batch file is handed over.
    EXPECT_FALSE(home.has("MENU2.BAT"));
}

TEST(Resident, ACommandThatPrintsNothingReturnsWithoutPause) {
    Home home("levels");
    RunResult r = home.run("menures", {},
                           kSettle + "key Space Down Down Right Down Down Down\n" + kSettle +
                               "dump chosen\nkey Enter\n" + kSettle + "dump back\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    // No key is sent after Enter. Had a pause come up, it would still be waiting and this dump
    // would show its text instead of the menu.
    std::string back = screen_labelled(r.dumps, "back");
    EXPECT_EQ(picture(back), picture(screen_labelled(r.dumps, "chosen")));
    EXPECT_EQ(bar_of(back), (Bar{6, 20}));
    EXPECT_EQ(back.find("Wenn Du"), std::string::npos);
}

// For a batch section the resident edition does leave, and the last line is plain "menu": the next
// start gets no argument and there is no saved path to restore.
TEST(Resident, ABatchSectionIsHandedToMenu2BatEndingInMenu) {
    Home home("levels");
    RunResult r = home.run("menures", {}, kSettle + "key Space Down Down Right Down Down Enter\n" + kSettle);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(home.read("MENU2.BAT"), crlf({"@echo off", "echo gamma ", "cd" + dos_home(home), "halteda", "menu"}));
    EXPECT_FALSE(home.has("MENU_OPT.DAT"));
}

TEST(Resident, MenuDatChangedByACommandIsReadAfresh) {
    Home home("levels");
    std::string changed = home.read("MENU.DAT");
    // "Neu!" is as long as "Zwei", so the length of the file and the places of its sections stay
    // the same. A menu that looked only at the size would miss the change.
    changed.replace(changed.find("Zwei\r\n"), 4, "Neu!");
    home.write("NEU.DAT", changed);
    RunResult r = home.run("menures", {},
                           kSettle + "move 3 5\nclick left\nwait 5\nmove 4 25\nclick left\nwait 5\nmove 5 45\nclick left\n" +
                               kSettle + "dump back\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    std::string back = screen_labelled(r.dumps, "back");
    // Only NEU.DAT holds this word at first. It can appear here only if the command brought that
    // text into MENU.DAT and the menu then read the file again.
    EXPECT_EQ(row_of(back, 2), "│ Neu!             │┌──────────────────┐") << back;
    // Reading afresh does not close the submenus: the bar is still in the third column, on the
    // entry that ran.
    EXPECT_EQ(bar_of(back), (Bar{5, 40}));
}

TEST(Resident, TheOptionsOfTheDialogReachTheCommand) {
    Home home("levels");
    RunResult r = home.run("menures", {},
                           kSettle + "move 2 5\nclick right\nwait 5\ntext und mehr\nkey Enter\nwait 20\ndump pause\nkey x\n" +
                               kSettle + "dump back\nkey Esc\n");
    // The options follow the command after one blank, so its output is "zwei" with the typed words
    // behind it.
    EXPECT_EQ(row_of(screen_labelled(r.dumps, "pause"), 0), "zwei und mehr");
    EXPECT_EQ(bar_of(screen_labelled(r.dumps, "back")), (Bar{2, 0}));
}

// One run covers the whole circle: the menu writes its files and ends, the batch file runs the
// command, halteda waits for a key, and the menu started with "option" restores the picture.
TEST(StartProcedure, OneRestartingCycleComesBackOnTheSameEntry) {
    Home home("levels");
    RunResult r = home.run("menu", {},
                           kSettle + "move 2 5\n" + kSettle + "dump chosen\nclick left\nwait 40\ndump halteda\nkey x\n" +
                               kSettle + "dump restored\nkey Esc\n");
    EXPECT_EQ(r.exit_code, 0) << r.dumps;
    std::string halteda = screen_labelled(r.dumps, "halteda");
    EXPECT_EQ(row_of(halteda, 0), "zwei") << r.dumps.substr(0, 3000);
    EXPECT_EQ(row_of(halteda, 2), "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du");
    std::string restored = screen_labelled(r.dumps, "restored");
    EXPECT_EQ(picture(restored), picture(screen_labelled(r.dumps, "chosen")));
    EXPECT_EQ(bar_of(restored), (Bar{2, 0}));
    EXPECT_FALSE(home.has("MENU2.BAT")) << "the start procedure deletes it before each start";
    // The restore in the second half of the cycle has used up the saved path and deleted it.
    EXPECT_FALSE(home.has("MENU_OPT.DAT"));
}

}  // namespace
