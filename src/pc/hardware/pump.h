// The input pump: the points at which input reaches the PC. The front-end
// hands over what it has, then the mouse driver delivers one event.
#pragma once

namespace pc {

// `may_idle`: with nothing to hand over, the front-end may wait for input.
void pump(bool may_idle);

}  // namespace pc
