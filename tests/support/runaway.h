// For a test of code that, when broken, waits for ever (a FIFO without a
// writer) or reads without end (/dev/zero): the broken run ends as a failure
// instead of holding the test run or the machine's memory.
#pragma once
#include <sys/resource.h>
#include <unistd.h>

namespace testing_pc {

// From now on this process ends by SIGALRM after `seconds`, and, without the
// address sanitizer (whose shadow memory needs more), at 2 GiB of memory.
inline void bound_a_runaway(unsigned seconds) {
    alarm(seconds);
#ifndef __SANITIZE_ADDRESS__
    rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
}

}  // namespace testing_pc
