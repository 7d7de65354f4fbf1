// Ctrl-C typed at a real terminal while the interpreter runs an endless batch
// loop: the loop is interrupted between its lines, and the keys typed before
// the Ctrl-C reach the programs after the question, in their order; a burst
// of Ctrl-C asks once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/pc_test.h"
#include "tests/terminal/pty_session.h"
#include "tests/terminal/vterm_model.h"

using namespace std::chrono_literals;

namespace {

std::string screen_of(const std::string& output) {
    terminal_test::VtermModel vt(25, 80);
    vt.write(output);
    std::string rows;
    for (int r = 0; r < 25; ++r) {
        std::string row = vt.row_text(r);
        rows += row.erase(row.find_last_not_of(' ') + 1) + "\n";
    }
    return rows;
}

bool shows(terminal_test::PtySession& s, const std::string& text) {
    return s.read_until([&](const std::string& out) { return screen_of(out).find(text) != std::string::npos; }, 10s);
}

int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// MENU2.BAT as the menu hands it over: an entry that chains to an endless
// loop, then the way home, halteda and the restart into MENU.BAT, which here
// shows the next two keys.
TEST(BatchLoopAtATerminal, CtrlCEndsItAndTheKeysTypedBeforeStay) {
    testing_pc::TempDir dir;
    dir.write("LOOP.BAT", "@echo off\r\necho Runde\r\nloop\r\n");
    dir.write("MENU2.BAT", "@echo off\r\nloop\r\ncd\\\r\nhalteda\r\nmenu option\r\n");
    dir.write("MENU.BAT", "@echo off\r\ncls\r\npc_probe key\r\npc_probe key\r\n");
    std::string command = terminal_test::bin_program("command");
    terminal_test::PtySession session({command, "/C", "menu2"},
                                      {"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_NOMOUSE=", "PC_SCREEN=",
                                       "LANG=C.UTF-8", "PC_ROOT=" + dir.path(), "COMSPEC=" + command},
                                      25, 80, dir.path());
    ASSERT_TRUE(shows(session, "Runde")) << "the loop's output is shown while it runs\n" << screen_of(session.output());
    session.type("ab\x03\x03\x03");
    ASSERT_TRUE(shows(session, "Terminate batch job (Y/N)?")) << screen_of(session.output());
    EXPECT_EQ(session.wait(200ms), -1) << "the question waits for its answer";
    session.type("y");
    // halteda pauses on the loop's output, and a ends the pause at once.
    ASSERT_TRUE(shows(session, "key=98")) << "a ended halteda's pause, b came next\n" << screen_of(session.output());
    session.type("c");
    ASSERT_TRUE(shows(session, "key=99")) << screen_of(session.output());
    EXPECT_EQ(session.wait(5s), 0);
    std::string screen = screen_of(session.output());
    EXPECT_EQ(screen.substr(0, 14), "key=98\nkey=99\n") << screen;
}

struct LoopAtATerminal {
    testing_pc::TempDir dir;
    std::string command = terminal_test::bin_program("command");
    std::unique_ptr<terminal_test::PtySession> session;

    void start(const std::string& batch) {
        session = std::make_unique<terminal_test::PtySession>(
            std::vector<std::string>{command, "/C", batch},
            std::vector<std::string>{"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_NOMOUSE=", "PC_SCREEN=",
                                     "LANG=C.UTF-8", "PC_ROOT=" + dir.path(), "COMSPEC=" + command},
            25, 80, dir.path());
    }
    std::string screen() const { return screen_of(session->output()); }
    // Types `keys` once a `sleep` runs below the interpreter, so that the
    // first Ctrl-C reaches it; true when one ran in time.
    bool type_while_sleep_runs(const std::string& keys) {
        auto sleeping = [&] {
            for (pid_t p : terminal_test::descendants(session->pid()))
                if (terminal_test::process_name(p) == "sleep") return true;
            return false;
        };
        bool running = false;
        for (int i = 0; i < 500 && !(running = sleeping()); ++i) session->read_for(20ms);
        session->type(keys);
        return running;
    }
};

// A loop whose every round waits in a host command: Ctrl-C ends the command,
// and the next line asks, once for a burst of them, under a single "^C".
TEST(BatchLoopAtATerminal, CtrlCThatEndsAHostCommandAsksBeforeTheNextRound) {
    LoopAtATerminal t;
    t.dir.write("RUNDE.BAT", "@echo off\r\necho runde\r\nsleep 30\r\nrunde\r\n");
    t.start("runde");
    ASSERT_TRUE(t.type_while_sleep_runs("\x03\x03\x03")) << t.screen();
    ASSERT_TRUE(shows(*t.session, "Terminate batch job (Y/N)?")) << t.screen();
    t.session->read_for(500ms);
    std::string asked = t.screen();
    EXPECT_EQ(count_of(asked, "Terminate batch job"), 1) << asked;
    EXPECT_EQ(count_of(asked, "^C"), 1) << asked;
    EXPECT_EQ(t.session->wait(100ms), -1) << "the question waits for its answer";
    t.session->type("n");
    ASSERT_TRUE(t.session->read_until([&](const std::string& out) { return count_of(screen_of(out), "runde") == 2; }, 10s))
        << "N goes on with the next round\n" << t.screen();
    ASSERT_TRUE(t.type_while_sleep_runs("\x03")) << t.screen();
    ASSERT_TRUE(t.session->read_until(
        [&](const std::string& out) { return count_of(screen_of(out), "Terminate batch job") == 2; }, 10s))
        << t.screen();
    t.session->type("y");
    EXPECT_EQ(t.session->wait(10s), 130) << t.screen();
    EXPECT_EQ(count_of(t.screen(), "runde"), 2) << t.screen();
}

// Ctrl-C typed while only the commands before the last of a DOS pipe run
// ends them, and the next line asks as after any command Ctrl-C ended.
TEST(BatchLoopAtATerminal, CtrlCThatEndsTheEarlierCommandsOfAPipeAsksToo) {
    LoopAtATerminal t;
    t.dir.write("T.BAT", "@echo off\r\nsleep 30 | echo vorn\r\necho weiter\r\n");
    t.start("t");
    ASSERT_TRUE(shows(*t.session, "vorn")) << t.screen();
    ASSERT_TRUE(t.type_while_sleep_runs("\x03")) << t.screen();
    ASSERT_TRUE(shows(*t.session, "Terminate batch job (Y/N)?")) << t.screen();
    t.session->type("y");
    EXPECT_EQ(t.session->wait(10s), 0) << "the errorlevel of the pipe's last command\n" << t.screen();
    EXPECT_EQ(t.screen().find("weiter"), std::string::npos) << t.screen();
}

}  // namespace
