// Programs this one starts on the PC, and the watch on the program that
// started this one.
#pragma once
#include <string>
#include <vector>

namespace pc {

// Standard input and output of a child; -1 keeps this program's.
struct ChildIo {
    int in = -1;
    int out = -1;
};

// Runs a program on this PC and waits for it, as DOS does: the front-end
// neither reads input nor draws meanwhile, and the directory the child left
// is current afterwards. When the front-end says so, this program stops as
// well (Frontend::stop_after_child). Returns the child's exit status (128 +
// the signal that ended it), or -1 when it could not be started.
int run_child(const std::vector<std::string>& argv, const ChildIo& io = {});

// The exit code of a waited-for process's `status`: the code it gave, 128 +
// the signal that ended it, or -1 for neither (a stopped process).
int exit_code_of(int status);

// Takes the watch the program that started this one left in the environment.
void take_parent_watch();
// A descriptor that reports a hang-up once the program of the PC that started
// this one has ended, however it ended, and through a host shell in between.
// It is -1 for the first program at a terminal.
int parent_watch_fd();
// True when that program has ended. Safe in a signal handler.
bool parent_gone();

}  // namespace pc
