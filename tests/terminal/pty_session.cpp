/*
 * Runs a program on a pseudo-terminal and plays the keyboard and the screen at its other end. What
 * the reading methods take from master_ is added to output_, which grows over the whole session,
 * and their waits end at a deadline on the steady clock. Reading also keeps the program going: one
 * whose output nobody takes blocks once the terminal's buffer is full. A negative status_ means
 * that the child's exit has not been collected yet. The functions at the end look up processes in
 * /proc.
 */
#include "tests/terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace terminal_test {

using Clock = std::chrono::steady_clock;

std::string bin_program(const std::string& name) { return std::string(MENU_BIN_DIR) + "/" + name; }

PtySession::PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows,
                       int cols, const std::string& cwd) {
    // Handing the size to forkpty lets the program find it from its first moment, without a
    // resize.
    winsize ws{};
    ws.ws_row = uint16_t(rows);
    ws.ws_col = uint16_t(cols);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
        for (const std::string& e : env) {
            size_t eq = e.find('=');
            std::string name = e.substr(0, eq);
            // An entry with nothing after the `=` removes the variable: "LC_ALL=" unsets LC_ALL,
            // while "TERM=xterm" sets TERM.
            if (eq + 1 == e.size()) unsetenv(name.c_str());
            else setenv(name.c_str(), e.c_str() + eq + 1, 1);
        }
        // _exit skips the exit handlers and stdio buffers that the child copied from the test
        // process.
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
}

PtySession::~PtySession() {
    // Once collected, the pid may belong to another process, so only an uncollected child is
    // killed.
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

// Reads while it writes, because a program blocked on its own output would stop taking input and
// neither side would go on. True means that the terminal took every byte, not that the program has
// read them.
bool PtySession::paste(const std::string& bytes, std::chrono::milliseconds timeout) {
    auto end = Clock::now() + timeout;
    size_t at = 0;
    int flags = fcntl(master_, F_GETFL);
    fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    std::string ignored;
    while (at < bytes.size() && Clock::now() < end) {
        pollfd p{master_, POLLIN | POLLOUT, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        if (p.revents & POLLIN) {
            char buf[16384];
            ssize_t n = read(master_, buf, sizeof buf);
            if (n > 0) {
                output_.append(buf, size_t(n));
                last_output_at_ = Clock::now();
            }
        }
        if (p.revents & POLLOUT) {
            ssize_t w = write(master_, bytes.data() + at, std::min<size_t>(bytes.size() - at, 4096));
            if (w > 0) at += size_t(w);
        }
        if (p.revents & (POLLHUP | POLLERR)) break;
    }
    fcntl(master_, F_SETFL, flags);
    return at == bytes.size();
}

// Returns the number of bytes read, 0 when nothing came in time, or -1 when reading fails or ends.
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

// `done` sees all output since the start and is asked before the first read, so text that came
// earlier counts. A caller after new text must remember the old size.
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
        // Each read restarts the pause: with 200 ms quiet and a 2 s timeout, output every 100 ms
        // keeps this going for the full 2 s.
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
            // A signal counts as 128 plus its number, as in a shell: SIGKILL (9) gives 137.
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
            read_some(0, ignored);
            return status_;
        }
        // After the program's side closes, reads fail at once, and the sleep keeps this loop from
        // spinning until the exit can be collected.
        if (read_some(10, ignored) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

bool PtySession::line_mode() const {
    termios t{};
    return tcgetattr(master_, &t) == 0 && (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

std::string PtySession::stty_all() const {
    char name[128];
    if (ptsname_r(master_, name, sizeof name) != 0) return "";
    // stty reports on the terminal at its standard input, hence the redirection from the program's
    // side.
    std::string command = std::string("stty -a < ") + name;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[1024];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

void PtySession::kill_with(int sig) { ::kill(pid_, sig); }

std::vector<pid_t> descendants(pid_t pid) {
    std::vector<pid_t> all;
    std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    pid_t child;
    while (children >> child) {
        all.push_back(child);
        // Each child comes before its own descendants; a process without a readable list adds
        // nothing, which ends the recursion.
        for (pid_t below : descendants(child)) all.push_back(below);
    }
    return all;
}

std::string process_name(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(in, name);
    return name;
}

bool process_ended(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat)) return true;
    // The name stands in parentheses and may itself contain `)`, so the last one marks its end. In
    // "12 (a) b) Z 1" the state is Z, a process that has exited but is not yet collected, which
    // counts as ended.
    size_t after_name = stat.rfind(')');
    return after_name == std::string::npos || stat.compare(after_name, 3, ") Z") == 0;
}

}  // namespace terminal_test
