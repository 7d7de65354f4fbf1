#include "pc/session/children.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "pc/core/fault.h"
#include "pc/core/restricted.h"
#include "pc/core/frontend.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/directories.h"
#include "pc/dos/listing_memo.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/session/ending_signals.h"
#include "pc/session/state_file.h"
#include "pc/seam.h"

namespace pc {
namespace {

constexpr char kParentWatchVariable[] = "PC_PARENT_FD";
constexpr char kLifelinesVariable[] = "PC_LIFELINES";
// The lifelines a program holds: its parent's and those of the programs above
// that wait as well. A chain deeper than this leaves the outermost out; they
// then wait for what is below their child at most the grace.
constexpr int kMaxLifelines = 16;
// How long a program whose child has ended waits for the programs below it.
constexpr int kProgramsBelowGraceMs = 1000;

int g_parent_watch = -1;
int g_lifelines[kMaxLifelines];
int g_lifeline_count = 0;

// A descriptor named in the environment that is a pipe, kept from the
// programs this one execs (they get ends of their own); -1 otherwise.
int inherited_pipe(const char* text, const char** rest) {
    char* end = nullptr;
    long fd = std::strtol(text, &end, 10);
    *rest = end;
    struct stat st;
    if (end == text || fd < 3 || fd > 65535 || fstat(int(fd), &st) != 0 || !S_ISFIFO(st.st_mode)) return -1;
    fcntl(int(fd), F_SETFD, FD_CLOEXEC);
    return int(fd);
}

// Waits for the child; when this program's own parent ends first, this one
// hangs up, so that a chain of programs whose start is gone ends at once
// from the outside in.
void wait_for_child(pid_t pid, int& status) {
#if defined(SYS_pidfd_open)
    int child = g_parent_watch >= 0 ? int(syscall(SYS_pidfd_open, pid, 0)) : -1;
    while (child >= 0) {
        pollfd fds[2] = {{child, POLLIN, 0}, {g_parent_watch, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[0].revents) break;
        if (fds[1].revents) hang_up();
    }
    if (child >= 0) close(child);
#endif
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) continue;
}

// In the child: `report` is closed by a successful exec; a failure writes a
// byte into it, so the parent tells "could not start" from an exit status.
[[noreturn]] void exec_child(const std::vector<ChildExec>& tries, const ChildIo& io, int report,
                             const ChildLink& link) {
    link.hand_to_child();
    hand_state_down();
    hand_log_down();
    if ((io.in < 0 || dup2(io.in, 0) >= 0) && (io.out < 0 || dup2(io.out, 1) >= 0)) {
        for (const ChildExec& t : tries) {
            for (const auto& [name, value] : t.env) setenv(name.c_str(), value.c_str(), 1);
            std::vector<char*> args;
            for (const std::string& a : t.argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execv(t.file.c_str(), args.data());
        }
    }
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

void close_end(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

}  // namespace

ChildLink::~ChildLink() {
    for (int* fd : {&watch_[0], &watch_[1], &lifeline_[0], &lifeline_[1]}) close_end(*fd);
}

bool ChildLink::open() {
    if (pipe2(watch_, O_CLOEXEC) != 0) watch_[0] = watch_[1] = -1;
    if (pipe2(lifeline_, O_CLOEXEC) != 0) lifeline_[0] = lifeline_[1] = -1;
    return watch_[0] >= 0 && lifeline_[0] >= 0;
}

void ChildLink::hand_to_child() const {
    // Duplicates without close-on-exec: the ends the child keeps.
    if (watch_[0] >= 0) {
        int fd = dup(watch_[0]);
        if (fd >= 0) setenv(kParentWatchVariable, std::to_string(fd).c_str(), 1);
    }
    std::string lifelines;
    int own = lifeline_[1] >= 0 ? 1 : 0;
    for (int i = std::max(0, g_lifeline_count + own - kMaxLifelines); i < g_lifeline_count; ++i) {
        int fd = dup(g_lifelines[i]);
        if (fd >= 0) lifelines += std::to_string(fd) + ",";
    }
    int fd = own ? dup(lifeline_[1]) : -1;
    if (fd >= 0) lifelines += std::to_string(fd) + ",";
    if (!lifelines.empty()) setenv(kLifelinesVariable, lifelines.c_str(), 1);
}

void ChildLink::close_child_ends() {
    close_end(watch_[0]);
    close_end(lifeline_[1]);
}

void ChildLink::wait_for_programs_below() {
    using Clock = std::chrono::steady_clock;
    auto give_up = Clock::now() + std::chrono::milliseconds(kProgramsBelowGraceMs);
    while (lifeline_[0] >= 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(give_up - Clock::now()).count();
        if (left <= 0) break;
        pollfd fds[2] = {{lifeline_[0], POLLIN, 0}, {g_parent_watch, POLLIN, 0}};
        int n = poll(fds, 2, int(left));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (fds[1].revents) hang_up();
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) break;
        char ignored[64];  // no program writes into it; whatever did is dropped
        if (read(lifeline_[0], ignored, sizeof ignored) <= 0) break;
    }
    close_end(lifeline_[0]);
}

void take_parent_watch() {
    const char* rest = nullptr;
    if (const char* v = std::getenv(kParentWatchVariable)) {
        int fd = inherited_pipe(v, &rest);
        if (fd >= 0 && *rest == 0) g_parent_watch = fd;
    }
    if (const char* v = std::getenv(kLifelinesVariable)) {
        while (*v && g_lifeline_count < kMaxLifelines) {
            int fd = inherited_pipe(v, &rest);
            if (fd < 0 || *rest != ',') break;
            g_lifelines[g_lifeline_count++] = fd;
            v = rest + 1;
        }
    }
    unsetenv(kParentWatchVariable);
    unsetenv(kLifelinesVariable);
}

int parent_watch_fd() { return g_parent_watch; }

bool parent_gone() {
    if (g_parent_watch < 0) return false;
    pollfd p{g_parent_watch, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void hang_up_if_parent_gone() {
    if (parent_gone()) hang_up();
}

int run_child(const std::vector<std::string>& argv, const ChildIo& io) {
    if (argv.empty()) return -1;
    return run_child(std::vector<ChildExec>{{argv[0], argv}}, io);
}

int run_child(const std::vector<ChildExec>& tries, const ChildIo& io) {
    if (tries.empty()) return -1;
    hang_up_if_parent_gone();
    share_listings();
    // What the heap holds free goes back before this program waits, perhaps
    // for long: less to copy for the child, less memory kept meanwhile.
    malloc_trim(0);
    State& s = state();
    frontend().suspend();
    std::fflush(nullptr);
    record_current_dir();
    const int32_t depth = within(s.depth, kDepthBound), batch_depth = within(s.batch_depth, kBatchDepthBound);
    mouse_before_child();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
    ChildLink link;
    link.open();
    pid_t pid = report[0] >= 0 ? fork() : -1;
    if (pid == 0) exec_child(tries, io, report[1], link);
    link.close_child_ends();
    bool not_started = pid < 0;
    int status = 0;
    if (pid > 0) {
        close(report[1]);
        not_started = exec_failed(report[0]);
        wait_for_child(pid, status);
        link.wait_for_programs_below();
    }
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
    // A program below ended the restricted session: nothing of it runs on.
    if (int ended; restricted_session_ended(ended)) dos::exit(ended);
    return not_started ? -1 : exit_code_of(status);
}

int exit_code_of(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

}  // namespace pc
