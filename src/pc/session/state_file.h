// The file that holds the PC's state for every program started from one
// terminal. The first program creates it and names it in PC_STATE. The
// programs it starts map the same file.
#pragma once
#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/core/state.h"

namespace pc {

// Maps the state file named by PC_STATE. Without one, it creates a file
// powered on with `opts`, its front-ends' block laid out as `layout`, and
// names it in PC_STATE for the children. A file that cannot be used (of
// another layout too) ends the program with kExitBadState and a message.
State* map_shared_state(const Options& opts, const FrontendLayout& layout);

// True in the program that created the state file.
bool created_shared_state();
// Removes the state file when this program created it. Safe in a signal handler.
void remove_created_state();

}  // namespace pc
