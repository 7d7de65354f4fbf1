/*
 * Plays scripted mouse and key input to the menu program and checks the options box: which input
 * opens it, what cancelling puts back and what accepting does. A test puts its script together
 * from fragments and runs it in its own Home, where MENU.DAT can be changed beforehand. The dump
 * lines in the script save labelled screens, which are compared after the run, and accepted
 * options are looked up in the files the run leaves in MENU.
 */
#include "tests/menu/screen_view.h"
#include "tests/menu_dialogs/dialog_fixture.h"

using namespace dialog_test;

namespace {

// The pointer onto "Mitte" (row 12) and a click open its pushed-up column
// (top frame row 10); then the pointer goes onto "M4" on row 14.
const char kOpenMitte[] = "move 12 5\nclick left\nmove 14 25\n";

TEST(OptionsDialog, CancelPutsEveryColumnAndMarkerBack) {
    // pointer is the expected last line of the screen after cancelling. Columns are 20 cells wide,
    // so a pointer at column 25 comes back at 20 + 10 = 30, and one at column 5 at 10.
    struct Case { const char* name; std::string open; std::string trigger; const char* pointer; };
    const Case cases[] = {
        {"pushed-up column, Ctrl+Enter, Esc", kOpenMitte, "key CtrlEnter\ndump dialog\nkey Esc\n", "pointer 14 30 hidden\n"},
        {"pushed-up column, right click, right click", kOpenMitte, "click right\ndump dialog\nclick right\n",
         "pointer 14 30 hidden\n"},
        {"hauptmenu only", "move 21 5\n", "key CtrlEnter\ndump dialog\nkey Esc\n", "pointer 21 10 hidden\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        // The trigger closes the box itself; the last Esc then ends the menu.
        testing_pc::RunResult r = h.run("menuneu", c.open + "dump before\n" + c.trigger + "dump after\nkey Esc\n");
        EXPECT_EQ(r.exit_code, 0);
        std::vector<std::string> s = screens(r.dumps);
        // The indexes follow the order of the dumps: 0 before, 1 dialog, 2 after.
        ASSERT_GE(s.size(), 3u);
        // The same cells, attributes and cursor; the pointer now rests in the
        // middle of the entry's column.
        EXPECT_EQ(s[0].substr(0, s[0].rfind("pointer")), s[2].substr(0, s[2].rfind("pointer")));
        EXPECT_EQ(s[2].substr(s[2].rfind("pointer")), c.pointer);
        std::string dialog = menu_test::screen_labelled(r.dumps, "dialog");
        // Without this check a trigger that opened nothing could pass as a perfect cancel.
        EXPECT_NE(menu_test::row_of(dialog, 11).find("Optionen f\xc3\xbcr "), std::string::npos);
    }
}

TEST(OptionsDialog, TheDialogBoxPromptAndFrames) {
    Home h;
    // The typed -v puts field contents into the golden screen. The first Esc closes the box, the
    // second ends the menu.
    testing_pc::RunResult r = h.run("menuneu", std::string(kOpenMitte) + "key CtrlEnter\ntext -v\ndump dialog\nkey Esc\nkey Esc\n");
    testing_pc::expect_golden("menu_dialogs/golden/options_dialog.txt", menu_test::compact(menu_test::screen_labelled(r.dumps, "dialog")));
}

TEST(OptionsDialog, AcceptedOptionsReachTheCommandLines) {
    struct Case { const char* name; std::string keys; std::string edit_line; };
    const Case cases[] = {
        {"options typed", "key CtrlEnter\ntext /a\nkey Enter\n", "edit /a"},
        {"empty field as a direct choice", "key CtrlEnter\nkey Enter\n", "edit "},
        {"right click, typed, left click", "click right\ntext -x\nclick left\n", "edit -x"},
        {"left and right together open it", "press left\npress right\nrelease left\nrelease right\ntext /b\nkey Enter\n", "edit /b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        // No Esc follows, because accepting the options leaves the menu.
        testing_pc::RunResult r = h.run("menuneu", kOpenMitte + c.keys);
        EXPECT_EQ(r.exit_code, 0);
        // The options follow the command after one blank, so an empty field still leaves that
        // blank, as in "edit ".
        EXPECT_EQ(h.root.read("MENU/MENU2.BAT"),
                  "@echo off\r\ncd \\texte\r\n" + c.edit_line + "\r\ncd\\MENU\r\nhalteda\r\nmenu option\r\n");
        // The pushed-up column's anchor row is read from its open marker on row
        // 12, which the box covered while the options were typed.
        std::string opt = h.root.read("MENU/MENU_OPT.DAT");
        // Only the lines ahead of the first "hauptmenu" are compared; if the name is absent, find
        // gives npos and the whole file is compared.
        EXPECT_EQ(opt.substr(0, opt.find("hauptmenu")), "14\r\n1\r\n1\r\n0\r\n11\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n")
            << opt;
    }
}

TEST(OptionsDialog, InputThatDoesNotOpenIt) {
    struct Case { const char* name; std::string keys; };
    const Case cases[] = {
        {"Ctrl+Enter outside all columns", "move 5 70\nkey CtrlEnter\n"},
        {"Ctrl+Enter on a submenu entry", "move 12 5\nkey CtrlEnter\n"},
        {"right click on a submenu entry", "move 12 5\nclick right\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        testing_pc::RunResult r = h.run("menuneu", c.keys + "dump now\nkey Esc\n");
        std::string now = menu_test::screen_labelled(r.dumps, "now");
        // Row 11 is where the prompt stands when the box is open.
        EXPECT_EQ(menu_test::row_of(now, 11).find("Optionen"), std::string::npos);
        EXPECT_EQ(r.exit_code, 0);
    }
}

TEST(OptionsDialog, BackEntryAcceptedPerformsTheBackEntry) {
    Home h;
    // Kette, K1, K2, K3, K4: five levels open, hauptmenu hidden; the back entry
    // is row 3 of column 0 (level 1 with its two entries).
    std::string open = "move 1 5\nclick left\nmove 1 25\nclick left\nmove 1 45\nclick left\nmove 1 65\nclick left\n"
                       "move 1 65\nclick left\n";
    testing_pc::RunResult r = h.run("menuneu", open + "dump deep\nmove 3 5\nclick right\ntext egal\nkey Enter\ndump back\nkey Esc\n");
    std::string deep = menu_test::screen_labelled(r.dumps, "deep");
    // Twelve bytes: the frame character takes three in UTF-8, then come a blank and eight "<".
    EXPECT_EQ(menu_test::row_of(deep, 3).substr(0, 12), "\xe2\x94\x82 <<<<<<<<");
    std::string back = menu_test::screen_labelled(r.dumps, "back");
    EXPECT_NE(menu_test::row_of(back, 1).find("Kette"), std::string::npos);
    EXPECT_NE(menu_test::row_of(back, 1).find("K1"), std::string::npos);  // level 1 open beside it
    std::string map = menu_test::compact(back);
    // The search starts at "attributes" to pass over an earlier row labelled 01; + 4 skips the
    // line break, the two digits and the bar. Twenty characters cover the first column.
    EXPECT_EQ(map.substr(map.find("\n01|", map.find("attributes")) + 4, 20), "f##################.");  // the open marker has 07h
    EXPECT_EQ(menu_test::row_of(back, 11).find("Optionen"), std::string::npos);
    EXPECT_EQ(r.exit_code, 0);
}

TEST(OptionsDialog, SeventeenCharacterEntryFillsThePromptToColumn59) {
    Home h;
    std::string dat = menu_dat();
    // The blank line in the search text picks the menu entry and not the "Blatt:" label. The new
    // name needs a command block of its own, added below.
    dat.replace(dat.find("Blatt\n\n"), 7, "Siebzehn Zeichen!\n\n");
    dat += "\nSiebzehn Zeichen!:\necho x\n";
    h.root.write("MENU/MENU.DAT", dat);
    testing_pc::RunResult r = h.run("menuneu", "move 21 5\nkey CtrlEnter\ndump dialog\nkey Esc\nkey Esc\n");
    std::string prompt = menu_test::row_of(menu_test::screen_labelled(r.dumps, "dialog"), 11);
    // Up to the frame character these are 13 + 17 + 11 = 41 cells.
    EXPECT_EQ(prompt.substr(prompt.find("Optionen")), "Optionen f\xc3\xbcr Siebzehn Zeichen! eingeben: \xe2\x95\x91");
}

}  // namespace
