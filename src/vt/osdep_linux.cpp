#include "vt/osdep.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vt {
namespace {

// The start of a file under /proc; empty when the process has gone meanwhile
// (a read then fails rather than ending the text).
std::string read_proc(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    char buf[1024];
    ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

enum class Blocked { on_input, on_others, busy, unreadable };

// Calls that wait for input that may come from the terminal. A poll or select
// is not looked into: a full-screen program waits for its keys that way.
bool is_input_wait(long nr) {
    switch (nr) {
#ifdef SYS_poll
        case SYS_poll:
#endif
#ifdef SYS_select
        case SYS_select:
#endif
#ifdef SYS_epoll_wait
        case SYS_epoll_wait:
#endif
#ifdef SYS_epoll_pwait2
        case SYS_epoll_pwait2:
#endif
        case SYS_ppoll:
        case SYS_pselect6:
        case SYS_epoll_pwait:
            return true;
        default:
            return false;
    }
}

// Calls that wait for another process: a shell waiting for its command.
bool is_wait_for_others(long nr) {
    switch (nr) {
#ifdef SYS_pause
        case SYS_pause:
#endif
        case SYS_wait4:
        case SYS_waitid:
        case SYS_rt_sigsuspend:
            return true;
        default:
            return false;
    }
}

bool is_read(long nr) { return nr == SYS_read || nr == SYS_readv; }

std::string link_target(const std::string& path) {
    char buf[256];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    if (n < 0) return "";
    buf[n] = 0;
    return buf;
}

Blocked blocked_in(pid_t pid, const std::string& tty_name) {
    std::string dir = "/proc/" + std::to_string(pid);
    // "NR ARG1 ARG2 ...", or "running"; the first argument of a read is its
    // descriptor, in hex.
    char first[32], fd_text[32];
    int words = std::sscanf(read_proc(dir + "/syscall").c_str(), "%31s %31s", first, fd_text);
    if (words < 1) return Blocked::unreadable;
    if (std::strcmp(first, "running") == 0) return Blocked::busy;
    char* end = nullptr;
    long nr = std::strtol(first, &end, 10);
    if (end == first || nr < 0) return Blocked::busy;
    if (is_input_wait(nr)) return Blocked::on_input;
    if (is_wait_for_others(nr)) return Blocked::on_others;
    if (!is_read(nr)) return Blocked::busy;
    long fd = words > 1 ? std::strtol(fd_text, nullptr, 16) : 0;
    // A read from a pipe waits for the process that writes into it; /dev/tty
    // is the session's terminal itself.
    std::string target = link_target(dir + "/fd/" + std::to_string(fd));
    return target == tty_name || target == "/dev/tty" ? Blocked::on_input : Blocked::on_others;
}

struct ProcStat {
    char state = 0;
    pid_t pgrp = 0, session = 0;
};

bool read_stat(pid_t pid, ProcStat& st) {
    std::string text = read_proc("/proc/" + std::to_string(pid) + "/stat");
    size_t paren = text.rfind(')');
    if (paren == std::string::npos) return false;
    long ppid;
    int pgrp, session;
    if (std::sscanf(text.c_str() + paren + 1, " %c %ld %d %d", &st.state, &ppid, &pgrp, &session) != 4) return false;
    st.pgrp = pgrp;
    st.session = session;
    return true;
}

}  // namespace

JobState foreground_job_state(pid_t session, pid_t foreground, const std::string& tty_name) {
    DIR* proc = opendir("/proc");
    if (!proc) return JobState::unknown;
    int on_input = 0;
    JobState result = JobState::waiting_for_input;
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (*end || pid <= 0) continue;
        ProcStat st;
        if (!read_stat(pid_t(pid), st) || st.session != session || st.pgrp != foreground) continue;
        if (st.state == 'Z') continue;  // has ended, its parent is yet to see it
        Blocked b = blocked_in(pid_t(pid), tty_name);
        if (b == Blocked::busy) {
            result = JobState::busy;
            break;
        }
        if (b == Blocked::unreadable) result = JobState::unknown;
        if (b == Blocked::on_input) ++on_input;
    }
    closedir(proc);
    if (result == JobState::waiting_for_input && on_input == 0) return JobState::busy;
    return result;
}

int process_end_descriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        return int(fd);
    }
#endif
    (void)pid;
    return -1;
}

}  // namespace vt
