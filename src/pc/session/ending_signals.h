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

}  // namespace pc
