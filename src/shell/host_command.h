// The one place where the interpreter starts a host command.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

#include "shell/console.h"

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

// The host's text of a shell line (code page 437): the UTF-8 text it stands
// for, exactly as written.
std::string host_text_of_shell_line(const std::string& dos_line);
// A DOS line's command as the host runs it, from one lookup of its first
// word: its host text, the same as the shell line's but, when its first word
// names one of the PC's programs, that word is the program's full path, so
// that the shell runs the program and never a built-in of the same name
// (`command /C ...` is the PC's interpreter, not the shell's `command`); and
// its place (pc_program_place).
struct DosCommand {
    std::string host_text;
    std::optional<HostPlace> pc_place;
};
DosCommand dos_command_of(const std::string& dos_line);

// Runs `host_line` (the host's text) through the host shell (/bin/sh -c) in
// the current directory, `where` the caller decided, with `in` and `out` as
// its standard input and output (-1: the screen and keyboard). On the PC
// screen a later program sees what it printed; `messages` (-1 for none) is
// a pipe whose text is shown there too. On the PC screen the line leaves
// what it would in a shell script: the directory its shell ended in becomes
// the current one, its exports this program's environment (`screen` says
// when DOS cannot reach that directory; line_end_report.h). Returns its exit
// status, or -1 when it could not be started.
int run_host_line(const std::string& host_line, HostPlace where, int in, int out, Output& screen, int messages = -1);

// Starts `host_line` through the host shell beside this program, off the
// screen (vt::start_off_screen): `in`, `out` and `err` its standard input,
// output and error (-1: /dev/null). Returns its process, or -1.
pid_t start_host_line(const std::string& host_line, int in, int out, int err);

// Waits for a process this program started; its exit status, or 128 + the
// signal that ended it.
int wait_for_process(pid_t pid);

}  // namespace shell
