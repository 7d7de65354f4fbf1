#include "pc/session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/ending_signals.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "pc/shared_state.h"
#include "pc/state_bounds.h"

namespace pc {
namespace {

bool g_joined = false;

void record_current_dir(State& s) {
    if (!getcwd(s.dos.current_dir, sizeof s.dos.current_dir)) s.dos.current_dir[0] = 0;
}

// False when the child left no directory or one that is gone by now: this
// program then stays where it was.
bool adopt_current_dir(const State& s) {
    char dir[sizeof s.dos.current_dir];
    std::memcpy(dir, s.dos.current_dir, sizeof dir);  // another program cannot unterminate a copy
    dir[sizeof dir - 1] = 0;
    return dir[0] == '/' && chdir(dir) == 0;
}

// The replay script and the dump file are named once for every program of the
// PC, wherever each of them stands when it opens them.
void anchor_relative(const char* variable) {
    const char* v = std::getenv(variable);
    char cwd[kHostPathMax];
    if (!v || !*v || v[0] == '/' || !getcwd(cwd, sizeof cwd)) return;
    setenv(variable, (std::string(cwd) + "/" + v).c_str(), 1);
}

void name_interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec) return;
    std::string command = program_dir() + "/command";
    if (access(command.c_str(), X_OK) == 0) setenv("COMSPEC", command.c_str(), 1);
}

// In the child: `report` is closed by a successful exec; a failure writes a
// byte into it, so the parent tells "could not start" from an exit status.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const ChildIo& io, int report) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    if ((io.in < 0 || dup2(io.in, 0) >= 0) && (io.out < 0 || dup2(io.out, 1) >= 0))
        execv(args[0], args.data());
    char failed = 1;
    ssize_t written = write(report, &failed, 1);
    std::_Exit(written == 1 ? 127 : 126);
}

bool exec_failed(int report) {
    char byte;
    ssize_t n;
    while ((n = read(report, &byte, 1)) < 0 && errno == EINTR) continue;
    return n == 1;
}

}  // namespace

std::string program_dir() {
    char buf[kHostPathMax];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    std::string exe(buf, size_t(n));
    size_t slash = exe.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

void start_session() {
    anchor_relative("PC_SCRIPT");
    anchor_relative("PC_DUMP");
    anchor_relative("PC_SCREEN");
    Options opts = options_from_environment();
    State* s = map_shared_state(opts);
    attach_state(s, opts);
    if (created_shared_state()) on_ending_signal(remove_created_state);
    // A program started after the script ran out (by a host shell that went
    // on) stops before it does anything.
    if (s->replay.exhausted) stop_program(kExitScriptEnd);
    count_in(s->depth, kDepthBound);
    g_joined = true;
    name_interpreter();
}

void end_session() {
    if (!g_joined) return;
    State& s = state();
    record_current_dir(s);
    count_out(s.depth, kDepthBound);
    g_joined = false;
    remove_created_state();
}

void stop_program(int status) {
    std::fflush(nullptr);
    remove_created_state();
    std::_Exit(status);
}

int run_child(const std::vector<std::string>& argv, const ChildIo& io) {
    if (argv.empty()) return -1;
    State& s = state();
    frontend().suspend();
    std::fflush(nullptr);
    record_current_dir(s);
    const int32_t depth = within(s.depth, kDepthBound), batch_depth = within(s.batch_depth, kBatchDepthBound);
    mouse_before_child();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    pid_t pid = report[0] >= 0 ? fork() : -1;
    if (pid == 0) exec_child(argv, io, report[1]);
    bool not_started = pid < 0;
    int status = 0;
    if (pid > 0) {
        close(report[1]);
        not_started = exec_failed(report[0]);
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) continue;
    }
    if (report[0] >= 0) {
        close(report[0]);
        if (pid < 0) close(report[1]);
    }
    // A child stopped on the way out did not count itself off.
    s.depth = depth;
    s.batch_depth = batch_depth;
    adopt_current_dir(s);
    if (s.replay.exhausted) stop_program(kExitScriptEnd);
    mouse_after_child();
    frontend().resume();
    if (not_started) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace pc
