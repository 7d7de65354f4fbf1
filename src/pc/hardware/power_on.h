// The machine switched on: a fresh State as after power-on, and the State and
// options this process works with.
#pragma once
#include "pc/core/options.h"
#include "pc/core/state.h"

namespace pc {

// Clears `s` and puts it into its power-on state: the header written, blank
// pages, the adapter of `opts`, the pointer in the middle, the screen file.
void power_on(State& s, const Options& opts);
// This process works on `s` with `opts` from now on; its driver starts afresh.
void attach_state(State* s, const Options& opts);
// Puts the machine into its power-on state in this process alone, without a
// state file (tests, menu --check).
void reset_machine(const Options& opts);

}  // namespace pc
