// The one place where the interpreter starts a host command.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace shell {

// Where a host command runs while the interpreter waits for it.
enum class HostPlace {
    pc,      // on the PC directly, as one of its programs (pc::run_child)
    screen,  // inside the PC screen: a pseudo-terminal whose output lands in video memory
};

// Where a DOS line runs whose first word names one of the PC's own programs
// (an executable in the folder of this program's executable). That is on the
// PC directly, or on the PC screen when shell syntax makes the line more than
// that program. What the rest writes then lands there and not behind it.
// Nothing when the line names no program of the PC.
std::optional<HostPlace> pc_program_place(const std::string& dos_line);

// Runs `line` (code page 437, handed on as the UTF-8 text it stands for)
// through the host shell (/bin/sh -c) in the current directory, `where` the
// caller decided. `in` and `out` are its standard input and output (-1: the
// screen and keyboard). On the PC screen a later program sees what it
// printed; `messages` (-1 for none) is a pipe whose text is shown there too.
// Returns its exit status, or -1 when it could not be started.
int run_host_line(const std::string& line, HostPlace where, int in, int out, int messages = -1);

// Starts `line` through the host shell beside this program, off the screen
// (vt::start_off_screen): `in`, `out` and `err` its standard input, output
// and error (-1: /dev/null). Returns its process, or -1.
pid_t start_host_line(const std::string& line, int in, int out, int err);

// Waits for a process this program started; its exit status, or 128 + the
// signal that ended it.
int wait_for_process(pid_t pid);

}  // namespace shell
