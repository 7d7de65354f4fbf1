// Processes as the host tells them apart over time, for state files whose
// creator may have gone. The host's process table is read from /proc. A host
// without it answers 0 for what it does not tell; there only a pid that no
// process has counts as gone.
#pragma once
#include "pc/core/state.h"

namespace pc {

ProcessIdentity this_process();

// True only when the host says for sure that `p` has ended. Either no
// process has its pid, or the one that has it started at another time (the
// pid was given again). Or it has ended and waits for its parent to see it. A process of
// another pid namespace is never judged gone: its pid means nothing here.
bool process_gone(const ProcessIdentity& p);

}  // namespace pc
