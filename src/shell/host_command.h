// The one place where the interpreter starts a host command.
#pragma once
#include <string>

namespace shell {

// Puts the directory of the PC's programs in front of PATH unless PATH
// already holds it, so that host commands and batch lookups find them.
void put_programs_on_path(const std::string& bin_dir);

// Runs `line` through the host shell (/bin/sh -c) in the current directory,
// with `in` and `out` as its standard input and output (-1: this program's).
// Returns its exit status, or -1 when it could not be started.
int run_host_command(const std::string& line, int in, int out);

}  // namespace shell
