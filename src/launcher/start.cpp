#include "launcher/start.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language/texts.h"
#include "pc/session/children.h"
#include "pc/session/session.h"

namespace launcher {
namespace {

volatile sig_atomic_t g_child = 0;

void pass_on(int sig) {
    if (g_child > 0) kill(pid_t(g_child), sig);
}

struct Dispositions {
    struct sigaction interrupt, quit, terminate, hangup;
};

Dispositions take_signals() {
    Dispositions old;
    struct sigaction ignore{}, forward{};
    ignore.sa_handler = SIG_IGN;
    forward.sa_handler = pass_on;
    sigaction(SIGINT, &ignore, &old.interrupt);
    sigaction(SIGQUIT, &ignore, &old.quit);
    sigaction(SIGTERM, &forward, &old.terminate);
    sigaction(SIGHUP, &forward, &old.hangup);
    return old;
}

void give_signals_back(const Dispositions& old) {
    sigaction(SIGINT, &old.interrupt, nullptr);
    sigaction(SIGQUIT, &old.quit, nullptr);
    sigaction(SIGTERM, &old.terminate, nullptr);
    sigaction(SIGHUP, &old.hangup, nullptr);
}

}  // namespace

bool start_procedure_complete(const std::string& bin_dir) {
    for (const char* part : {"MENU.BAT", "command"}) {
        struct stat st;
        std::string path = bin_dir + "/" + part;
        if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
            std::fprintf(stderr, "menu: %s\n", language::tr("{1} fehlt; die Installation ist unvollständig.", {path}).c_str());
            return false;
        }
    }
    return true;
}

int run_start_procedure(const std::string& bin_dir) {
    std::string command = bin_dir + "/command";
    if (!start_procedure_complete(bin_dir)) return kExitIncomplete;
    pc::put_programs_on_path(bin_dir);
    // Held back until the child's id is known, so none goes astray.
    sigset_t passed, before;
    sigemptyset(&passed);
    sigaddset(&passed, SIGTERM);
    sigaddset(&passed, SIGHUP);
    sigprocmask(SIG_BLOCK, &passed, &before);
    Dispositions old = take_signals();
    pid_t pid = fork();
    if (pid < 0) {
        give_signals_back(old);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        std::fprintf(stderr, "menu: %s\n", std::strerror(errno));
        return 1;
    }
    if (pid == 0) {
        give_signals_back(old);
        sigprocmask(SIG_SETMASK, &before, nullptr);
        execl(command.c_str(), command.c_str(), "/C", "menu", static_cast<char*>(nullptr));
        std::fprintf(stderr, "menu: %s: %s\n", command.c_str(), std::strerror(errno));
        _exit(127);
    }
    g_child = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    g_child = 0;
    give_signals_back(old);
    return pc::exit_code_of(status);
}

}  // namespace launcher
