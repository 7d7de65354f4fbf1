// The ways a program ends by a signal: an interrupt, a termination, a hang-up,
// a quit, an abort or a fault. Whoever took something the program must give
// back on every way out registers its cleanup here.
#pragma once

namespace pc {

// Runs `cleanup` (at most once) when the program ends by one of these
// signals, the latest registered first. The signal then takes the course it
// had before. A fault meets the previous handler (a sanitizer's, say); any
// other signal is raised again. Signals the program ignores stay ignored.
void on_ending_signal(void (*cleanup)());

// Ends the program as a hang-up does, whatever the disposition of SIGHUP (a
// program started by nohup too). The cleanups run, and the status is a
// hang-up's, 128 + SIGHUP, given by an exit: a host shell in between would
// name the signal, over what the user's shell shows by then.
[[noreturn]] void hang_up();

}  // namespace pc
