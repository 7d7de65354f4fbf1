// The one place where the interpreter starts a host command.
#pragma once
#include <sys/types.h>

#include <string>

namespace shell {

// Whether the line's first word names one of the PC's own programs (an
// executable in the folder of this program's executable).
bool names_pc_program(const std::string& line);

// Runs `line` (code page 437, handed on as the UTF-8 text it stands for)
// through the host shell (/bin/sh -c) in the current directory,
// with `in` and `out` as its standard input and output (-1: the screen and
// keyboard). A DOS line naming a program of the PC runs it on the PC
// directly; a shell line, and any other command, runs inside the PC screen (a pseudo-terminal whose output lands in video
// memory), so that a later program sees what it printed; `messages` (-1 for
// none) is a pipe whose text is shown there too. Returns its exit status, or
// -1 when it could not be started.
int run_host_line(const std::string& line, int in, int out, int messages = -1);

// Starts `line` through the host shell beside this program, off the screen
// (vt::start_off_screen): `in`, `out` and `err` its standard input, output
// and error (-1: /dev/null). Returns its process, or -1.
pid_t start_host_line(const std::string& line, int in, int out, int err);

// Waits for a process this program started; its exit status, or 128 + the
// signal that ended it.
int wait_for_process(pid_t pid);

}  // namespace shell
