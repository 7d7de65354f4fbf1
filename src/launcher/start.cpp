#include "launcher/start.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "front/found_terminal.h"
#include "language/texts.h"
#include "pc/session/children.h"
#include "pc/session/session.h"

namespace launcher {
namespace {

volatile sig_atomic_t g_child = 0;

// An id of 0 would make kill signal the whole process group, so nothing is sent without a child.
void pass_on(int sig) {
    if (g_child > 0) kill(pid_t(g_child), sig);
}

// True when the process is stopped (its state in /proc/PID/stat, after the
// name in parentheses, is T or t). Safe in a signal handler.
bool stopped(pid_t pid) {
    char path[32] = "/proc/";
    char digits[16];
    int n = 0;
    for (unsigned long v = (unsigned long)pid; v > 0 && n < 15; v /= 10) digits[n++] = char('0' + v % 10);
    size_t at = 6;
    while (n > 0) path[at++] = digits[--n];
    std::memcpy(path + at, "/stat", 6);
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[512];
    ssize_t got = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (got <= 0) return false;
    const char* close_paren = nullptr;
    for (ssize_t i = 0; i < got; ++i)
        if (buf[i] == ')') close_paren = buf + i;
    return close_paren && close_paren + 2 < buf + got && (close_paren[2] == 'T' || close_paren[2] == 't');
}

// A stop of this command stops the session: the interpreter gives the shell
// the terminal and stops its process group, this command with it.
void stop_session(int) {
    int saved = errno;
    pass_on(SIGTSTP);
    errno = saved;
}

// `fg` continues the whole group; a continue sent to this command alone
// continues the programs that stopped with it.
void continue_session(int) {
    int saved = errno;
    if (g_child > 0 && stopped(pid_t(g_child))) kill(0, SIGCONT);
    errno = saved;
}

struct Dispositions {
    struct sigaction interrupt, quit, terminate, hangup, stop, cont;
};

Dispositions take_signals() {
    Dispositions old;
    struct sigaction ignore{}, forward{}, stop{}, cont{};
    ignore.sa_handler = SIG_IGN;
    forward.sa_handler = pass_on;
    stop.sa_handler = stop_session;
    cont.sa_handler = continue_session;
    stop.sa_flags = cont.sa_flags = SA_RESTART;
    sigaction(SIGINT, &ignore, &old.interrupt);
    sigaction(SIGQUIT, &ignore, &old.quit);
    sigaction(SIGTERM, &forward, &old.terminate);
    sigaction(SIGHUP, &forward, &old.hangup);
    sigaction(SIGTSTP, nullptr, &old.stop);
    if (old.stop.sa_handler != SIG_IGN) sigaction(SIGTSTP, &stop, nullptr);
    sigaction(SIGCONT, &cont, &old.cont);
    return old;
}

void give_signals_back(const Dispositions& old) {
    sigaction(SIGINT, &old.interrupt, nullptr);
    sigaction(SIGQUIT, &old.quit, nullptr);
    sigaction(SIGTERM, &old.terminate, nullptr);
    sigaction(SIGHUP, &old.hangup, nullptr);
    sigaction(SIGTSTP, &old.stop, nullptr);
    sigaction(SIGCONT, &old.cont, nullptr);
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
    const front::FoundTerminal found;
    pc::ChildLink link;
    link.open();
    // Held back until the child's id is known, so none goes astray.
    sigset_t passed, before;
    sigemptyset(&passed);
    for (int sig : {SIGTERM, SIGHUP, SIGTSTP, SIGCONT}) sigaddset(&passed, sig);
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
        link.hand_to_child();
        execl(command.c_str(), command.c_str(), "/C", "menu", static_cast<char*>(nullptr));
        std::fprintf(stderr, "menu: %s: %s\n", command.c_str(), std::strerror(errno));
        _exit(127);
    }
    link.close_child_ends();
    g_child = pid;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The interpreter may have been killed outright. The programs below it
    // end on their own, and whoever of them is last gives the terminal back;
    // when none could, this command does, last of all.
    link.wait_for_programs_below();
    g_child = 0;
    give_signals_back(old);
    found.give_back_if_left();
    return pc::exit_code_of(status);
}

}  // namespace launcher
