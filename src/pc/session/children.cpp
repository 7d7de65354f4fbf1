#include "pc/session/children.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/directories.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/session/state_file.h"

namespace pc {
namespace {

// A child learns of its parent's end from a pipe. The parent holds the only
// write end, so the read end the child inherits hangs up when the parent is
// gone. That holds whoever runs in between (the host shell that starts a PC
// program).
constexpr char kParentWatchVariable[] = "PC_PARENT_FD";
int g_parent_watch = -1;

// Waits for the child. When this program's own parent ends first, this one
// hangs up (SIGHUP). So a chain of programs whose start is gone ends at once,
// from the outside in.
void wait_for_child(pid_t pid, int& status) {
#if defined(SYS_pidfd_open)
    int child = g_parent_watch >= 0 ? int(syscall(SYS_pidfd_open, pid, 0)) : -1;
    while (child >= 0) {
        pollfd fds[2] = {{child, POLLIN, 0}, {g_parent_watch, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (fds[1].revents) {
            raise(SIGHUP);
            break;  // hang-ups are ignored here (nohup): wait as ever
        }
    }
    if (child >= 0) close(child);
#endif
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) continue;
}

// In the child: `report` is closed by a successful exec; a failure writes a
// byte into it, so the parent tells "could not start" from an exit status.
[[noreturn]] void exec_child(const std::vector<std::string>& argv, const ChildIo& io, int report, int watch) {
    if (watch >= 0) {
        int inherited = dup(watch);  // without close-on-exec
        if (inherited >= 0) setenv(kParentWatchVariable, std::to_string(inherited).c_str(), 1);
    }
    hand_state_down();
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

void take_parent_watch() {
    const char* v = std::getenv(kParentWatchVariable);
    if (!v || !*v) return;
    char* end = nullptr;
    long fd = std::strtol(v, &end, 10);
    unsetenv(kParentWatchVariable);
    struct stat st;
    if (*end || fd < 3 || fd > 65535 || fstat(int(fd), &st) != 0 || !S_ISFIFO(st.st_mode)) return;
    fcntl(int(fd), F_SETFD, FD_CLOEXEC);  // this program's children get a watch of their own
    g_parent_watch = int(fd);
}

int parent_watch_fd() { return g_parent_watch; }

bool parent_gone() {
    if (g_parent_watch < 0) return false;
    pollfd p{g_parent_watch, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

int run_child(const std::vector<std::string>& argv, const ChildIo& io) {
    if (argv.empty()) return -1;
    State& s = state();
    frontend().suspend();
    std::fflush(nullptr);
    record_current_dir();
    const int32_t depth = within(s.depth, kDepthBound), batch_depth = within(s.batch_depth, kBatchDepthBound);
    mouse_before_child();
    int report[2], watch[2];
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    if (pipe2(watch, O_CLOEXEC) != 0) watch[0] = watch[1] = -1;
    pid_t pid = report[0] >= 0 ? fork() : -1;
    if (pid == 0) exec_child(argv, io, report[1], watch[0]);
    if (watch[0] >= 0) close(watch[0]);
    bool not_started = pid < 0;
    int status = 0;
    if (pid > 0) {
        close(report[1]);
        not_started = exec_failed(report[0]);
        wait_for_child(pid, status);
    }
    if (watch[1] >= 0) close(watch[1]);
    if (report[0] >= 0) {
        close(report[0]);
        if (pid < 0) close(report[1]);
    }
    // A child stopped on the way out did not count itself off.
    s.depth = depth;
    s.batch_depth = batch_depth;
    adopt_current_dir();
    if (std::optional<int> stop = frontend().stop_after_child()) stop_program(*stop);
    mouse_after_child();
    frontend().resume();
    return not_started ? -1 : exit_code_of(status);
}

int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace pc
