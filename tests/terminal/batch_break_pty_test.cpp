// Ctrl-C typed at a real terminal while the interpreter runs an endless batch
// loop: the loop is interrupted between its lines, and the keys typed before
// the Ctrl-C reach the programs after the question, in their order.
#include <gtest/gtest.h>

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
    session.type("ab\x03");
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

}  // namespace
