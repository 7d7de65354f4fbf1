// A restricted PC at a terminal, as the launcher starts it. Idle logout
// (PC_IDLE_LOGOUT in seconds for a short trial) ends the session when a
// program of the PC has waited so long for input without a key or a mouse
// event; the time a host command runs never counts, and input starts the
// time afresh. However the session ends, the terminal is given back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/restricted/log_socket.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/pty_session.h"

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using restricted_test::LogSocket;
using restricted_test::starting_with;

namespace {

class IdleLogout : public ::testing::Test {
protected:
    // The entry Warten's lines.
    void start(const std::string& idle, const std::vector<std::string>& lines = {"sleep 4", "echo fertig"}) {
        std::vector<std::string> menu = {"hauptmenu:", "Warten", "", "Warten:"};
        menu.insert(menu.end(), lines.begin(), lines.end());
        testing_pc::write_file(home.file("MENU.DAT"), testing_pc::crlf(menu));
        session = std::make_unique<terminal_test::PtySession>(
            std::vector<std::string>{terminal_test::bin_program("command"), "/C", "menu"},
            std::vector<std::string>{"PATH=" + std::string(MENU_BIN_DIR) + ":/usr/bin:/bin", "TERM=xterm",
                                     "XDG_RUNTIME_DIR=" + runtime.path(), "PC_RESTRICTED=1", "PC_IDLE_LOGOUT=" + idle,
                                     "PC_LOG_FD=" + std::to_string(log.far_end()), "PC_STATE=", "PC_SCRIPT="},
            25, 80, home.path());
        ASSERT_TRUE(shows("Warten")) << session->output();
    }
    bool shows(const std::string& text, std::chrono::milliseconds timeout = 10s) {
        return session->read_until([&](const std::string& out) { return out.find(text) != std::string::npos; }, timeout);
    }
    bool still_running() { return session->wait(0ms) < 0; }

    testing_pc::TempDir home, runtime;
    LogSocket log;
    std::unique_ptr<terminal_test::PtySession> session;
};

TEST_F(IdleLogout, TheMenuLeftWaitingEndsTheSession) {
    start("2s");
    Clock::time_point shown = Clock::now();
    EXPECT_EQ(session->wait(15s), 0) << session->output();
    EXPECT_GE(Clock::now() - shown, 1500ms) << "ended before the time was up";
    EXPECT_EQ(starting_with(log.messages(), "logout"), std::vector<std::string>{"logout reason=idle"});
    EXPECT_TRUE(session->line_mode()) << "the terminal is given back";
}

// The command runs longer than the idle time: the session is there when it
// ends, and the pause after it waits the whole time again.
TEST_F(IdleLogout, NeverWhileACommandRunsAndAfreshForThePause) {
    start("2s");
    session->type("\r");  // the bar on the entry
    session->read_for(500ms);
    session->type("\r");
    Clock::time_point started = Clock::now();
    std::this_thread::sleep_for(3s);
    session->read_for(10ms);
    EXPECT_TRUE(still_running()) << "logged out while the command ran";
    ASSERT_TRUE(shows("Wenn Du gelesen hast", 10s)) << session->output();
    Clock::time_point pause = Clock::now();
    EXPECT_GE(pause - started, 3500ms);
    EXPECT_EQ(session->wait(15s), 0) << session->output();
    EXPECT_GE(Clock::now() - pause, 1500ms) << "the pause did not get the whole time";
    EXPECT_EQ(starting_with(log.messages(), "logout"), std::vector<std::string>{"logout reason=idle"});
}

TEST_F(IdleLogout, AKeyStartsTheTimeAfresh) {
    start("3s");
    std::this_thread::sleep_for(2s);
    session->type("\x1b[B");  // Down
    std::this_thread::sleep_for(2s);
    session->read_for(10ms);
    EXPECT_TRUE(still_running()) << "the key did not count";
    EXPECT_EQ(session->wait(15s), 0) << session->output();
}

// The interpreter that ran the start procedure ends the session itself (a
// Ctrl-C answered Y between the entry's lines): it is the last program of the
// PC and gives the terminal back as it was found.
TEST_F(IdleLogout, ASessionTheInterpreterEndsGivesTheTerminalBack) {
    start("0", {"echo fertig", "pc_probe key", "echo weiter"});
    session->type("\r");
    session->read_for(300ms);
    session->type("\r");
    ASSERT_TRUE(shows("fertig")) << session->output();
    session->type("a\x03");
    ASSERT_TRUE(shows("Terminate batch job (Y/N)?")) << session->output();
    session->type("y");
    EXPECT_EQ(session->wait(15s), 130) << session->output();
    EXPECT_EQ(starting_with(log.messages(), "logout"), std::vector<std::string>{"logout reason=signal"});
    EXPECT_TRUE(session->line_mode()) << "the terminal is left as it was found";
}

}  // namespace
