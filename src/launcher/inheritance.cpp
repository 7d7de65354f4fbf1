#include "launcher/inheritance.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace launcher {

void drop_inherited_state() {
    // The lowest free number: the closed one, as the ones below it are open.
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) < 0) open("/dev/null", O_RDWR | O_NOCTTY);
    close_range(3, ~0U, 0);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard{};
    standard.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        if (sig != SIGKILL && sig != SIGSTOP) sigaction(sig, &standard, nullptr);
    alarm(0);
}

}  // namespace launcher
