// Host lines that leave something behind or could: programs left running in
// the background, and files that no line names.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"

using namespace shell_test;
using testing_pc::crlf;

namespace {

using Clock = std::chrono::steady_clock;

// The processes whose arguments are exactly `argv`.
std::vector<pid_t> processes_running(const std::vector<std::string>& argv) {
    std::string wanted;
    for (const std::string& a : argv) wanted += a + '\0';
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    while (dirent* e = readdir(proc)) {
        pid_t pid = std::atoi(e->d_name);
        if (pid <= 0) continue;
        // Read with read(): a process that ends meanwhile fails the read
        // (ESRCH), which a stream would throw for.
        int fd = open((std::string("/proc/") + e->d_name + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        char buf[512];
        ssize_t n = read(fd, buf, sizeof buf);
        close(fd);
        if (n > 0 && std::string(buf, size_t(n)) == wanted) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// Programs a test leaves running on purpose are found by a marker of their
// own and ended when the test ends, whatever its outcome.
class LeftRunning : public ::testing::Test {
protected:
    ~LeftRunning() override {
        for (const auto& argv : started_)
            for (pid_t pid : processes_running(argv)) kill(pid, SIGKILL);
    }
    // "sleep SECONDS.PID<n>": a sleep no other test starts.
    std::string sleep_marker(int n, const std::string& seconds_before = "100") {
        std::string seconds = seconds_before + "." + std::to_string(getpid()) + std::to_string(n);
        started_.push_back({"sleep", seconds});
        return "sleep " + seconds;
    }
    bool running(const std::string& sleep_line) {
        return !processes_running({"sleep", sleep_line.substr(6)}).empty();
    }
    Ran run(const std::string& line, const std::string& script = "") {
        return launch({"command", {"/C", line}, script, home.path(), {{"PC_ROOT", home.path()}}});
    }
    testing_pc::TempDir home;

private:
    std::vector<std::vector<std::string>> started_;
};

TEST_F(LeftRunning, ABackgroundProgramOutlivesItsLineAndTheLineEndsAtOnce) {
    std::string background = sleep_marker(1), detached = sleep_marker(2);
    auto start = Clock::now();
    Ran r = run(background + " &");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    Ran d = run("setsid -f " + detached + " >/dev/null 2>&1");
    EXPECT_EQ(d.exit_code, 0) << d.err;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60)) << "the lines waited for their sleeps";
    EXPECT_TRUE(running(background));
    EXPECT_TRUE(running(detached));
    EXPECT_NE(access(home.file("&1").c_str(), F_OK), 0) << "a file \"&1\"";
}

// The menu's two editions: the resident one runs the entry's line itself, the
// restarting one hands it to MENU2.BAT through the start procedure.
TEST_F(LeftRunning, ABackgroundProgramOutlivesTheMenu) {
    const struct {
        const char* program;
        std::vector<std::string> args;
    } editions[] = {{"menures", {}}, {"command", {"/C", "menu"}}};
    int n = 3;
    for (const auto& e : editions) {
        std::string sleep = sleep_marker(n++);
        home.write("MENU.DAT", "hauptmenu:\r\nHintergrund\r\n\r\nHintergrund:\r\n" + sleep + " &\r\n");
        Ran r = launch({e.program, e.args, "wait 10\nkey Space Enter\nwait 10\nkey Esc\n", home.path(), {}});
        EXPECT_EQ(r.exit_code, 0) << e.program << "\n" << r.dumps << r.err;
        EXPECT_TRUE(running(sleep)) << e.program;
    }
}

TEST_F(LeftRunning, WhatABackgroundProgramWritesLaterGoesNowhere) {
    home.write("T.BAT", crlf({"@echo off", "(sleep 0.3; echo SPAET; echo lebt > lebt.txt) &", "echo danach", "sleep 2"}));
    Ran r = run("t");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::string screen = testing_pc::last_screen(r.dumps);
    EXPECT_NE(screen.find("danach"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("SPAET"), std::string::npos) << screen;
    auto give_up = Clock::now() + std::chrono::seconds(10);
    while (home.read("lebt.txt").empty() && Clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(home.read("lebt.txt"), "lebt\n") << "the background program did not live on after its write";
}

TEST_F(LeftRunning, ABackgroundProgramWritingOnAndOnDoesNotHoldItsLine) {
    std::string marker = "schreibt-" + std::to_string(getpid());
    std::vector<std::string> argv{"sh", "-c", "while :; do echo spam; sleep 0.01; done", marker};
    home.write("T.BAT", crlf({"@echo off", "sh -c 'while :; do echo spam; sleep 0.01; done' " + marker + " &",
                             "cls", "sleep 0.5", "echo danach"}));
    Ran r = run("t");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::vector<std::string> rows = rows_of(testing_pc::last_screen(r.dumps));
    ASSERT_FALSE(rows.empty()) << r.dumps;
    EXPECT_EQ(rows[0], "danach") << "after cls only the later line's output";
    std::vector<pid_t> writers = processes_running(argv);
    EXPECT_FALSE(writers.empty()) << "the writer was ended";
    for (pid_t pid : writers) kill(pid, SIGKILL);
}

TEST_F(LeftRunning, CtrlCEndsEveryCommandOfADosPipe) {
    std::string sleep = sleep_marker(5, "90");
    auto start = Clock::now();
    Ran r = run(sleep + " | sh -c \"read x < /dev/tty\"", "key Ctrl+C\n");
    EXPECT_EQ(r.exit_code, 130) << r.err;
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(60)) << "the line waited for its sleep";
    EXPECT_FALSE(running(sleep));
}

// The names in a directory, each with its kind and size: what a line could
// have created or changed there.
std::set<std::string> listing(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        struct stat st;
        std::string path = dir + "/" + e->d_name;
        if (lstat(path.c_str(), &st) != 0) continue;
        bool file = S_ISREG(st.st_mode);
        names.insert(std::string(e->d_name) + (file ? " " + std::to_string(st.st_size) : ""));
    }
    closedir(d);
    return names;
}

// As root, a line used to create "/dev/NULL;" or "&1"; no line may create or
// change a file it does not name. The drive's root is the host's, as at a
// user's terminal.
TEST(NoFileIsCreated, ThatTheLineDoesNotName) {
    testing_pc::TempDir home;
    home.write("x.txt", "inhalt\r\n");
    const std::vector<std::string> lines = {
        "echo weg > /dev/null",
        "echo weg > /DEV/NULL",
        "echo weg >/dev/null",
        "echo weg > nul",
        "type x.txt > NUL.TXT",
        "echo weg >> \\dev\\nul",
        "ls > /dev/null",
        "ls /nonexist 2>/dev/null; echo after",
        "ls /nonexist 2>/dev/null;echo after",
        "echo weg >/dev/null 2>&1",
        "zeigpfad > nul",
        "echo weg > prn",
    };
    const std::vector<std::string> dirs = {home.path(), "/dev", "/"};
    std::vector<std::set<std::string>> before;
    for (const std::string& d : dirs) before.push_back(listing(d));
    for (const std::string& line : lines) {
        Ran r = launch({"command", {"/C", line}, "", home.path(), {}});
        EXPECT_NE(r.exit_code, 86) << line << "\n" << r.dumps;
        for (size_t i = 0; i < dirs.size(); ++i) {
            std::set<std::string> now = listing(dirs[i]), added, gone;
            std::set_difference(now.begin(), now.end(), before[i].begin(), before[i].end(), std::inserter(added, added.end()));
            std::set_difference(before[i].begin(), before[i].end(), now.begin(), now.end(), std::inserter(gone, gone.end()));
            EXPECT_TRUE(added.empty() && gone.empty())
                << line << " changed " << dirs[i] << ": +" << (added.empty() ? "" : *added.begin()) << " -"
                << (gone.empty() ? "" : *gone.begin());
        }
    }
}

}  // namespace
