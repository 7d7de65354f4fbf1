/*
 * Run in a forked child before exec: signals go back to default first, and descriptors are closed
 * once 0 to 2 are in place, since the shell inherits both.
 */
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

void exec_shell(const std::string& line, const std::vector<std::string>& environment) {
    std::vector<char*> envp;
    for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
    execve("/bin/sh", const_cast<char**>(argv), envp.data());
    // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied from
    // the parent.
    _exit(127);
}

}  // namespace vt
