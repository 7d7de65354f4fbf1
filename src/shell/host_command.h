// The one place where the interpreter starts a host command.
#pragma once
#include <string>

namespace shell {

// Puts the directory of the PC's programs in front of PATH unless PATH
// already holds it, so that host commands and batch lookups find them.
void put_programs_on_path(const std::string& bin_dir);

// Whether the line's first word names one of the PC's own programs (an
// executable in the folder of this program's executable).
bool names_pc_program(const std::string& line);

// Runs `line` (code page 437, handed on as the UTF-8 text it stands for)
// through the host shell (/bin/sh -c) in the current directory,
// with `in` and `out` as its standard input and output (-1: the screen and
// keyboard). A program of the PC runs on the PC directly; any other command
// runs inside the PC screen (a pseudo-terminal whose output lands in video
// memory), so that a later program sees what it printed. Returns its exit
// status, or -1 when it could not be started.
int run_host_line(const std::string& line, int in, int out);

}  // namespace shell
