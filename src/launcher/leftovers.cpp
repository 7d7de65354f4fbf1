#include "launcher/leftovers.h"

#include <dirent.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace launcher {
namespace {

using Clock = std::chrono::steady_clock;

// Every process's parent, from /proc/PID/stat (after the name, which may
// hold blanks and parentheses: the state, then the parent).
std::multimap<pid_t, pid_t> children_by_parent() {
    std::multimap<pid_t, pid_t> out;
    DIR* proc = opendir("/proc");
    if (!proc) return out;
    while (dirent* e = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(e->d_name, &end, 10);
        if (*end || pid <= 0) continue;
        std::ifstream in(std::string("/proc/") + e->d_name + "/stat");
        std::string stat;
        if (!std::getline(in, stat)) continue;
        size_t close = stat.rfind(')');
        if (close == std::string::npos || close + 4 >= stat.size()) continue;
        long parent = std::strtol(stat.c_str() + close + 4, nullptr, 10);
        out.emplace(pid_t(parent), pid_t(pid));
    }
    closedir(proc);
    return out;
}

void signal_all(const std::vector<pid_t>& pids, int sig) {
    for (pid_t p : pids) kill(p, sig);
}

// Waits for a child to end until `deadline`; false when the time ran out.
bool wait_for_a_child(Clock::time_point deadline) {
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) return false;
    auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
    timespec ts{time_t(ns / 1000000000), long(ns % 1000000000)};
    return sigtimedwait(&child, nullptr, &ts) == SIGCHLD || errno == EINTR;
}

}  // namespace

bool become_subreaper() { return prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0; }

std::vector<pid_t> descendants_of(pid_t pid) {
    std::multimap<pid_t, pid_t> children = children_by_parent();
    std::vector<pid_t> out;
    std::vector<pid_t> pending{pid};
    while (!pending.empty()) {
        pid_t p = pending.back();
        pending.pop_back();
        auto [from, to] = children.equal_range(p);
        for (auto it = from; it != to; ++it) {
            out.push_back(it->second);
            pending.push_back(it->second);
        }
    }
    return out;
}

void reap_ended_children() {
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

void end_leftovers(std::chrono::milliseconds grace) {
    const pid_t self = getpid();
    reap_ended_children();
    std::vector<pid_t> left = descendants_of(self);
    if (left.empty()) return;
    signal_all(left, SIGHUP);
    signal_all(left, SIGCONT);
    const Clock::time_point deadline = Clock::now() + grace;
    while (!left.empty() && wait_for_a_child(deadline)) {
        reap_ended_children();
        left = descendants_of(self);
    }
    // What is still there, and what it started meanwhile: a killed process
    // starts nothing more, and its orphans come to this one.
    for (;;) {
        signal_all(descendants_of(self), SIGKILL);
        if (waitpid(-1, nullptr, 0) < 0 && errno == ECHILD) return;
    }
}

}  // namespace launcher
