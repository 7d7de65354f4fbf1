// The terminal front-end: the PC's screen, keyboard and mouse on a real terminal.
#pragma once
#include "pc/core/frontend.h"

namespace front {

// Exit status of a program started with neither a terminal nor a replay script.
constexpr int kExitNoTerminal = 69;

// The front-end for a person at the terminal on standard input and output;
// without one it says so and ends the program with kExitNoTerminal.
pc::Frontend* make_terminal();

}  // namespace front
