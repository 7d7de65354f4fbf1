// The session the command `menu` starts at a terminal, as a shell sees it:
// a process that others wait on killed outright (the command `menu`, the
// interpreter running MENU.BAT or MENU2.BAT, the menu, waiting in system() in
// the resident edition), and a process of the session stopped and continued.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/pc_test.h"
#include "tests/terminal/pty_session.h"

using namespace std::chrono_literals;
using terminal_test::bin_program;
using terminal_test::descendants;
using terminal_test::process_ended;
using terminal_test::process_name;
using terminal_test::PtySession;

namespace {

enum class Edition { restarting, resident };
enum class Who { launcher, interpreter, menu, pause };
enum class Moment { idle, host_command, pause };

const char kMenuDat[] =
    "hauptmenu:\r\nSchlaf\r\nEcho\r\n\r\n"
    "Schlaf:\r\nsleep 30\r\necho weiter>RAN.TXT\r\n\r\n"
    "Echo:\r\necho hallo\r\n";
const std::string kMouseOn = "\x1b[?1000h", kMouseOff = "\x1b[?1000l";
const std::string kShellMark = "[shell has the terminal]";

std::string name_of(Edition e, Who w, Moment m) {
    std::string n = e == Edition::restarting ? "restarting_" : "resident_";
    n += w == Who::launcher ? "launcher" : w == Who::interpreter ? "interpreter" : w == Who::menu ? "menu" : "halteda";
    n += m == Moment::idle ? "_at_the_idle_menu" : m == Moment::host_command ? "_during_a_command" : "_during_the_pause";
    return n;
}

class MenuAtAPty {
protected:
    // A test that ends early leaves nothing stopped: what it stopped goes on
    // and ends with the terminal's hang-up.
    ~MenuAtAPty() {
        for (pid_t p : stopped_) kill(p, SIGCONT);
    }
    // Stops `pid` with `sig` (SIGSTOP, SIGTSTP), also its whole process
    // group for a stop that reaches the group.
    void stop(pid_t pid, int sig) {
        stopped_.push_back(pid);
        stopped_.push_back(-getpgid(pid));
        kill(pid, sig);
    }

    // The shell here is `sh -c`: it notes the modes before `menu` starts and
    // the moment it has ended, as an interactive shell takes them over then,
    // and marks where its own output would begin.
    void start(Edition edition, const std::string& bat_after_menu = "") {
        edition_ = edition;
        home.write("MENU.DAT", kMenuDat);
        home.write("menu.hlp", "");
        if (edition == Edition::resident || !bat_after_menu.empty()) {
            std::string bat = testing_pc::read_file(bin_program("MENU.BAT"));
            size_t at = bat.find("menuneu");
            ASSERT_NE(at, std::string::npos);
            if (edition == Edition::resident) bat.replace(at, 7, "menures");
            home.write("MENU.BAT", bat + bat_after_menu);
        }
        std::string script = "stty -a > '" + home.file("before") + "'; '" + bin_program("menu") + "' '" +
                             home.path() + "'; stty -a > '" + home.file("after") + "'; printf '\\n" + kShellMark +
                             "'; exec sleep 60";
        session = std::make_unique<PtySession>(
            std::vector<std::string>{"/bin/sh", "-c", script},
            std::vector<std::string>{"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_NOMOUSE=",
                                     "PC_NOALTSCREEN=", "PC_PARENT_FD=", "PC_LIFELINES=", "COMSPEC=",
                                     "LANG=C.UTF-8", "LC_ALL="},
            25, 80, home.path());
        ASSERT_TRUE(session->read_until([](const std::string& o) { return o.find("Schlaf") != std::string::npos; },
                                        10s))
            << session->output();
        session->read_until_quiet(200ms, 2s);
    }

    void reach(Moment moment) {
        // The resident edition shows the bar with Space, the restarting one with Down too.
        const char* first = edition_ == Edition::resident ? " " : "\x1b[B";
        if (moment == Moment::host_command) {
            type_slowly({first, "\r"});
            ASSERT_TRUE(wait_for_process("sleep")) << session->output();
        } else if (moment == Moment::pause) {
            size_t from = session->output().size();
            type_slowly({first, "\x1b[B", "\r"});
            ASSERT_TRUE(session->read_until(
                [&](const std::string& o) { return o.find("Taste", from) != std::string::npos; }, 5s))
                << session->output().substr(from);
        }
        session->read_until_quiet(200ms, 2s);
    }

    void type_slowly(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            session->type(k);
            session->read_for(100ms);
        }
    }

    bool wait_for_process(const std::string& name) {
        return wait_until([&] {
            for (pid_t p : descendants(session->pid()))
                if (process_name(p) == name) return true;
            return false;
        }, 5s);
    }

    bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
        auto until = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            session->read_for(10ms);
        }
        return true;
    }

    pid_t find(Who who) {
        std::vector<pid_t> chain = descendants(session->pid());
        pid_t launcher = 0;
        for (pid_t p : chain)
            if (process_name(p) == "menu") launcher = p;
        if (who == Who::launcher) return launcher;
        if (who == Who::interpreter) {
            std::ifstream children("/proc/" + std::to_string(launcher) + "/task/" + std::to_string(launcher) +
                                   "/children");
            pid_t first = 0;
            children >> first;
            return process_name(first) == "command" ? first : 0;
        }
        for (pid_t p : chain) {
            std::string name = process_name(p);
            if (who == Who::menu && (name == "menuneu" || name == "menures")) return p;
            if (who == Who::pause && name == "halteda") return p;
        }
        return 0;
    }

    // The interpreter that runs a command of the resident menu `menu`.
    static pid_t interpreter_below(pid_t menu) {
        for (pid_t p : descendants(menu))
            if (process_name(p) == "command") return p;
        return 0;
    }

    // Those of `chain` still running, by name.
    static std::string running(const std::vector<pid_t>& chain) {
        std::string names;
        for (pid_t p : chain)
            if (!process_ended(p)) names += " " + process_name(p) + "(" + std::to_string(p) + ")";
        return names;
    }

    // Waits until the shell has noted the modes it found and is quiet.
    void wait_for_the_shell() {
        wait_until([&] { return process_name(session->pid()) == "sleep"; }, 3s);
        session->read_until_quiet(200ms, 3s);
    }

    std::string modes_before() { return testing_pc::read_file(home.file("before")); }
    std::string modes_when_menu_ended() { return testing_pc::read_file(home.file("after")); }
    // What came after `menu` ended, where the shell's own output begins.
    std::string after_the_shell_took_over() {
        size_t at = session->output().find(kShellMark);
        return at == std::string::npos ? "" : session->output().substr(at + kShellMark.size());
    }

    testing_pc::TempDir home;
    std::unique_ptr<PtySession> session;
    Edition edition_ = Edition::restarting;
    std::vector<pid_t> stopped_;
};

// The state letter of /proc/PID/stat (R, S, T, Z...), 0 when it is gone.
char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return 0;
    size_t close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// A frame positions the cursor; a give-back's last words never do.
bool frame_after_the_last_give_back(const std::string& out) {
    size_t off = out.rfind(kMouseOff);
    return off != std::string::npos && std::regex_search(out.substr(off), std::regex("\x1b\\[[0-9;]*H"));
}

struct EndRow {
    Edition edition;
    Who killed;
    Moment moment;
};

class SessionEnd : public MenuAtAPty, public ::testing::TestWithParam<EndRow> {};

TEST_P(SessionEnd, WhatItStartedEndsWithinASecondAndTheTerminalHasItsModes) {
    const EndRow& row = GetParam();
    start(row.edition);
    reach(row.moment);
    std::vector<pid_t> chain = descendants(session->pid());
    pid_t victim = find(row.killed);
    ASSERT_GT(victim, 0) << "no such process in the session";
    size_t mark = session->output().size();
    ASSERT_EQ(kill(victim, SIGKILL), 0);

    wait_until([&] { return running(chain).empty(); }, 1s);
    EXPECT_EQ(running(chain), "") << "still running a second after the kill";
    wait_for_the_shell();
    EXPECT_TRUE(descendants(session->pid()).empty()) << "the session started more that runs on";

    ASSERT_FALSE(modes_before().empty());
    EXPECT_EQ(session->stty_all(), modes_before()) << "the terminal's modes are not those it was found in";
    if (row.killed != Who::launcher) {
        // `menu` was last: the shell finds its modes, and nothing comes after it.
        EXPECT_EQ(modes_when_menu_ended(), modes_before()) << "the shell finds other modes when `menu` has ended";
        EXPECT_EQ(after_the_shell_took_over(), "") << "written after `menu` had ended";
    }
    std::string after = session->output().substr(mark);
    size_t off = after.rfind(kMouseOff), on = after.rfind(kMouseOn);
    EXPECT_NE(off, std::string::npos) << "the terminal was not given back";
    EXPECT_TRUE(on == std::string::npos || on < off) << "taken again after it was given back";
    EXPECT_FALSE(frame_after_the_last_give_back(after)) << "drawn after the terminal was given back";
    EXPECT_FALSE(std::ifstream(home.file("RAN.TXT")).good()) << "the entry's next line ran";
}

INSTANTIATE_TEST_SUITE_P(
    EveryWaitingProcess, SessionEnd,
    ::testing::Values(EndRow{Edition::restarting, Who::launcher, Moment::idle},
                      EndRow{Edition::restarting, Who::launcher, Moment::host_command},
                      EndRow{Edition::restarting, Who::launcher, Moment::pause},
                      EndRow{Edition::restarting, Who::interpreter, Moment::idle},
                      EndRow{Edition::restarting, Who::interpreter, Moment::host_command},
                      EndRow{Edition::restarting, Who::interpreter, Moment::pause},
                      EndRow{Edition::restarting, Who::menu, Moment::idle},
                      EndRow{Edition::resident, Who::launcher, Moment::idle},
                      EndRow{Edition::resident, Who::launcher, Moment::host_command},
                      EndRow{Edition::resident, Who::launcher, Moment::pause},
                      EndRow{Edition::resident, Who::interpreter, Moment::idle},
                      EndRow{Edition::resident, Who::interpreter, Moment::host_command},
                      EndRow{Edition::resident, Who::interpreter, Moment::pause},
                      EndRow{Edition::resident, Who::menu, Moment::idle},
                      EndRow{Edition::resident, Who::menu, Moment::host_command},
                      EndRow{Edition::resident, Who::menu, Moment::pause}),
    [](const ::testing::TestParamInfo<EndRow>& info) {
        return name_of(info.param.edition, info.param.killed, info.param.moment);
    });

class SlowOrphan : public MenuAtAPty, public ::testing::Test {};

// The programs below a killed process may be slow to end (a loaded machine;
// here one is held stopped for a moment): `menu` ends only after them, so
// nothing of the session writes over the shell.
TEST_F(SlowOrphan, MenuEndsAfterTheProgramsBelowTheKilledInterpreter) {
    start(Edition::restarting);
    std::vector<pid_t> chain = descendants(session->pid());
    pid_t menu = find(Who::menu), interpreter = find(Who::interpreter);
    ASSERT_GT(menu, 0);
    ASSERT_GT(interpreter, 0);
    stop(menu, SIGSTOP);
    kill(interpreter, SIGKILL);
    session->read_for(300ms);
    kill(menu, SIGCONT);
    wait_until([&] { return running(chain).empty(); }, 2s);
    EXPECT_EQ(running(chain), "");
    wait_for_the_shell();
    EXPECT_EQ(modes_when_menu_ended(), modes_before());
    EXPECT_EQ(after_the_shell_took_over(), "") << "written after `menu` had ended";
}

// A program whose child was killed goes on (the batch file does) only after
// the programs below that child have ended: an orphan giving the terminal
// back later would leave the one that goes on without it.
TEST_F(SlowOrphan, TheInterpreterGoesOnAfterTheProgramsBelowTheKilledMenu) {
    start(Edition::resident, "menures\r\n");
    reach(Moment::host_command);
    pid_t menu = find(Who::menu), below = interpreter_below(menu);
    ASSERT_GT(below, 0) << "no interpreter runs the menu's command";
    stop(below, SIGSTOP);
    kill(menu, SIGKILL);
    session->read_for(300ms);
    kill(below, SIGCONT);
    ASSERT_TRUE(wait_until([&] { return process_ended(below) && find(Who::menu) > 0; }, 3s))
        << "no menu after the killed one: " << session->output();
    session->read_until_quiet(300ms, 3s);
    EXPECT_FALSE(session->line_mode()) << "the next menu runs without the terminal";
    EXPECT_TRUE(frame_after_the_last_give_back(session->output())) << "the next menu is not shown";
    session->type("\x1b");
    wait_for_the_shell();
    EXPECT_EQ(modes_when_menu_ended(), modes_before());
}

// The command `menu` is killed while the resident menu, held stopped, cannot
// yet end: the interpreter below it, running a command, still has its parent.
// Once the interpreter above gave the terminal back, it draws nothing more,
// and continued after a stop of its own it takes nothing again.
TEST_F(SlowOrphan, BelowOneStillEndingNothingTakesTheTerminalAgain) {
    for (bool stopped_too : {false, true}) {
        SCOPED_TRACE(stopped_too ? "the interpreter below stopped and continued" : "the interpreter below busy");
        start(Edition::resident);
        reach(Moment::host_command);
        std::vector<pid_t> chain = descendants(session->pid());
        pid_t menu = find(Who::menu), below = interpreter_below(menu);
        ASSERT_GT(below, 0) << "no interpreter runs the menu's command";
        if (stopped_too) stop(below, SIGSTOP);
        stop(menu, SIGSTOP);
        size_t mark = session->output().size();
        kill(find(Who::launcher), SIGKILL);
        session->read_for(300ms);
        if (stopped_too) {
            kill(below, SIGCONT);
            session->read_for(300ms);
        }
        kill(menu, SIGCONT);
        wait_until([&] { return running(chain).empty(); }, 2s);
        EXPECT_EQ(running(chain), "");
        wait_for_the_shell();
        EXPECT_EQ(session->stty_all(), modes_before());
        std::string after = session->output().substr(mark);
        EXPECT_FALSE(frame_after_the_last_give_back(after)) << "drawn after the terminal was given back";
        EXPECT_EQ(after.find(kMouseOn), std::string::npos) << "taken again";
    }
}

// A busy orphan (an interpreter running a command) held stopped while the
// session ends above it, and continued later: it takes the terminal no more.
TEST_F(SlowOrphan, OneContinuedAfterTheSessionEndedTakesNothing) {
    start(Edition::resident);
    reach(Moment::host_command);
    std::vector<pid_t> chain = descendants(session->pid());
    pid_t menu = find(Who::menu), below = interpreter_below(menu);
    ASSERT_GT(below, 0) << "no interpreter runs the menu's command";
    stop(below, SIGSTOP);
    kill(find(Who::launcher), SIGKILL);
    session->read_for(300ms);
    size_t mark = session->output().size();
    kill(below, SIGCONT);
    wait_until([&] { return running(chain).empty(); }, 2s);
    EXPECT_EQ(running(chain), "");
    wait_for_the_shell();
    EXPECT_EQ(session->stty_all(), modes_before());
    EXPECT_EQ(session->output().find(kMouseOn, mark), std::string::npos) << "taken again";
}

enum class Continued { as_fg_does, launcher_alone };

struct StopRow {
    Who stopped;
    Moment moment;
    Continued how;
};

class SessionStop : public MenuAtAPty, public ::testing::TestWithParam<StopRow> {
protected:
    // The processes of the shell's job: `menu` and the programs of the PC
    // (not a host command's, which run in a session of their own).
    std::vector<pid_t> job() {
        std::vector<pid_t> out;
        pid_t group = getpgid(find(Who::launcher));
        for (pid_t p : descendants(session->pid()))
            if (getpgid(p) == group) out.push_back(p);
        return out;
    }
    bool all_in_state(const std::vector<pid_t>& pids, bool stopped) {
        for (pid_t p : pids)
            if ((process_state(p) == 'T') != stopped) return false;
        return true;
    }
};

TEST_P(SessionStop, TheShellHasItsModesWhileStoppedAndTheScreenComesBackOnContinue) {
    const StopRow& row = GetParam();
    start(Edition::restarting);
    reach(row.moment);
    std::vector<pid_t> job_pids = job();
    pid_t launcher = find(Who::launcher), target = find(row.stopped);
    ASSERT_GT(target, 0);
    size_t mark = session->output().size();
    stop(target, SIGTSTP);
    EXPECT_TRUE(wait_until([&] { return all_in_state(job_pids, true); }, 2s)) << "not every program stopped";
    session->read_until_quiet(200ms, 2s);
    std::string stopping = session->output().substr(mark);
    EXPECT_NE(stopping.find("\x1b[?1049l"), std::string::npos) << "the alternate screen is still shown";
    EXPECT_NE(stopping.find(kMouseOff), std::string::npos) << "mouse reporting left on";
    EXPECT_EQ(session->stty_all(), modes_before()) << "the shell does not have its modes";

    mark = session->output().size();
    if (row.how == Continued::as_fg_does) ASSERT_EQ(kill(-getpgid(launcher), SIGCONT), 0);
    else ASSERT_EQ(kill(launcher, SIGCONT), 0);
    EXPECT_TRUE(wait_until([&] { return all_in_state(job_pids, false); }, 2s)) << "not every program goes on";
    session->read_until_quiet(300ms, 3s);
    std::string going_on = session->output().substr(mark);
    EXPECT_NE(going_on.find("\x1b[?1049h"), std::string::npos) << "the alternate screen is not taken again";
    EXPECT_NE(going_on.find(kMouseOn), std::string::npos) << "mouse reporting is not on again";
    EXPECT_TRUE(std::regex_search(going_on, std::regex("\x1b\\[[0-9;]*H"))) << "the screen is not drawn again";
    if (row.moment == Moment::idle) {
        EXPECT_NE(going_on.find("Schlaf"), std::string::npos) << "the menu is not drawn again";
    }
    EXPECT_FALSE(session->line_mode()) << "the terminal is not raw again";
}

INSTANTIATE_TEST_SUITE_P(
    AnyProgramOfTheSession, SessionStop,
    ::testing::Values(StopRow{Who::launcher, Moment::idle, Continued::as_fg_does},
                      StopRow{Who::launcher, Moment::idle, Continued::launcher_alone},
                      StopRow{Who::interpreter, Moment::idle, Continued::as_fg_does},
                      StopRow{Who::menu, Moment::idle, Continued::as_fg_does},
                      StopRow{Who::interpreter, Moment::host_command, Continued::as_fg_does},
                      StopRow{Who::launcher, Moment::host_command, Continued::launcher_alone},
                      StopRow{Who::pause, Moment::pause, Continued::as_fg_does}),
    [](const ::testing::TestParamInfo<StopRow>& info) {
        return name_of(Edition::restarting, info.param.stopped, info.param.moment) +
               (info.param.how == Continued::as_fg_does ? "_continued_as_fg_does" : "_continued_alone");
    });

}  // namespace
