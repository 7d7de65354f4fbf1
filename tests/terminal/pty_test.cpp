// The terminal front-end in a real pseudo-terminal, with libvterm showing what
// the program sent: taking the terminal, handing it to a child program,
// giving it back on every way out.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "front/terminal.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/pty_session.h"
#include "tests/terminal/vterm_model.h"

using namespace std::chrono_literals;
using terminal_test::bin_program;
using terminal_test::PtySession;
using terminal_test::VtermModel;

namespace {

const std::string kMouseOff = "\x1b[?1000l";

std::vector<std::string> environment(const std::string& comspec) {
    return {"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_MONO=", "PC_NOMOUSE=", "PC_SCREEN=",
            "COMSPEC=" + comspec};
}

class ProgramAtAPty : public ::testing::Test {
protected:
    void start(const std::vector<std::string>& args = {}) {
        std::vector<std::string> argv = {bin_program("pc_termtest")};
        argv.insert(argv.end(), args.begin(), args.end());
        session = std::make_unique<PtySession>(argv, environment(comspec), 25, 80, cwd);
        ASSERT_TRUE(session->read_until(
            [](const std::string& out) { return out.find("Terminal-Test") != std::string::npos; }, 5s))
            << "no first frame: " << session->output();
        session->read_until_quiet(100ms, 2s);
        catch_up();
    }
    // Shows in the model terminal what the program sent since the last call.
    void catch_up() {
        vt.write(session->output().substr(shown_));
        shown_ = session->output().size();
    }
    // What the program sends until `text` has come and it is quiet again.
    std::string settle_on(const std::string& text) {
        size_t from = session->output().size();
        EXPECT_TRUE(session->read_until(
            [&](const std::string& out) { return out.find(text, from) != std::string::npos; }, 5s))
            << "no \"" << text << "\" came";
        session->read_until_quiet(150ms, 3s);
        std::string got = session->output().substr(from);
        catch_up();
        return got;
    }
    void type(const std::string& keys) { session->type(keys); }
    std::unique_ptr<PtySession> session;
    std::string comspec = bin_program("pc_termtest");
    std::string cwd;
    size_t shown_ = 0;
    VtermModel vt{25, 80};
};

}  // namespace

TEST(ProgramWithoutATerminal, SaysSoAndEndsWithAnError) {
    std::string cmd = "env -u PC_SCRIPT -u PC_STATE " + bin_program("pc_termtest") + " </dev/null 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int status = pclose(p);
    EXPECT_EQ(WEXITSTATUS(status), front::kExitNoTerminal);
    EXPECT_NE(out.find("no terminal"), std::string::npos) << out;
}

TEST_F(ProgramAtAPty, TakesTheTerminalShowsThePcAndGivesTheModesBackAtTheEnd) {
    start();
    EXPECT_NE(vt.row_text(0).find("Terminal-Test"), std::string::npos);
    EXPECT_FALSE(session->line_mode()) << "raw mode while the program runs";
    EXPECT_NE(session->output().find("\x1b[?1003h"), std::string::npos) << "mouse reporting on";
    EXPECT_NE(session->output().find("\x1b[?1006h"), std::string::npos) << "SGR encoding on";
    EXPECT_EQ(session->output().find("\x1b[?1049h"), std::string::npos) << "no alternate screen";
    type("\x1b[B");
    settle_on("Taste 5000");
    EXPECT_NE(vt.row_text(24).find("Taste 5000"), std::string::npos) << vt.row_text(24);
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
    EXPECT_TRUE(session->line_mode()) << "the terminal's modes as found";
    catch_up();
    EXPECT_NE(session->output().find(kMouseOff), std::string::npos);
    EXPECT_EQ(vt.row_text(0).find("Terminal-Test"), std::string::npos) << "the program cleared its screen";
    EXPECT_EQ(vt.cursor_row(), 0) << "the prompt comes where the PC's cursor was";
    EXPECT_TRUE(vt.cursor_visible());
}

TEST_F(ProgramAtAPty, AChildProgramTakesOverWithoutRedrawingWhatIsShown) {
    start();
    size_t full_frame = session->output().size();
    type("c");
    std::string child = settle_on("Kind");
    EXPECT_NE(vt.row_text(19).find("Kind"), std::string::npos) << vt.row_text(19);
    EXPECT_NE(vt.row_text(0).find("Terminal-Test"), std::string::npos) << "the parent's screen stays";
    EXPECT_LT(child.size(), full_frame / 4) << "the child sent more than its changes";
    type("\x1b");
    std::string back = settle_on("\x1b[?1006h");  // the parent sets its modes again
    EXPECT_NE(vt.row_text(19).find("Kind"), std::string::npos) << "what the child left stays, as on a PC";
    EXPECT_LT(back.size(), full_frame / 4) << "the parent redrew what was shown";
    EXPECT_EQ(back.find(kMouseOff), std::string::npos) << "the child gave back modes that the parent still needs";
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
}

TEST_F(ProgramAtAPty, AChildWhoseOutputARedirectionTookStillDrawsOnTheTerminal) {
    testing_pc::TempDir dir;
    comspec = bin_program("command");
    cwd = dir.path();
    start();
    type("r");
    settle_on("Kind");
    EXPECT_NE(vt.row_text(19).find("Kind"), std::string::npos) << vt.row_text(19);
    EXPECT_EQ(session->output().find("no terminal"), std::string::npos);
    type("\x1b");  // ends the child, which is still waiting for it
    session->read_until_quiet(150ms, 3s);
    catch_up();
    EXPECT_EQ(session->wait(300ms), -1) << "the parent ended instead of the child";
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
    EXPECT_TRUE(session->line_mode());
}

TEST_F(ProgramAtAPty, AStoppedProgramLeavesTheTerminalToTheShellAndTakesItBackWhenContinued) {
    start();
    size_t before = session->output().size();
    session->kill_with(SIGTSTP);
    ASSERT_TRUE(session->read_until(
        [&](const std::string& out) { return out.find(kMouseOff, before) != std::string::npos; }, 5s));
    session->read_until_quiet(150ms, 3s);
    catch_up();
    EXPECT_TRUE(session->line_mode());
    vt.write("\x1b[2J");  // the shell may write anything meanwhile
    session->kill_with(SIGCONT);
    settle_on("Terminal-Test");
    EXPECT_FALSE(session->line_mode());
    EXPECT_NE(vt.row_text(0).find("Terminal-Test"), std::string::npos) << "the screen is drawn again";
    type("\x1b[B");
    settle_on("Taste 5000");
    EXPECT_NE(vt.row_text(24).find("Taste 5000"), std::string::npos) << vt.row_text(24);
    type("\x1b");
    EXPECT_EQ(session->wait(5s), 0);
    EXPECT_TRUE(session->line_mode());
}

TEST_F(ProgramAtAPty, EveryWayOutGivesTheTerminalBack) {
    struct Way {
        const char* what;
        int signal;  // 0: the key F5, which makes the machine stop the program
        int status;  // -1: any failure (a sanitizer may report a crash its own way)
    } ways[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM}, {"SIGINT", SIGINT, 128 + SIGINT},
                {"SIGHUP", SIGHUP, 128 + SIGHUP},    {"SIGSEGV", SIGSEGV, -1},
                {"SIGABRT", SIGABRT, -1},            {"a machine fault", 0, 70}};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        start();
        size_t before = session->output().size();
        if (w.signal) session->kill_with(w.signal);
        else type("\x1b[15~");
        int status = session->wait(5s);
        if (w.status >= 0) EXPECT_EQ(status, w.status);
        else EXPECT_NE(status, 0);
        EXPECT_TRUE(session->line_mode()) << "raw mode left behind";
        std::string after = session->output().substr(before);
        EXPECT_NE(after.find(kMouseOff), std::string::npos) << "mouse reporting left on";
        EXPECT_NE(after.find("\x1b[?25h"), std::string::npos) << "cursor left hidden";
        session.reset();
        shown_ = 0;
    }
}
