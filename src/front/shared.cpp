/*
 * Gives typed access to the front-ends' block of the shared state.
 */
#include "front/shared.h"

#include "pc/core/frontend.h"

namespace front {

SharedBlock& shared() { return *static_cast<SharedBlock*>(pc::frontend_block(kSharedLayout)); }

HostScreen& host_screen() { return shared().host; }

}  // namespace front
