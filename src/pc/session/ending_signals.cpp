/*
 * Runs the registered cleanups when a signal ends the process, then gives the signal back to
 * whatever handled it before. The first registration installs the handlers; on_signal and hang_up
 * both empty the same g_cleanups table.
 */
#include "pc/session/ending_signals.h"

#include <signal.h>
#include <unistd.h>

namespace pc {
namespace {

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL};
constexpr int kMaxCleanups = 4;

struct sigaction g_before[NSIG];
void (*volatile g_cleanups[kMaxCleanups])() = {};
volatile int g_count = 0;

bool is_fault(int sig) { return sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL; }

void run_cleanups() {
    for (int i = g_count - 1; i >= 0; --i) {
        void (*cleanup)() = g_cleanups[i];
        // Cleared before the call, so a second signal arriving during the cleanup does not start
        // it again.
        g_cleanups[i] = nullptr;
        if (cleanup) cleanup();
    }
}

void on_signal(int sig, siginfo_t* info, void*) {
    run_cleanups();
    sigaction(sig, &g_before[sig], nullptr);
    // A real fault returns, so that the faulting instruction runs again and
    // meets the handler that was there before.
    if (is_fault(sig) && info && info->si_code > 0) return;
    // The signal is blocked while its handler runs, so this one stays pending and meets the
    // restored disposition on return.
    raise(sig);
}

void install() {
    for (int sig : kEndingSignals) {
        struct sigaction before {};
        sigaction(sig, nullptr, &before);
        // sa_handler holds a value only without SA_SIGINFO, hence the flag is tested first.
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN) continue;
        g_before[sig] = before;
        struct sigaction sa {};
        sa.sa_sigaction = on_signal;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

}  // namespace

void on_ending_signal(void (*cleanup)()) {
    for (int i = 0; i < g_count; ++i)
        if (g_cleanups[i] == cleanup) return;
    if (g_count == 0) install();
    if (g_count < kMaxCleanups) {
        // Stored before the count grows, so a signal in between finds no unfilled slot counted.
        g_cleanups[g_count] = cleanup;
        g_count = g_count + 1;
    }
}

void hang_up() {
    run_cleanups();
    _exit(128 + SIGHUP);
}

}  // namespace pc
