// Chooses a program's front-end from the front-ends' options: the replay
// front-end when PC_SCRIPT names a script, else the terminal.
#pragma once
#include "pc/core/frontend.h"

namespace front {

pc::Frontend* make_frontend();

}  // namespace front
