// Nothing a session started outlives it: the launcher is the subreaper of
// everything below it, so a program that leaves its parent (`setsid -f`, a
// double fork) is still its own; at the end what is left gets SIGHUP (and
// SIGCONT, so that a stopped one sees it), and after the grace time SIGKILL.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <vector>

namespace launcher {

constexpr std::chrono::milliseconds kLeftoverGrace{1000};

bool become_subreaper();
// The processes below `pid`, from /proc.
std::vector<pid_t> descendants_of(pid_t pid);
// Reaps every child that has ended, without waiting.
void reap_ended_children();
// Ends everything below this process and reaps it; returns when nothing is
// left. SIGCHLD must be blocked (it is waited for).
void end_leftovers(std::chrono::milliseconds grace = kLeftoverGrace);

}  // namespace launcher
