// What a command printed stays readable: in tmux at 80 x 25, an entry's
// output longer than the screen, looked back over with Shift+PgUp and the
// wheel during the pause, in both editions of the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/pc_test.h"
#include "tests/terminal/tmux_fixture.h"

using terminal_test::bin_program;
using terminal_test::sgr;

namespace {

const std::string kPause = "Wenn Du gelesen hast";
const std::string kViewLine = " R\u00fcckblick ";

std::string numbers(int to) {
    std::string text;
    for (int i = 1; i <= to; ++i) text += std::to_string(i) + "\r\n";
    return text;
}

class OutputAtTheTerminal : public terminal_test::AtTheTerminal {
protected:
    // Starts `program` in a home whose menu has the one entry "Ausgabe" with
    // `line`, and chooses it with a click.
    void run_entry(const std::string& program, const std::string& line, const std::string& env = "") {
        home.write("MENU.DAT", "hauptmenu:\r\nAusgabe\r\n\r\nAusgabe:\r\n" + line + "\r\n");
        start_program(env + " " + program, "Ausgabe", home.path());
        click(1, 5);
    }
    void click(int row, int col) {
        tmux.bytes(sgr(35, row, col));
        tmux.bytes(sgr(0, row, col));
        tmux.bytes(sgr(0, row, col, true));
    }
    void wheel(bool up, int times) {
        for (int i = 0; i < times; ++i) tmux.bytes(sgr(up ? 64 : 65, 10, 10));
    }
    void shift_page_up(int times) { tmux.keys(std::vector<std::string>(size_t(times), "S-PPage")); }
    // The row that reads exactly `text`, -1 when none does.
    int row_reading(const std::string& text) {
        std::vector<std::string> rows = tmux.screen();
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].substr(0, rows[r].find_last_not_of(' ') + 1) == text) return int(r);
        return -1;
    }
    bool view_says(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return tmux.wait_for([&](const std::vector<std::string>& rows) { return rows.at(0).find(kViewLine + text) == 0; },
                             timeout);
    }
    // The view line's two numbers: how far back, of how many kept.
    std::pair<int, int> view_numbers() {
        std::string line = tmux.screen().at(0);
        int back = 0, kept = 0;
        std::sscanf(line.c_str(), " R\u00fcckblick %d von %d Zeilen", &back, &kept);
        return {back, kept};
    }
    // The shell's screen cleared, for the next case's start in the same pane.
    void clear_shell() {
        tmux.run("clear");
        ASSERT_TRUE(tmux.wait_for([](const std::vector<std::string>& rows) {
            for (const std::string& r : rows)
                if (r.find("rc=") != std::string::npos) return false;
            return true;
        })) << tmux.dump();
    }
    // A key ends the pause (and a view still open), the menu comes back, and
    // Esc ends it with the terminal as it was found.
    void key_ends_pause_and_esc_the_menu() {
        tmux.keys({"x"});
        ASSERT_TRUE(menu_back()) << tmux.dump();
        tmux.keys({"Escape"});
        expect_shell_back("0");
    }
    bool menu_back() {
        return tmux.wait_for([](const std::vector<std::string>& rows) { return rows.at(1).find("\u2551 Ausgabe") == 0; });
    }
    testing_pc::TempDir home;
};

}  // namespace

// Shift+PgUp, pressed often enough, brings line 1 000 of `seq 1 3000` back;
// a key then ends the pause as it always did, and the menu's frame drops what
// was kept.
TEST_F(OutputAtTheTerminal, AfterALongOutputShiftPgUpReachesItsEarlierLinesAndAKeyStillEndsThePause) {
    struct Case {
        const char* what;
        std::string program, line;
    } cases[] = {
        {"restarting edition, a host command", bin_program("menu"), "seq 1 3000"},
        {"resident edition, a host command", bin_program("menures"), "seq 1 3000"},
        {"restarting edition, the interpreter's type", bin_program("menu"), "type zahlen.txt"},
    };
    home.write("zahlen.txt", numbers(3000));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run_entry(c.program, c.line);
        ASSERT_TRUE(tmux.wait_for_text(kPause, std::chrono::seconds(20))) << tmux.dump();
        ASSERT_EQ(row(21), "3000");
        shift_page_up(1);
        ASSERT_TRUE(view_says("12 von ")) << tmux.dump();
        EXPECT_GE(view_numbers().second, 2000) << "at least 2000 rows kept";
        EXPECT_EQ(row(1), std::to_string(2978 - 11)) << "12 rows up, the newest kept row is 2978";
        shift_page_up(160);
        ASSERT_TRUE(view_says("1932 von ")) << tmux.dump();
        for (int presses = 0; presses < 10 && row_reading("1000") < 0; ++presses) {
            int back = view_numbers().first;
            shift_page_up(1);
            ASSERT_TRUE(view_says(std::to_string(back + 12) + " von ")) << tmux.dump();
        }
        int at = row_reading("1000");
        ASSERT_GT(at, 0) << tmux.dump();
        EXPECT_EQ(row(at + 1), "1001");
        if (at > 1) {
            EXPECT_EQ(row(at - 1), "999");
        }
        EXPECT_EQ(tmux.format("#{cursor_flag}"), "0") << "no cursor in the view";
        tmux.keys({"x"});
        ASSERT_TRUE(menu_back()) << tmux.dump();
        shift_page_up(1);  // in the menu nothing is kept: the key is PgUp
        EXPECT_FALSE(view_says("", std::chrono::milliseconds(500))) << tmux.dump();
        tmux.keys({"Escape"});
        expect_shell_back("0");
        clear_shell();
    }
}

TEST_F(OutputAtTheTerminal, TheWheelAndShiftPgDnMoveTheViewAndAClickReturnsAndEndsThePause) {
    run_entry(bin_program("menu"), "seq 1 100");
    ASSERT_TRUE(tmux.wait_for_text(kPause)) << tmux.dump();
    wheel(true, 2);
    ASSERT_TRUE(view_says("6 von 78 Zeilen")) << tmux.dump();
    EXPECT_EQ(row(1), "73");
    EXPECT_EQ(row(24), "96") << "the live screen's rows below the kept ones";
    wheel(false, 1);
    ASSERT_TRUE(view_says("3 von 78 Zeilen")) << tmux.dump();
    shift_page_up(10);
    ASSERT_TRUE(view_says("78 von 78 Zeilen")) << tmux.dump();
    EXPECT_EQ(row(1), "1") << "the oldest kept row right below the view line";
    tmux.keys({"S-NPage"});
    ASSERT_TRUE(view_says("66 von 78 Zeilen")) << tmux.dump();
    tmux.keys(std::vector<std::string>(6, "S-NPage"));
    ASSERT_TRUE(tmux.wait_for_text(kPause)) << "down past the newest row: the live screen\n" << tmux.dump();
    EXPECT_EQ(row(0), "79");
    shift_page_up(1);
    ASSERT_TRUE(view_says("12 von 78 Zeilen")) << tmux.dump();
    click(20, 40);
    ASSERT_TRUE(menu_back()) << tmux.dump();
    tmux.keys({"Escape"});
    expect_shell_back("0");
}

// A command that asked for mouse reports gets the wheel, also while the view
// is open; Shift+PgUp is still the view's. The view stays on the rows it
// shows while the command's output scrolls on. Once the command has ended
// (its reports still asked for), the wheel is the view's again in the same
// interpreter: here at its `pause`.
TEST_F(OutputAtTheTerminal, AHostCommandThatAskedForMouseReportsGetsTheWheel) {
    home.write("rad.sh",
               "seq 1 40\n"
               "stty -icanon -echo\n"
               "printf '\\033[?1000hbereit\\n'\n"
               "head -c 6 | od -An -c\n"
               "seq 41 50\n"
               "stty sane\n");
    run_entry(bin_program("menu"), "sh rad.sh\r\npause");
    ASSERT_TRUE(tmux.wait_for_text("bereit")) << tmux.dump();
    shift_page_up(1);
    ASSERT_TRUE(view_says("12 von 17 Zeilen")) << tmux.dump();
    EXPECT_EQ(row(1), "6");
    wheel(true, 1);
    ASSERT_TRUE(tmux.wait_for([&](const std::vector<std::string>&) { return view_numbers().second >= 17 + 11; }))
        << "the command's output after the wheel's report\n" << tmux.dump();
    EXPECT_EQ(row(1), "6") << "the view stays on its rows";
    int back = view_numbers().first;
    EXPECT_EQ(back, 12 + view_numbers().second - 17);
    tmux.keys(std::vector<std::string>(size_t(back / 12 + 1), "S-NPage"));
    ASSERT_TRUE(tmux.wait_for_text("Press any key")) << tmux.dump();
    ASSERT_TRUE(tmux.wait_for_text("033   [   M   `")) << "the wheel's report reached the command\n" << tmux.dump();
    wheel(true, 1);
    ASSERT_TRUE(view_says("3 von ")) << "after the command, the wheel is the view's\n" << tmux.dump();
    tmux.keys({"x"});
    ASSERT_TRUE(tmux.wait_for_text(kPause)) << tmux.dump();
    key_ends_pause_and_esc_the_menu();
}

// While a command runs, a key or a click first brings the live screen back,
// and the key then reaches the command.
TEST_F(OutputAtTheTerminal, AKeyOrAClickReturnsToTheLiveScreenAndTheKeyReachesTheCommand) {
    home.write("frage.sh", "seq 1 60\nprintf 'Name? '\nread -r name\necho \"[$name]\"\n");
    run_entry(bin_program("menu"), "sh frage.sh");
    ASSERT_TRUE(tmux.wait_for_text("Name?")) << tmux.dump();
    shift_page_up(1);
    ASSERT_TRUE(view_says("12 von 36 Zeilen")) << tmux.dump();
    click(10, 10);
    ASSERT_TRUE(tmux.wait_for_text("Name?")) << "a click: the live screen again\n" << tmux.dump();
    EXPECT_EQ(tmux.screen().at(0).find(kViewLine), std::string::npos);
    shift_page_up(2);
    ASSERT_TRUE(view_says("24 von 36 Zeilen")) << tmux.dump();
    tmux.literal("a");
    ASSERT_TRUE(tmux.wait_for_text("Name? a")) << "a key: the live screen, the key typed into the command\n"
                                              << tmux.dump();
    tmux.keys({"Enter"});
    ASSERT_TRUE(tmux.wait_for_text("[a]")) << tmux.dump();
    ASSERT_TRUE(tmux.wait_for_text(kPause)) << tmux.dump();
    key_ends_pause_and_esc_the_menu();
}

// With nothing kept there is nothing to look at: Shift+PgUp is PgUp, as it
// always was.
TEST_F(OutputAtTheTerminal, WithNothingKeptShiftPgUpIsTheKeyItAlwaysWas) {
    home.write("taste.sh", "stty -icanon -echo\necho Taste\nhead -c 4 | od -An -c\nstty sane\n");
    run_entry(bin_program("menu"), "sh taste.sh");
    ASSERT_TRUE(tmux.wait_for_text("Taste")) << tmux.dump();
    shift_page_up(1);
    ASSERT_TRUE(tmux.wait_for_text("033   [   5   ~")) << "PgUp as an xterm sends it\n" << tmux.dump();
    ASSERT_TRUE(tmux.wait_for_text(kPause)) << tmux.dump();
    key_ends_pause_and_esc_the_menu();
}

// On the terminal's normal screen the rows that scrolled off the PC screen
// go into the terminal's own scrollback, in order, and stay there after the
// menu has ended.
TEST_F(OutputAtTheTerminal, OnTheNormalScreenTheRowsThatScrolledOffAreInTheTerminalsScrollback) {
    // More rows than the ring holds come between two frames: they go to the
    // terminal all the same.
    run_entry(bin_program("menu"), "seq 1 5000", "PC_NOALTSCREEN=1");
    ASSERT_TRUE(tmux.wait_for_text(kPause, std::chrono::seconds(20))) << tmux.dump();
    shift_page_up(1);
    ASSERT_TRUE(view_says("12 von 2048 Zeilen")) << tmux.dump();
    key_ends_pause_and_esc_the_menu();
    std::vector<std::string> lines = tmux.history_and_screen();
    size_t first = 0;
    while (first < lines.size() && lines[first] != "1") ++first;
    ASSERT_LT(first + 4978, lines.size()) << tmux.dump();
    for (int i = 1; i <= 4978; ++i) ASSERT_EQ(lines[first + size_t(i) - 1], std::to_string(i));
    std::string next = lines[first + 4978];
    EXPECT_EQ(next.substr(0, next.find_last_not_of(' ') + 1), "rc=0")
        << "what the command left on the screen was drawn over, not scrolled: " << next;
}

// A row keeps what a host program printed in it: its own characters show in
// the view, in the terminal's scrollback, and on the screen after DOS output
// moved the row up.
TEST_F(OutputAtTheTerminal, AHostProgramsOwnCharactersStayWithTheirRows) {
    const std::string eins = "\u0416\u0443\u043a \u65e5\u672c \u20ac eins", zwei = "\u0416\u0443\u043a \u65e5\u672c \u20ac zwei";
    home.write("zeichen.sh", "printf '" + eins + "\\n'\nseq 1 40\nprintf '" + zwei + "\\n'\n");
    std::string dos_lines;
    for (int i = 1; i <= 10; ++i) dos_lines += "DOS " + std::to_string(i) + "\r\n";
    home.write("zehn.txt", dos_lines);
    for (const char* env : {"", "PC_NOALTSCREEN=1"}) {
        SCOPED_TRACE(*env ? env : "the alternate screen");
        run_entry(bin_program("menu"), "sh zeichen.sh\r\ntype zehn.txt", env);
        ASSERT_TRUE(tmux.wait_for_text(kPause)) << tmux.dump();
        EXPECT_EQ(row_reading(zwei), 11) << "moved up by the DOS lines, in its own characters\n" << tmux.dump();
        shift_page_up(3);
        ASSERT_TRUE(view_says("30 von 30 Zeilen")) << tmux.dump();
        EXPECT_EQ(row_reading(eins), 1) << "kept in its own characters\n" << tmux.dump();
        key_ends_pause_and_esc_the_menu();
        if (*env) {
            std::vector<std::string> lines = tmux.history_and_screen();
            bool found = false;
            for (const std::string& l : lines) found = found || l.rfind(eins, 0) == 0;
            EXPECT_TRUE(found) << "in the terminal's own scrollback\n" << tmux.dump();
        }
        clear_shell();
    }
}
