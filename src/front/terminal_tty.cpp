/*
 * Drives the terminal device through two descriptors, one for input and one for output, which
 * start as standard input and output and may both move to /dev/tty. open_terminal picks them, so
 * it comes before the calls that read, write or set modes. save_modes must run before
 * enter_raw_mode, and restore_modes puts the saved modes back only while the device still has
 * those set here. The handlers for resizing and continuing set a flag and write a byte into a pipe
 * that wait_for_input polls beside the terminal, so either signal ends a wait, and take_resize and
 * take_continue then tell which one it was.
 */
#include "front/terminal_tty.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "pc/core/state.h"
#include "pc/session/ending_signals.h"

namespace front::tty {
namespace {

int g_in = STDIN_FILENO;
int g_out = STDOUT_FILENO;
// save_modes and restore_modes copy a termios through this buffer as plain bytes; a platform whose
// struct is larger fails to compile instead of overrunning it.
static_assert(sizeof(termios) <= sizeof(TerminalState::saved_modes));

// The modes this program set, to tell them from modes someone else set since.
termios g_raw{};
// False until enter_raw_mode has read its modes back; until then restore_modes has nothing to
// compare with and skips that test.
bool g_raw_set = false;

// Read end, then write end. -1 means there is no pipe: wake and drain_wake_pipe test for it, and
// poll passes over it.
int g_wake[2] = {-1, -1};
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
void (*g_give_back_while_stopped)() = nullptr;


// The byte stays in the pipe until it is drained, so a signal that comes just before poll starts
// still ends that poll. An interrupted poll alone would miss this case.
void wake() {
    int saved = errno;
    if (g_wake[1] >= 0) {
        char b = 1;
        // The pipe does not block: when it is full the write fails, which loses nothing, since the
        // bytes already there wake the poll just as well.
        ssize_t ignored = write(g_wake[1], &b, 1);
        (void)ignored;
    }
    // The interrupted code may be about to test errno, as write_all does after a failed write.
    errno = saved;
}

void on_resize(int) {
    // The flag is set before the byte is written, so whoever the byte wakes finds it set.
    g_resized = 1;
    wake();
}

// The whole process group stops: the shell's job, the command `menu` and the
// programs of the PC. So the shell takes the terminal back, and none of them
// draws or reads meanwhile; continuing the job continues them all.
void on_stop(int) {
    int saved = errno;
    // This has to come before the kill, which stops this process too; nothing below it runs until
    // SIGCONT arrives.
    if (g_give_back_while_stopped) g_give_back_while_stopped();
    // Process 0 stands for the caller's own group. SIGSTOP can be neither caught nor ignored, so
    // it also stops members that handle SIGTSTP in their own way.
    kill(0, SIGSTOP);
    errno = saved;
}

void on_continue(int) {
    g_continued = 1;
    wake();
}

// Makes the pipe once; a later install_signal_handlers keeps the one it finds. Without a pipe the
// handlers still set their flags, and a signal that arrives during the poll still interrupts it.
void open_wake_pipe() {
    if (g_wake[0] >= 0) return;
    if (pipe(g_wake) != 0) {
        g_wake[0] = g_wake[1] = -1;
        return;
    }
    for (int fd : g_wake) {
        // Both ends need this: the write end so that a handler cannot hang on a full pipe, the
        // read end so that drain_wake_pipe stops once the pipe is empty.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
}

// Takes out all bytes at once, so several signals count as one wake-up and the next poll does not
// return for those already seen.
void drain_wake_pipe() {
    char buf[64];
    while (g_wake[0] >= 0 && read(g_wake[0], buf, sizeof buf) > 0) {
    }
}

}  // namespace

// Input and output are not mixed: when just one of the two is redirected, either the call fails or
// /dev/tty serves both directions.
bool open_terminal(bool controlling_terminal_will_do) {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return true;
    if (!controlling_terminal_will_do) return false;
    int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    g_in = g_out = fd;
    return true;
}

TermSize size() {
    winsize ws{};
    // A terminal that was never told its size reports 0 x 0. That and a failed call count as the
    // PC screen's own size, so a caller gets no zero to divide by or loop over.
    if (ioctl(g_out, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return {pc::kRows, pc::kCols};
    return {ws.ws_row, ws.ws_col};
}

bool save_modes(TerminalState& t) {
    termios tio{};
    if (tcgetattr(g_in, &tio) != 0) return false;
    std::memcpy(t.saved_modes, &tio, sizeof tio);
    // The size marks the bytes as a complete termios, and restore_modes checks it first. When
    // tcgetattr fails, `t` stays as it was.
    t.saved_modes_size = sizeof tio;
    return true;
}

bool in_raw_mode() {
    termios tio{};
    return tcgetattr(g_in, &tio) == 0 && !(tio.c_lflag & (ICANON | ECHO));
}

// Starts from the modes in force and changes just the bits named here, so speed and output
// processing survive.
void enter_raw_mode() {
    termios tio{};
    if (tcgetattr(g_in, &tio) != 0) return;
    // Without ICRNL the Enter key arrives as CR, without IXON Ctrl+S and Ctrl+Q arrive as keys,
    // and without ISTRIP the eighth bit stays, which UTF-8 needs.
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB);
    tio.c_cflag |= CS8;
    // A read waits for at least one byte and has no timeout. read_some relies on this when it
    // takes a read of 0 bytes for the end of the terminal.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tcsetattr(g_in, TCSADRAIN, &tio);
    // Read back instead of copied from `tio`: tcsetattr reports success even when it could make
    // just some of the changes, and restore_modes must compare with what the device really has.
    g_raw_set = tcgetattr(g_in, &g_raw) == 0;
}

bool line_feed_returns() {
    termios tio{};
    return tcgetattr(g_out, &tio) == 0 && (tio.c_oflag & OPOST) && (tio.c_oflag & ONLCR);
}

void restore_modes(const TerminalState& t) {
    if (t.saved_modes_size != sizeof(termios)) return;
    termios now{};
    // Compared field by field, so padding bytes and speeds do not count as a change. If the
    // present modes cannot be read, the restore is still tried.
    if (g_raw_set && tcgetattr(g_in, &now) == 0 &&
        (now.c_iflag != g_raw.c_iflag || now.c_oflag != g_raw.c_oflag || now.c_cflag != g_raw.c_cflag ||
         now.c_lflag != g_raw.c_lflag || std::memcmp(now.c_cc, g_raw.c_cc, sizeof now.c_cc) != 0))
        return;
    termios tio;
    std::memcpy(&tio, t.saved_modes, sizeof tio);
    // TCSAFLUSH drops unread input, so keys typed for the PC do not end up on the shell's command
    // line.
    tcsetattr(g_in, TCSAFLUSH, &tio);
}

// To take effect it must run before restore_modes: tcsetattr from a background group raises
// SIGTTOU, whose default action stops the process. Writing raises it too when the terminal has
// TOSTOP set.
void ignore_background_stops() {
    struct sigaction sa{};
    sa.sa_handler = SIG_IGN;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTTOU, &sa, nullptr);
}

// A write may take only part of the data: if 300 of 1000 bytes go out, the loop continues 300
// bytes further on with 700 left.
void write_all(const char* data, size_t n) {
    while (n > 0) {
        ssize_t w = write(g_out, data, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            // Happens when the descriptor is non-blocking and the terminal is slow. The poll waits
            // up to 100 ms for room instead of spinning, and the next write finds out whether
            // there is any.
            if (errno == EAGAIN) {
                pollfd p{g_out, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return;  // the terminal is gone; nothing more can be shown
        }
        data += w;
        n -= size_t(w);
    }
}

Woken wait_for_input(int timeout_ms, int also) {
    pollfd fds[3] = {{g_in, POLLIN, 0}, {g_wake[0], POLLIN, 0}, {also, POLLIN, 0}};
    int n = poll(fds, 3, timeout_ms);  // descriptors below 0 are left out
    // A timeout and an interruption by a signal look alike here, both fields false; the caller
    // learns of a signal from take_resize and take_continue.
    if (n <= 0) return {};
    if (fds[1].revents) drain_wake_pipe();
    // A hang-up of the terminal counts as input too, so that the following read_some can report it
    // with -1. Mere data on `also` ends the wait but sets neither field.
    return {fds[0].revents != 0, (fds[2].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0};
}

long read_some(char* buf, size_t n) {
    pollfd p{g_in, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return 0;
    // Input that arrived before the hang-up is still delivered; -1 comes once nothing is left to
    // read.
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL) && !(p.revents & POLLIN)) return -1;
    ssize_t r = read(g_in, buf, n);
    if (r < 0) return errno == EINTR || errno == EAGAIN ? 0 : -1;
    return r == 0 ? -1 : r;
}

void drain_input(int quiet_ms, int max_ms) {
    auto start = std::chrono::steady_clock::now();
    char buf[256];
    for (;;) {
        auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        // Each chunk that arrives starts the quiet time anew, but the total stays bounded. With
        // quiet_ms 50, max_ms 200 and 180 ms spent, the next wait is 20 ms, not 50.
        int left = max_ms - int(spent.count());
        if (left <= 0) return;
        pollfd p{g_in, POLLIN, 0};
        if (poll(&p, 1, quiet_ms < left ? quiet_ms : left) <= 0) return;
        if (read(g_in, buf, sizeof buf) <= 0) return;
    }
}

void install_signal_handlers(void (*give_back)(), void (*give_back_while_stopped)()) {
    // The pipe and the pointer are in place before any handler is, because a signal may arrive
    // right after its sigaction call.
    open_wake_pipe();
    g_give_back_while_stopped = give_back_while_stopped;
    pc::on_ending_signal(give_back);
    struct sigaction sa{};
    sigemptyset(&sa.sa_mask);
    // Interrupted reads and writes resume by themselves; poll is interrupted all the same.
    sa.sa_flags = SA_RESTART;
    sa.sa_handler = on_resize;
    sigaction(SIGWINCH, &sa, nullptr);
    sa.sa_handler = on_continue;
    sigaction(SIGCONT, &sa, nullptr);
    struct sigaction previous{};
    // Only asks for the present action. An ignored SIGTSTP is inherited from a parent that wants
    // no job control, and a handler set here would undo that.
    sigaction(SIGTSTP, nullptr, &previous);
    if (previous.sa_handler != SIG_IGN) {
        sa.sa_handler = on_stop;
        sigaction(SIGTSTP, &sa, nullptr);
    }
}

// Several size changes since the last call count as one; the caller asks size() for the result.
bool take_resize() {
    bool r = g_resized;
    g_resized = 0;
    return r;
}

bool take_continue() {
    bool c = g_continued;
    g_continued = 0;
    return c;
}

}  // namespace front::tty
