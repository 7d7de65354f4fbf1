// Mouse events that come while the menu waits for a child program (the help's
// "more", a resident edition's command) reach the menu's event handler when the
// child has ended, in the order they came, as a DOS driver that calls the
// installed routine whatever program runs.
#include "tests/menu/screen_view.h"
#include "tests/menu_dialogs/dialog_fixture.h"

using namespace dialog_test;

namespace {

const char kWaiting[] = "Ich warte nur auf einen (Maus-)Tastendruck, dann bin ich wieder voll da.";
const char kPause[] = "nur eine (Maus-)Taste zu dr\xc3\xbc" "cken, und Dein Men\xc3\xbc ist wieder f\xc3\xbcr Dich da.";

bool menu_shown(const std::string& screen) { return menu_test::row_of(screen, 1).find("Kette") != std::string::npos; }
bool shows(const std::string& screen, const char* text) { return screen.find(text) != std::string::npos; }

std::string right_clicks(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "click right\n";
    return s;
}

// The help pages a text of 30 lines; "more" waits on its first page.
TEST(MouseDuringChild, TheHelpsWaitSeesWhatHappenedDuringThePaging) {
    struct Case {
        const char* name;
        std::string during_paging;  // before Space ends "more"
        const char* at_waiting;     // once the waiting message stands
        bool ended;                 // the wait ended without a key
    };
    const Case cases[] = {
        {"a button held from the paging and released at the message ends the wait", "press left\n",
         "release left\n", true},
        {"a right click during the paging does not end the wait", "click right\n", "wait 10\n", false},
        {"a left click during the paging does not end the wait", "click left\n", "wait 10\n", false},
        {"a move during the paging does not end the wait", "move 3 3\nmove 4 4\n", "wait 10\n", false},
        {"a button pressed during the paging, a move, the release at the message ends the wait",
         "press left\nmove 3 3\n", "release left\n", true},
        // 128 events are kept: the press after 63 right clicks is the 127th,
        // the one after 70 comes when the bound is passed and is dropped.
        {"a press after 63 right clicks is kept", right_clicks(63) + "press left\n", "release left\n", true},
        {"beyond 128 kept events the rest is dropped and the menu carries on", right_clicks(70) + "press left\n",
         "release left\nwait 10\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        std::string text;
        for (int i = 1; i <= 30; ++i) text += "Zeile " + std::to_string(i) + "\n";
        h.root.write("MENU/menu.hlp", text);
        std::string script = std::string("key F1\ndump page\n") + c.during_paging + "key Space\ndump waiting\n" +
                             c.at_waiting + "wait 6\ndump after\n";
        // A wait still standing ends with a key; the menu ends with Esc.
        script += c.ended ? "key Esc\n" : "key Space\nwait 6\ndump menu\nkey Esc\n";
        testing_pc::RunResult r = h.run("menuneu", script);
        EXPECT_EQ(menu_test::row_of(menu_test::screen_labelled(r.dumps, "page"), 0), "Zeile 1");
        EXPECT_TRUE(shows(menu_test::screen_labelled(r.dumps, "waiting"), kWaiting));
        std::string after = menu_test::screen_labelled(r.dumps, "after");
        EXPECT_EQ(menu_shown(after), c.ended);
        EXPECT_EQ(shows(after, kWaiting), !c.ended);
        if (!c.ended) {
            EXPECT_TRUE(menu_shown(menu_test::screen_labelled(r.dumps, "menu")));
        }
        EXPECT_EQ(r.exit_code, 0);
    }
}

// Blatt (row 21) runs a command that prints a line and waits for one.
TEST(MouseDuringChild, AResidentCommandsClicksReachTheMenuAfterIt) {
    struct Case {
        const char* name;
        const char* command;
        bool ended;  // the release at the pause ends it
    };
    const Case cases[] = {
        {"a button held during the command and released at the pause ends it", "printf hallo; read x", true},
        {"a command that took the mouse over leaves nothing for the menu",
         "printf 'hallo\\033[?1000h'; read x; printf '\\033[?1000l'", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Home h;
        std::string dat = menu_dat();
        dat.replace(dat.find("Blatt:\necho blatt\n"), 18, std::string("Blatt:\n") + c.command + "\n");
        h.root.write("MENU/MENU.DAT", dat);
        // The menu looks at the input once more after the click; the wait's
        // polls carry the press past it into the command.
        std::string script = "move 21 5\nclick left\nwait 4\npress left\nkey Enter\ndump pause\nrelease left\n"
                             "wait 6\ndump after\n";
        script += c.ended ? "key Esc\n" : "key Space\nwait 6\ndump menu\nkey Esc\n";
        testing_pc::RunResult r = h.run("menures", script);
        EXPECT_TRUE(shows(menu_test::screen_labelled(r.dumps, "pause"), kPause));
        std::string after = menu_test::screen_labelled(r.dumps, "after");
        EXPECT_EQ(menu_shown(after), c.ended);
        EXPECT_EQ(shows(after, kPause), !c.ended);
        if (!c.ended) {
            EXPECT_TRUE(menu_shown(menu_test::screen_labelled(r.dumps, "menu")));
        }
        EXPECT_EQ(r.exit_code, 0);
    }
}

}  // namespace
