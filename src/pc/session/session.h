// How a program joins the PC at its terminal and leaves it.
#pragma once
#include <string>

#include "pc/core/frontend.h"

namespace pc {

// Switches the emulated PC on for this program. It maps the state shared by
// the programs of this terminal, creating it for the first one with the
// front-ends' `layout`; a state of another layout is refused. Then the
// program runs with the front-end `make_frontend` makes. COMSPEC names the
// command interpreter when nothing names one yet.
void start_session(const FrontendLayout& layout, Frontend* (*make_frontend)());
// The program ends normally: its current directory stays the machine's, and
// the first program removes the state folder.
void end_session();

// Makes a relative path in environment variable `variable` absolute, from
// the current directory: every program of the PC then opens the same file,
// wherever it stands.
void anchor_path_variable(const char* variable);

// The directory of this program's executable: the installation's bin folder.
std::string program_dir();
// Puts `bin_dir` in front of PATH unless PATH already holds it, so that the
// programs of the PC (and MENU.BAT) find each other; "" leaves PATH alone.
void put_programs_on_path(const std::string& bin_dir);

}  // namespace pc
