// The terminal front-end: the PC's screen, keyboard and mouse on a real terminal.
#pragma once
#include "front/frontend.h"

namespace front {

Frontend* make_terminal();

}  // namespace front
