#include "tests/terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace terminal_test {

using Clock = std::chrono::steady_clock;

std::string bin_program(const std::string& name) { return std::string(MENU_BIN_DIR) + "/" + name; }

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows,
                       int cols, const std::string& cwd) {
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
        for (const std::string& e : env) {
            size_t eq = e.find('=');
            std::string name = e.substr(0, eq);
            if (eq + 1 == e.size()) unsetenv(name.c_str());
            else setenv(name.c_str(), e.c_str() + eq + 1, 1);
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
}

PtySession::~PtySession() {
    if (pid_ > 0 && status_ < 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
}

void PtySession::type(const std::string& bytes) {
    size_t at = 0;
    while (at < bytes.size()) {
        ssize_t w = write(master_, bytes.data() + at, bytes.size() - at);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        at += size_t(w);
    }
}

long PtySession::read_some(int timeout_ms, std::string& into) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return 0;
    char buf[4096];
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return -1;  // the program's side is closed
    into.append(buf, size_t(n));
    output_.append(buf, size_t(n));
    last_output_at_ = Clock::now();
    return n;
}

std::string PtySession::read_for(std::chrono::milliseconds timeout) {
    std::string got;
    auto end = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || read_some(int(left), got) < 0) return got;
    }
}

bool PtySession::read_until(const std::function<bool(const std::string&)>& done, std::chrono::milliseconds timeout) {
    auto end = Clock::now() + timeout;
    std::string got;
    while (!done(output_)) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0 || read_some(int(left), got) < 0) return done(output_);
    }
    return true;
}

std::string PtySession::read_until_quiet(std::chrono::milliseconds quiet, std::chrono::milliseconds timeout) {
    std::string got;
    auto end = Clock::now() + timeout;
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        if (left <= 0) return got;
        long n = read_some(int(std::min<long>(left, quiet.count())), got);
        if (n <= 0) return got;
    }
}

void PtySession::resize(int rows, int cols) {
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    ioctl(master_, TIOCSWINSZ, &ws);
}

int PtySession::wait(std::chrono::milliseconds timeout) {
    if (status_ >= 0) return status_;
    auto end = Clock::now() + timeout;
    std::string ignored;
    while (Clock::now() < end) {
        int st = 0;
        pid_t r = waitpid(pid_, &st, WNOHANG);
        if (r == pid_) {
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            read_some(0, ignored);
            return status_;
        }
        if (read_some(10, ignored) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

bool PtySession::line_mode() const {
    termios t{};
    return tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

void PtySession::kill_with(int sig) { ::kill(pid_, sig); }

}  // namespace terminal_test
