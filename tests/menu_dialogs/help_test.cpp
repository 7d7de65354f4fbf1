/*
 * Opens the help screen from the running menu and checks that the menu comes back as it was. A run
 * passes three stages: the pages of the help file, a message that waits for a key, and the redrawn
 * menu. The dumps taken at these stages are found by label or, where two have to be equal, by
 * their order.
 */
#include <filesystem>

#include "tests/menu/screen_view.h"
#include "tests/menu_dialogs/dialog_fixture.h"

using namespace dialog_test;

namespace {

const char kWaiting[] = "Ich warte nur auf einen (Maus-)Tastendruck, dann bin ich wieder voll da.";
// Clicks its way down the chain, one column further right each time. The last two clicks hit the
// same cell: with four columns of 20 cells the screen is full, so a deeper level can only show by
// hiding others.
const char kDeepChain[] = "move 1 5\nclick left\nmove 1 25\nclick left\nmove 1 45\nclick left\nmove 1 65\nclick left\n"
                          "move 1 65\nclick left\n";

// F1, the help text and its waiting message, a key, and a few polls for the
// forced pass that puts the bar or the pointer back.
const char kHelp[] = "key F1\ndump help\nkey Space\nwait 6\n";

TEST(HelpScreen, ReturnsToTheSameColumnsBarAndPointer) {
    struct Case { const char* name; std::string before; };
    const Case cases[] = {
        {"bar shown on a pushed-up column", "move 12 5\nclick left\nmove 14 25\n"},
        {"bar on the bottom-limit column from row 20", "move 20 5\nclick left\nmove 22 25\n"},
        {"two pushed-up columns, the deeper one's parent above the other's anchor",
         "move 12 5\nclick left\nmove 11 25\nclick left\nmove 12 45\n"},
        {"pointer shown outside the columns", "move 12 5\nclick left\nmove 5 70\n"},
        {"hidden levels with the back entry", std::string(kDeepChain) + "move 2 65\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        // The order of the dumps matters below: before, help and after become s[0], s[1] and s[2].
        testing_pc::RunResult r = h.run("menuneu", c.before + "dump before\n" + kHelp + "dump after\nkey Esc\n");
        EXPECT_EQ(r.exit_code, 0);
        std::string help = menu_test::screen_labelled(r.dumps, "help");
        EXPECT_EQ(menu_test::row_of(help, 0), "Hilfe zum Men\xc3\xbc");
        EXPECT_EQ(menu_test::row_of(help, 3), kWaiting);
        std::vector<std::string> s = screens(r.dumps);
        ASSERT_GE(s.size(), 3u);
        // Whole bodies are compared, so attributes and the pointer line count as well as the
        // characters; this is what catches a bar that is missing or in the wrong column.
        EXPECT_EQ(s[0], s[2]);
    }
}

TEST(HelpScreen, AClickDuringThePagingDoesNotEndTheWait) {
    Home h;
    std::string text;
    // 30 lines are more than the 25 rows of the screen, so the help has to stop for paging.
    for (int i = 1; i <= 30; ++i) text += "Zeile " + std::to_string(i) + "\n";
    h.root.write("MENU/menu.hlp", text);
    // The click comes while the first page stands and Space then pages on. If the click were kept,
    // it would end the wait at once and "waiting" would show the menu already.
    testing_pc::RunResult r = h.run("menuneu", "key F1\ndump page\nclick left\nkey Space\ndump waiting\nkey Space\nwait 6\ndump menu\nkey Esc\n");
    EXPECT_EQ(menu_test::row_of(menu_test::screen_labelled(r.dumps, "page"), 0), "Zeile 1");
    std::string waiting = menu_test::screen_labelled(r.dumps, "waiting");
    EXPECT_NE(waiting.find(kWaiting), std::string::npos);
    EXPECT_NE(menu_test::row_of(menu_test::screen_labelled(r.dumps, "menu"), 1).find("Kette"), std::string::npos);
    EXPECT_EQ(r.exit_code, 0);
}

TEST(HelpScreen, MissingHelpFileIsReportedAndTheMenuComesBack) {
    Home h;
    std::filesystem::remove(h.home() + "/menu.hlp");
    // The same keys as with a help file: the waiting message still appears and Space still leads
    // back.
    testing_pc::RunResult r = h.run("menuneu", std::string(kHelp) + "dump after\nkey Esc\n");
    std::string help = menu_test::screen_labelled(r.dumps, "help");
    EXPECT_NE(help.find(kWaiting), std::string::npos);
    EXPECT_NE(menu_test::row_of(menu_test::screen_labelled(r.dumps, "after"), 1).find("Kette"), std::string::npos);
}

TEST(HelpScreen, ResidentEditionMakesTheHomeDirectoryCurrent) {
    Home h;
    std::filesystem::create_directory(h.root.path() + "/texte");
    std::string dat = menu_dat();
    // The seven characters are "Blatt" and two line ends, which occur together only at the end of
    // hauptmenu, as the later heading has a colon after the name. Two entries replace the one, on
    // rows 21 and 22.
    dat.replace(dat.find("Blatt\n\n"), 7, "Gehe\nWo\n\n");
    // Both new entries are leaves, so their blocks hold commands and can simply follow at the end.
    dat += "\nGehe:\ncd \\texte\n\nWo:\nzeigpfad\n";
    h.root.write("MENU/MENU.DAT", dat);
    // Gehe (row 21) changes to \texte; after F1 the home directory is current
    // again, so Wo (row 22) shows MENU.
    testing_pc::RunResult r = h.run("menures", "move 21 5\nclick left\nwait 6\n" + std::string(kHelp) +
                                                   "move 22 5\nclick left\ndump shown\nkey Space\nkey Esc\n");
    std::string shown = menu_test::screen_labelled(r.dumps, "shown");
    EXPECT_EQ(menu_test::row_of(shown, 0).substr(0, 4), "MENU");
    EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
