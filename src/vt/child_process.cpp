#include "vt/child_process.h"

#include <signal.h>
#include <unistd.h>

namespace vt {

void default_signals() {
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void close_inherited_descriptors() { closefrom(3); }

}  // namespace vt
