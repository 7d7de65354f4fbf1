/*
 * Runs the interpreter as a child and stays its supervisor until the session is over. Signals are
 * blocked before the fork and read from a signalfd, so one poll loop serves child exits, hang-ups,
 * terminations and the relay's log lines. After the loop the remaining programs are waited for or
 * ended, the signals and the terminal are given back, and the exit status becomes a logout reason.
 */
#include "launcher/supervised_start.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "front/found_terminal.h"
#include "launcher/leftovers.h"
#include "launcher/start.h"
#include "pc/session/children.h"

namespace launcher {
namespace {

bool crash_signal(int sig) {
    return sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE || sig == SIGABRT || sig == SIGSYS ||
           sig == SIGTRAP;
}

struct Signals {
    sigset_t handled, before;
    struct sigaction interrupt, quit;
};

// SIGCHLD, SIGHUP and SIGTERM come through a signalfd; interrupt and quit
// from the terminal are the PC's business.
Signals take_signals() {
    Signals s;
    sigemptyset(&s.handled);
    for (int sig : {SIGCHLD, SIGHUP, SIGTERM}) sigaddset(&s.handled, sig);
    // Blocked before the fork, so a child that ends at once still leaves its SIGCHLD for the
    // signalfd.
    sigprocmask(SIG_BLOCK, &s.handled, &s.before);
    struct sigaction ignore{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &s.interrupt);
    sigaction(SIGQUIT, &ignore, &s.quit);
    return s;
}

void give_signals_back(const Signals& s) {
    sigaction(SIGINT, &s.interrupt, nullptr);
    sigaction(SIGQUIT, &s.quit, nullptr);
    sigprocmask(SIG_SETMASK, &s.before, nullptr);
}

[[noreturn]] void exec_interpreter(const std::string& command, const Signals& s, int log_fd,
                                   const pc::ChildLink& link) {
    // A blocked mask and ignored signals survive exec, so the interpreter would otherwise inherit
    // both.
    give_signals_back(s);
    link.hand_to_child();
    // Clears close-on-exec in the child alone; the launcher's own descriptor is unaffected.
    if (log_fd >= 0) fcntl(log_fd, F_SETFD, 0);
    execl(command.c_str(), command.c_str(), "/C", "menu", static_cast<char*>(nullptr));
    std::fprintf(stderr, "menu: %s: %s\n", command.c_str(), std::strerror(errno));
    // _exit skips the exit handlers and stream buffers copied from the launcher.
    _exit(127);
}

}  // namespace

std::string logout_reason(int status, const std::string& told) {
    // A reason told by the session outranks the status.
    if (!told.empty()) return told;
    if (status == 0) return "leave";
    if (status == 128 + SIGHUP) return "hangup";
    // 139 is 128 + SIGSEGV and gives "fault"; 143 is 128 + SIGTERM and gives "signal". Plain
    // failures such as 127 fall through to "fault".
    if (status > 128) return crash_signal(status - 128) ? "fault" : "signal";
    return "fault";
}

SessionEnd run_supervised_start(const std::string& bin_dir, bool keep_background, LogRelay& relay, SessionLog& log) {
    // Tested before signals or the terminal are touched, so there is nothing to undo.
    if (!start_procedure_complete(bin_dir)) return SessionEnd{kExitIncomplete, "fault"};
    // Orphans of the session now become children of the launcher, which can then reap them.
    become_subreaper();
    Signals signals = take_signals();
    int sfd = signalfd(-1, &signals.handled, SFD_CLOEXEC | SFD_NONBLOCK);
    const front::FoundTerminal found;
    pc::ChildLink link;
    link.open();
    pid_t pid = sfd >= 0 ? fork() : -1;
    if (pid == 0) exec_interpreter(bin_dir + "/command", signals, relay.far_end(), link);
    // The child has its own copies by now. Closing comes before the test for a failed fork, so
    // that path is covered too.
    relay.close_far_end();
    link.close_child_ends();
    if (pid < 0) {
        std::fprintf(stderr, "menu: %s\n", std::strerror(errno));
        if (sfd >= 0) close(sfd);
        give_signals_back(signals);
        return SessionEnd{1, "fault"};
    }
    std::string seen;  // hangup or signal, when one came to the launcher
    int status = 0;
    for (bool running = true; running;) {
        pollfd fds[2] = {{sfd, POLLIN, 0}, {relay.near_end(), POLLIN, 0}};
        if (poll(fds, relay.near_end() >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents & POLLIN) relay.drain(log);
        signalfd_siginfo info;
        // The descriptor is nonblocking, so the loop ends once the queue is empty, also after an
        // interrupted poll.
        while (read(sfd, &info, sizeof info) == ssize_t(sizeof info)) {
            int sig = int(info.ssi_signo);
            if (sig == SIGHUP || sig == SIGTERM) {
                // The first signal decides the reason; later ones are still passed on.
                if (seen.empty()) seen = sig == SIGHUP ? "hangup" : "signal";
                kill(pid, sig);
                continue;
            }
            int st = 0;
            // Several exits can merge into one SIGCHLD, so everything that has ended is collected
            // here.
            for (pid_t ended; (ended = waitpid(-1, &st, WNOHANG)) > 0;) {
                if (ended != pid) continue;  // an orphan that came to the launcher
                status = st;
                running = false;
            }
        }
    }
    // The programs of the PC below a killed interpreter end on their own and
    // give the terminal back first; what is left after them is ended.
    link.wait_for_programs_below();
    // Takes in what was written up to the end, before the relay is asked for the reason below.
    relay.drain(log);
    if (keep_background) reap_ended_children();
    else end_leftovers();
    close(sfd);
    give_signals_back(signals);
    found.give_back_if_left();
    int code = pc::exit_code_of(status);
    // A signal to the launcher outranks the status: after SIGTERM the reason is "signal" even if
    // the interpreter exits with 0.
    return SessionEnd{code, seen.empty() ? logout_reason(code, relay.logout_reason()) : seen};
}

}  // namespace launcher
