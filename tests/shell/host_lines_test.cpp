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
#include <cstdio>
#include <map>
#include <thread>

#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/processes.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::processes_running;

namespace {

using Clock = std::chrono::steady_clock;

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

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The entries of a directory whose names `counts` takes, each name with the
// size of a regular file: what a line could have created or changed there.
template <typename Counts>
std::map<std::string, std::string> listing(const std::string& dir, Counts counts) {
    std::map<std::string, std::string> entries;
    DIR* d = opendir(dir.c_str());
    if (!d) return entries;
    while (dirent* e = readdir(d)) {
        struct stat st;
        std::string path = dir + "/" + e->d_name;
        if (!counts(e->d_name) || lstat(path.c_str(), &st) != 0) continue;
        entries[e->d_name] = S_ISREG(st.st_mode) ? std::to_string(st.st_size) : "not a file";
    }
    closedir(d);
    return entries;
}

// As root, a line used to create "/dev/NULL;" or "&1"; no line may create or
// change a file it does not name. The drive's root is the host's, as at a
// user's terminal. Other programs change / and /dev on a busy machine, so
// there only the names a line could have made count: those that stand in one
// of the lines, whatever their case. What a failing run made there is
// removed again.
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
    std::string all_lines;
    for (const std::string& line : lines) all_lines += lower(line) + "\n";
    std::replace(all_lines.begin(), all_lines.end(), '\\', '/');
    auto in_a_line = [&](const std::string& name) { return all_lines.find(lower(name)) != std::string::npos; };
    auto any = [](const std::string&) { return true; };
    auto list = [&](const std::string& dir) {
        return dir == home.path() ? listing(dir, any) : listing(dir, in_a_line);
    };
    const std::vector<std::string> dirs = {home.path(), "/dev", "/"};
    std::vector<std::map<std::string, std::string>> before;
    for (const std::string& d : dirs) before.push_back(list(d));
    for (const std::string& line : lines) {
        Ran r = launch({"command", {"/C", line}, "", home.path(), {}});
        EXPECT_NE(r.exit_code, 86) << line << "\n" << r.dumps;
        for (size_t i = 0; i < dirs.size(); ++i) {
            std::map<std::string, std::string> now = list(dirs[i]);
            for (const auto& [name, what] : now) {
                auto was = before[i].find(name);
                if (was != before[i].end() && was->second == what) continue;
                ADD_FAILURE() << line << (was == before[i].end() ? " made " : " changed ") << dirs[i] << "/" << name;
                if (i > 0 && was == before[i].end() && what != "not a file") std::remove((dirs[i] + "/" + name).c_str());
            }
            for (const auto& [name, what] : before[i])
                if (!now.count(name)) ADD_FAILURE() << line << " removed " << dirs[i] << "/" << name;
        }
    }
}

}  // namespace
