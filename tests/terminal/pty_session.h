// A program of the build run in a pseudo-terminal of its own: the test writes
// what a person would type and reads what the program sends to its terminal.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace terminal_test {

class PtySession {
public:
    // Starts `argv` with the environment of this process plus `env`
    // ("NAME=value"; "NAME=" removes NAME), in a terminal of `rows` x `cols`,
    // in the directory `cwd` (empty: this process's).
    PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows = 25,
               int cols = 80, const std::string& cwd = "");
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(const std::string& bytes);
    // Types `bytes` as fast as the terminal takes them, reading what the
    // program sends meanwhile (a paste); false when not all went in time.
    bool paste(const std::string& bytes, std::chrono::milliseconds timeout);
    // Reads what comes within `timeout`; returns what was read (also kept in output()).
    std::string read_for(std::chrono::milliseconds timeout);
    // Reads until `done(all output so far)` or the timeout; true when done.
    bool read_until(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout);
    // Reads until nothing has come for `quiet` (at most `timeout`).
    std::string read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout);
    void resize(int rows, int cols);
    // Waits for the program to end; its exit status, 128 + signal, or -1 on a timeout.
    int wait(std::chrono::milliseconds timeout);
    void kill_with(int sig);
    pid_t pid() const { return pid_; }
    const std::string& output() const { return output_; }
    // When the last bytes came from the program.
    std::chrono::steady_clock::time_point last_output_at() const { return last_output_at_; }
    bool ended() const { return status_ >= 0; }
    // True when the terminal reads line by line with echo, as a shell leaves it.
    bool line_mode() const;
    // The terminal's modes as `stty -a` shows them.
    std::string stty_all() const;

private:
    long read_some(int timeout_ms, std::string& into);
    int master_ = -1;
    pid_t pid_ = -1;
    int status_ = -1;
    std::string output_;
    std::chrono::steady_clock::time_point last_output_at_{};
};

// The path of a program in the build's bin folder.
std::string bin_program(const std::string& name);

// The processes below `pid` (children, their children, ...).
std::vector<pid_t> descendants(pid_t pid);
// The name of a process (its comm), "" when it is gone.
std::string process_name(pid_t pid);
// True when the process has ended (gone, or a zombie no one has reaped).
bool process_ended(pid_t pid);

}  // namespace terminal_test
