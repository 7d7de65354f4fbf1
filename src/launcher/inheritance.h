// What a restricted session does not take over from whoever started it:
// descriptors beyond the standard three (a closed standard one is opened on
// /dev/null, so that no file the session opens lands there), ignored or
// blocked signals, a pending alarm.
#pragma once

namespace launcher {

void drop_inherited_state();

}  // namespace launcher
