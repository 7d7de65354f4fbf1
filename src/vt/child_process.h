// What every process forked for a command starts with, whether it runs a host
// command or is a copy of the interpreter running one internal command.
#pragma once
#include <string>
#include <vector>

namespace vt {

// In a forked child: every signal back at its default action and none
// blocked. The parent's handlers (its cleanups on ending signals, the
// terminal's give-back) and what it ignores are not the child's.
void default_signals();

// In a forked child, before it execs: every descriptor from 3 on closed, so
// that a command holds nothing of the interpreter's (pipe ends, the state).
void close_inherited_descriptors();

// In a forked child: becomes `/bin/sh -c line` with `environment` ("NAME=value"
// texts) as its environment; ends with 127 when the shell cannot be run.
[[noreturn]] void exec_shell(const std::string& line, const std::vector<std::string>& environment);

}  // namespace vt
