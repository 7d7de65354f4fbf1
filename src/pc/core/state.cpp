/*
 * Holds the pointer to the State in use; state() faults until use_state has set it.
 */
#include "pc/core/state.h"

#include "pc/core/fault.h"

namespace pc {
namespace {

State* g_state = nullptr;

}  // namespace

State& state() {
    if (!g_state) fault("the emulated PC was used before it was switched on");
    return *g_state;
}

void use_state(State* s) { g_state = s; }

}  // namespace pc
