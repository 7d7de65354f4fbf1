#include "vt/pty_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "pc/session/children.h"
#include "vt/child_process.h"
#include "vt/osdep.h"

namespace vt {
namespace {

// Opens the terminal as the session's controlling one, sizes it and sets the
// modes a command meets. It becomes standard error, and standard input and
// output unless `in` and `out` replace them.
void take_terminal(const std::string& slave, int rows, int cols, int in, int out) {
    int fd = open(slave.c_str(), O_RDWR);  // the session's first terminal becomes its controlling one
    if (fd < 0) _exit(127);
    ioctl(fd, TIOCSCTTY, 0);
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    ioctl(fd, TIOCSWINSZ, &ws);
    termios t;
    if (tcgetattr(fd, &t) == 0) {
        // No job control here: a command suspended by Ctrl+Z would wait for ever.
        t.c_cc[VSUSP] = _POSIX_VDISABLE;
        t.c_cc[VERASE] = 0x7F;
        tcsetattr(fd, TCSANOW, &t);
    }
    if (in >= 0) dup2(in, 0);
    if (out >= 0) dup2(out, 1);
    for (int i = 0; i < 3; ++i)
        if ((i != 0 || in < 0) && (i != 1 || out < 0)) dup2(fd, i);
    if (fd > 2) close(fd);
}

// Hands the terminal's foreground to the caller's own process group.
void take_foreground() {
    signal(SIGTTOU, SIG_IGN);  // asked from the background, the request would stop the caller
    tcsetpgrp(STDERR_FILENO, getpgrp());
    signal(SIGTTOU, SIG_DFL);
}

// The terminal's keeper: the leader of the command's session, which runs the
// shell as a group of its own in the terminal's foreground and waits for it.
// When the leader of a session ends, the kernel hangs up the terminal's
// foreground group. The keeper takes the foreground back first. So what the
// command left running in the background (`sleep 300 &`, a viewer started by
// xdg-open) is hung up by no one and keeps running. Its later output meets the
// terminal closed and goes nowhere. A hang-up of the keeper itself (the
// terminal closed while the command runs) ends it and so hangs up the command.
[[noreturn]] void run_terminal_keeper(const std::string& slave, int rows, int cols, const std::string& line,
                                const std::vector<std::string>& environment, int in, int out) {
    default_signals();
    setsid();
    take_terminal(slave, rows, cols, in, out);
    close_inherited_descriptors();
    pid_t shell = fork();
    if (shell == 0) {
        setpgid(0, 0);
        take_foreground();
        exec_shell(line, environment);
    }
    if (shell < 0) _exit(127);
    setpgid(shell, shell);
    int status = 0;
    for (;;) {
        pid_t r = waitpid(shell, &status, WUNTRACED);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) _exit(127);
        if (!WIFSTOPPED(status)) break;
        kill(-shell, SIGCONT);  // no one here could bring a stopped command back
    }
    take_foreground();
    _exit(pc::exit_code_of(status));
}

}  // namespace

PtyChild::PtyChild(const std::string& line, int rows, int cols, const std::vector<std::string>& environment,
                   int in, int out) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0) return;
    char name[128];
    if (grantpt(master_) != 0 || unlockpt(master_) != 0 || ptsname_r(master_, name, sizeof name) != 0) return;
    slave_name_ = name;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    slave_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave_ < 0) return;

    pid_ = fork();
    if (pid_ == 0) run_terminal_keeper(slave_name_, rows, cols, line, environment, in, out);
    if (pid_ > 0) pidfd_ = process_end_descriptor(pid_);
}

PtyChild::~PtyChild() {
    if (pid_ > 0 && !reaped_) {
        // The command's group first: the keeper's end would hang it up too,
        // but not a group that the command made the terminal's foreground.
        pid_t foreground = tcgetpgrp(master_);
        if (foreground > 0) kill(-foreground, SIGHUP);
        kill(pid_, SIGHUP);
        auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
        while (!ended() && std::chrono::steady_clock::now() < give_up) usleep(5000);
        if (!reaped_) {
            if (foreground > 0) kill(-foreground, SIGKILL);
            kill(pid_, SIGKILL);
            int status;
            waitpid(pid_, &status, 0);
        }
    }
    close_own_end();
    if (pidfd_ >= 0) close(pidfd_);
    if (master_ >= 0) close(master_);
}

void PtyChild::close_own_end() {
    if (slave_ >= 0) close(slave_);
    slave_ = -1;
}

long PtyChild::read_some(char* buffer, size_t size) {
    ssize_t n = read(master_, buffer, size);
    if (n > 0) return long(n);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
    return -1;  // EIO: the last process that had the terminal open closed it
}

void PtyChild::write_some(std::string& bytes) {
    while (!bytes.empty()) {
        ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN) bytes.clear();  // no one reads any more
            return;
        }
        bytes.erase(0, size_t(n));
    }
}

bool PtyChild::wait(int timeout_ms, bool want_write, int also) {
    pollfd fds[3] = {{master_, short(POLLIN | (want_write ? POLLOUT : 0)), 0}, {also, POLLIN, 0}, {pidfd_, POLLIN, 0}};
    int count = pidfd_ >= 0 && !reaped_ ? 3 : 2;
    // Without a process descriptor the end is noticed by looking again soon.
    if (count == 2 && !reaped_ && timeout_ms > 10) timeout_ms = 10;
    if (poll(fds, nfds_t(count), timeout_ms) <= 0) return false;
    return also >= 0 && (fds[1].revents & (POLLIN | POLLHUP)) != 0;
}

bool PtyChild::ended() {
    if (reaped_ || pid_ <= 0) return true;
    int status;
    pid_t r = waitpid(pid_, &status, WNOHANG | WUNTRACED);
    if (r != pid_) return false;
    if (WIFSTOPPED(status)) {
        kill(-pid_, SIGCONT);
        return false;
    }
    reaped_ = true;
    exit_code_ = pc::exit_code_of(status);
    close_own_end();
    return true;
}

bool PtyChild::input_unread() const {
    int queued = 0;
    return slave_ >= 0 && ioctl(slave_, FIONREAD, &queued) == 0 && queued > 0;
}

bool PtyChild::waits_for_input(bool& known) const {
    pid_t foreground = tcgetpgrp(master_);
    JobState s = foreground > 0 ? foreground_job_state(pid_, foreground, slave_name_) : JobState::busy;
    known = s != JobState::unknown;
    return s == JobState::waiting_for_input;
}

}  // namespace vt
