// How a program joins the PC at its terminal, starts other programs on it and
// leaves it.
#pragma once
#include <string>
#include <vector>

#include "pc/frontend.h"

namespace pc {

// Switches the emulated PC on for this program. It maps the state shared by
// the programs of this terminal, creating it for the first one with the
// front-ends' `layout`; a state of another layout is refused. Then the
// program runs with the front-end `make_frontend` makes. COMSPEC names the
// command interpreter when nothing names one yet.
void start_session(const FrontendLayout& layout, Frontend* (*make_frontend)());
// Makes a relative path in environment variable `variable` absolute, from
// the current directory: every program of the PC then opens the same file,
// wherever it stands.
void anchor_path_variable(const char* variable);

// The program ends normally: its current directory stays the machine's, and
// the first program removes the state file.
void end_session();
// Ends the program at once with `status`, without its exit routines.
[[noreturn]] void stop_program(int status);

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

// The directory of this program's executable: the installation's bin folder.
std::string program_dir();
// Puts `bin_dir` in front of PATH unless PATH already holds it, so that the
// programs of the PC (and MENU.BAT) find each other; "" leaves PATH alone.
void put_programs_on_path(const std::string& bin_dir);

// A descriptor that reports a hang-up once the program of the PC that started
// this one has ended (however it ended, and through a host shell in between);
// -1 for the first program at a terminal.
int parent_watch_fd();
// True when that program has ended. Safe in a signal handler.
bool parent_gone();

}  // namespace pc
