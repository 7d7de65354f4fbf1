// The program's life on the emulated PC, as the seam's exit ends it.
#pragma once

namespace pc {

// The routines atexit registered, the latest first.
void run_exit_routines();

}  // namespace pc
