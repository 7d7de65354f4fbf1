// The PC's state, shared by every program started from one terminal: the
// first program creates it, a memory file sealed so that it can be neither
// shrunk nor grown, and hands it down by descriptor, with its state folder's
// (PC_STATE), to the programs it starts, which map the same file.
#pragma once
#include <string>

#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/core/state.h"

namespace pc {

// Maps the state handed down in PC_STATE or, without one, creates a state
// powered on with `opts`, its front-ends' block laid out as `layout`, and
// names it in PC_STATE for the children. A state that cannot be used (of
// another layout too) ends the program with kExitBadState and a message.
State* map_shared_state(const Options& opts, const FrontendLayout& layout);

// In a child about to become a program of the PC: the state's descriptors
// stay open across the exec. Called between fork and exec.
void hand_state_down();

// What PC_STATE holds: the descriptors of the state folder and of the state,
// and the folder's name (for messages; it is never opened by it).
struct HandedDown {
    int folder = -1;
    int state = -1;
    std::string folder_path;
};
bool parse_state_variable(const char* value, HandedDown& out);

// The state folder, open (-1 when this program has none). Files the PC keeps
// there beside the state are opened relative to it, never by the folder's name.
int state_folder();

// True in the program that created the state.
bool created_shared_state();
// Removes the state folder when this program created it. Safe in a signal handler.
void remove_created_state();

}  // namespace pc
