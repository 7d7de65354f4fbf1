// F1 from each state the menu can be in, in both editions: after the help the
// bar stands on the entry under the pointer (outside the columns the pointer
// is shown), and the first input after the help is the menu's own: a click
// runs its entry, a move key moves the bar. That input comes at once after the
// key or click that ends the waiting message, as a person's does at a
// terminal, where the menu waits for input without polling; a wait in between
// would let the menu settle first and hide what the person sees.
#include <string>
#include <vector>

#include "tests/menu/screen_view.h"
#include "tests/support/dos_text.h"
#include "tests/menu_dialogs/dialog_fixture.h"

namespace {

using menu_test::Bar;

const char kPause[] = "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du";
const char kWaiting[] = "Ich warte nur auf einen (Maus-)Tastendruck, dann bin ich wieder voll da.";

std::string submenu(const std::string& name) { return dialog_test::entry(name, true); }

std::string column_of(const std::string& prefix, int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\n";
    return s;
}

// hauptmenu, rows 1 to 7. "Lang" and "Kaputt" open columns of 22 entries,
// which the bottom limit pushes up to row 0; the fifth entry of "Kaputt",
// beside its parent entry, begins with backspaces and writes a frame line
// over the open marker, so that no anchor recovery finds it. "Tief" opens a
// chain of four levels, each submenu entry on row 3. The byte B3h is no
// UTF-8: the file reads as code page 437.
std::string menu_dat() {
    std::string s = "hauptmenu:\n" + submenu("Werkzeuge") + "\nBlatt\n" + submenu("Tief") + "\n" + submenu("Lang") +
                    "\n" + submenu("Kaputt") + "\nStill\nMaus\n\n";
    s += submenu("Werkzeuge") + ":\nPfad\nDatum\nLeise\n\n";
    s += submenu("Lang") + ":\n" + column_of("Lang ", 22) + "\n";
    std::string kaputt = column_of("Kaputt ", 22);
    kaputt.replace(kaputt.find("Kaputt 5"), 8, "\b\b\b\xB3\xBA Kaputt 5");
    s += submenu("Kaputt") + ":\n" + kaputt + "\n";
    s += submenu("Tief") + ":\n" + submenu("Stufe 2") + "\nTief 1\n\n";
    s += submenu("Stufe 2") + ":\n" + submenu("Stufe 3") + "\nTief 2\n\n";
    s += submenu("Stufe 3") + ":\n" + submenu("Stufe 4") + "\nTief 3\n\n";
    s += submenu("Stufe 4") + ":\nTief 4a\nTief 4\n\n";
    s += "Pfad:\nzeigpfad\n\nDatum:\necho datum\n\nLeise:\nrem nichts\n\nBlatt:\necho blatt\n\n";
    s += "Still:\necho still >still.txt\n\nMaus:\nprintf 'maus\\033[?1000h'\n\n";
    s += "Lang 22:\necho lang22\n\nKaputt 2:\necho kaputt2\n\nTief 4a:\necho tief4a\n";
    return s;
}


enum class Edition { restarting, resident };

struct Case {
    const char* name;
    // The steps that lead to F1 in each edition; null where the state belongs
    // to the other edition only.
    const char* restarting;
    const char* resident;
    const char* help;     // F1 up to the input that ends the waiting message
    Bar bar;              // after the help; none for the pointer outside the columns
    const char* pointer;  // after the help
    const char* click;    // the click on an entry, the first input after the help
    const char* output;   // what that entry prints on row 0
    Bar moved;            // after Down as the first input (with no bar: the start move)
};

// The restarting edition goes through the start procedure, so that a command
// it hands over runs and the menu comes back with "option".
const char kOpenAndRunPfad[] = "move 1 5\nclick left\nmove 1 25\nclick left\nwait 40\nkey x\nwait 20\n";
// menu.hlp has 30 lines: F1, Space at "-- More --", Space at the waiting message.
const char kHelp[] = "key F1\nkey Space\nkey Space\n";
const char kClickHere[] = "click left\n";
// Tief, Stufe 2, Stufe 3 and Stufe 4 by clicks: hauptmenu is hidden, the bar
// on the first entry of the new column.
const char kOpenFourLevels[] = "move 3 5\nclick left\nmove 3 25\nclick left\nmove 3 45\nclick left\nmove 3 65\nclick left\n";

const Case kCases[] = {
    {"BarShownAfterKeys", "key Down Enter Down\n", "key Space Right Down\n", kHelp, {2, 20}, "2 30 hidden",
     kClickHere, "datum", {3, 20}},
    // The right click that ends the waiting message does not end the menu.
    {"PointerShownOutsideTheColumns", "move 12 70\nclick left\n", "move 12 70\nclick left\n", "key F1\nkey Space\nclick right\n", {},
     "12 70 shown", "move 2 5\nclick left\n", "blatt", {1, 0}},
    {"AfterACommandThatPaused", kOpenAndRunPfad, kOpenAndRunPfad, kHelp, {1, 20}, "1 30 hidden", kClickHere, "MENU",
     {2, 20}},
    {"AfterACommandThatPrintedNothing", "move 6 5\nclick left\nwait 40\n", "move 6 5\nclick left\nwait 40\n",
     kHelp, {6, 0}, "6 10 hidden", "move 2 5\nclick left\n", "blatt", {7, 0}},
    {"AfterACommandThatSwitchedMouseReportingOn", "move 7 5\nclick left\nwait 40\nkey x\nwait 20\n",
     "move 7 5\nclick left\nwait 40\nkey x\nwait 20\n", kHelp, {7, 0}, "7 10 hidden", kClickHere, "maus", {1, 0}},
    // The column stays at the rows the failed search leaves it.
    {"AfterTheMarkerSearchFailed", "move 5 5\nclick left\nkey Right Down\n", "move 5 5\nclick left\nkey Right Down\n",
     "key F1\nkey Space\nkey Space\nkey Space\n", {2, 20}, "2 30 hidden", kClickHere, "kaputt2", {3, 20}},
    {"WithHiddenLevels", kOpenFourLevels, kOpenFourLevels, kHelp, {3, 60}, "3 65 hidden", kClickHere, "tief4a", {4, 60}},
    // Up from the first entry wraps to the last one, row 22.
    {"WithAPushedUpColumn", "move 4 5\nclick left\nkey Right Up\n", "move 4 5\nclick left\nkey Right Up\n", kHelp,
     {22, 20}, "22 30 hidden", kClickHere, "lang22", {1, 20}},
    {"AfterTheOptionsDialogLeftWithEsc", "move 2 5\nclick right\nkey Esc\n", "move 2 5\nclick right\nkey Esc\n",
     kHelp, {2, 0}, "2 10 hidden", kClickHere, "blatt", {3, 0}},
    // The pointer moved while the help was paged: the bar follows it.
    {"PointerMovedDuringThePaging", "move 1 5\n", "move 1 5\n", "key F1\nmove 2 5\nkey Space\nkey Space\n", {2, 0},
     "2 5 hidden", kClickHere, "blatt", {3, 0}},
    // Run by Enter; the clicks that end the pause and the waiting message
    // stand on the entry and do not run it.
    {"AfterTheResidentEditionsReturnFromARun", nullptr, "move 2 5\nkey Enter\nwait 40\nclick left\n",
     "key F1\nkey Space\nclick left\n", {2, 0}, "2 10 hidden", kClickHere, "blatt", {3, 0}},
};

struct Param {
    const Case* c;
    Edition edition;
};

std::vector<Param> params() {
    std::vector<Param> out;
    for (const Case& c : kCases) {
        if (c.restarting) out.push_back({&c, Edition::restarting});
        if (c.resident) out.push_back({&c, Edition::resident});
    }
    return out;
}

class AfterHelp : public ::testing::TestWithParam<Param> {
protected:
    // Runs the steps to F1, the help and `then` in a fresh home; the screen
    // the menu shows once the help is over is dumped as "after".
    testing_pc::RunResult run(const std::string& then) {
        const Case& c = *GetParam().c;
        bool restarting = GetParam().edition == Edition::restarting;
        home_.root.write("MENU/MENU.DAT", menu_dat());
        home_.root.write("MENU/menu.hlp", testing_pc::numbered(30));
        std::string script = std::string(restarting ? c.restarting : c.resident) + c.help + "dump after\n" + then;
        return home_.run(restarting ? "menu" : "menures", script);
    }

    void expect_back_as_before(const testing_pc::RunResult& r) {
        const Case& c = *GetParam().c;
        std::string after = menu_test::screen_labelled(r.dumps, "after");
        ASSERT_FALSE(after.empty()) << r.dumps.substr(0, 4000);
        EXPECT_EQ(menu_test::row_of(after, 24).find(kWaiting), std::string::npos) << after;
        EXPECT_EQ(menu_test::bar_of(after), c.bar) << after;
        EXPECT_EQ(menu_test::pointer_of(after), c.pointer);
    }

    dialog_test::Home home_;
};

TEST_P(AfterHelp, TheFirstClickRunsItsEntry) {
    const Case& c = *GetParam().c;
    // A command's output stays for the pause: halteda's in the restarting
    // edition, the menu's own in the resident one; then the menu comes back.
    testing_pc::RunResult r = run(std::string(c.click) + "wait 40\ndump ran\nkey x\nwait 20\nkey Esc\n");
    expect_back_as_before(r);
    std::string ran = menu_test::screen_labelled(r.dumps, "ran");
    EXPECT_EQ(menu_test::row_of(ran, 0), c.output) << ran;
    EXPECT_NE(ran.find(kPause), std::string::npos) << ran;
    EXPECT_EQ(r.exit_code, 0);
}

TEST_P(AfterHelp, AMoveKeyMovesTheBar) {
    const Case& c = *GetParam().c;
    // A person's key comes once the menu is back, after the pass that put the
    // bar back has polled once without input; a key already waiting then
    // would go from the row of the pass before the help.
    testing_pc::RunResult r = run("wait 1\nkey Down\ndump moved\nkey Esc\n");
    expect_back_as_before(r);
    // Down without a bar is the restarting edition's start move; the resident
    // edition's Down needs a bar.
    bool start_move = c.bar.row < 0;
    Bar want = start_move && GetParam().edition == Edition::resident ? Bar{} : c.moved;
    EXPECT_EQ(menu_test::bar_of(menu_test::screen_labelled(r.dumps, "moved")), want);
    EXPECT_EQ(r.exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, AfterHelp, ::testing::ValuesIn(params()), [](const auto& info) {
    return std::string(info.param.edition == Edition::restarting ? "Restarting_" : "Resident_") + info.param.c->name;
});

}  // namespace
