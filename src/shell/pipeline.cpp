// A DOS pipe. Its commands run side by side, as the shell's do, each one's
// output flowing into the next one's input through a host pipe. Nothing is
// stored on the disk, and an endless producer is stopped by its reader. The
// last command runs in the interpreter as a command of its own would: on the
// screen, a host command inside the PC screen. Every one before it runs in a
// process beside it, off the screen, and the last one shows its messages.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <utility>

#include "pc/core/state.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/pump.h"
#include "shell/builtins.h"
#include "shell/dos_files.h"
#include "shell/host_command.h"
#include "shell/interpreter.h"
#include "shell/redirection.h"
#include "vt/child_process.h"
#include "vt/host_command.h"

namespace shell {
namespace {

// A descriptor, closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        reset();
        fd_ = std::exchange(o.fd_, -1);
        return *this;
    }
    ~Fd() { reset(); }
    void reset() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    int get() const { return fd_; }

private:
    int fd_ = -1;
};

bool open_pipe(Fd& read_end, Fd& write_end) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = Fd(fds[0]);
    write_end = Fd(fds[1]);
    return true;
}

// Each command before the last leads a session of its own, so a signal
// reaches what it started too.
void signal_all(const std::vector<pid_t>& started, int sig) {
    for (pid_t pid : started) {
        kill(-pid, sig);
        kill(pid, sig);
    }
}

void reap_ended(std::vector<pid_t>& started) {
    for (size_t i = 0; i < started.size();) {
        int status;
        pid_t r = waitpid(started[i], &status, WNOHANG);
        if (r == started[i] || (r < 0 && errno == ECHILD)) started.erase(started.begin() + long(i));
        else ++i;
    }
}

// Waits up to `timeout_ms` for messages and shows what came; false when none came.
bool show_messages(int fd, HostText& text, Output& screen, int timeout_ms) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0) return false;
    return show_host_text(fd, text, screen) > 0;
}

// A Ctrl-C typed meanwhile is taken from the keyboard buffer; the other keys
// stay there, in their order.
bool take_ctrl_c() {
    std::vector<pc::KeyCode> keys = take_waiting_keys();
    bool found = std::erase_if(keys, [](pc::KeyCode k) { return k.ch == kCtrlC; }) > 0;
    put_back_first(keys);
    return found;
}

}  // namespace

void Interpreter::run_pipeline(const std::vector<Stage>& stages) {
    Fd messages_read, messages_write;
    if (stages.size() > 1 && !open_pipe(messages_read, messages_write)) {
        screen_.text("Intermediate file error during pipe\n");
        return;
    }
    std::vector<pid_t> started;
    Fd from_previous;
    bool stopped = false;
    for (size_t i = 0; i + 1 < stages.size() && !stopped; ++i) {
        Fd next_read, next_write;
        OpenRedirections files;
        if (!open_pipe(next_read, next_write)) {
            screen_.text("Intermediate file error during pipe\n");
            stopped = true;
        } else if (!files.open(stages[i].redirection, screen_)) {
            stopped = true;
        } else {
            const Redirection& r = stages[i].redirection;
            int in = files.in >= 0 ? files.in : i == 0 ? standard_in_ : from_previous.get();
            int out = files.out >= 0 ? files.out : next_write.get();
            int err = files.err >= 0 ? files.err : r.err_to_out ? out : messages_write.get();
            if (r.out_to_err) out = err;
            pid_t pid = start_stage(stages[i].text, in, out, err, {next_read.get(), messages_read.get()});
            if (pid > 0) started.push_back(pid);
            from_previous = std::move(next_read);
        }
    }
    messages_write.reset();
    bool interrupted = false;
    int last_in = stages.size() == 1 ? standard_in_ : from_previous.get();
    if (!stopped && !exit_) interrupted = run_last(stages.back(), last_in, messages_read.get());
    from_previous.reset();  // a command still writing into it ends: no one reads any more
    // Ctrl-C ends every command of a pipe, as the shell's does.
    if (interrupted) signal_all(started, SIGINT);
    if (stages.size() > 1) finish_stages(started, messages_read.get());
}

bool Interpreter::run_last(const Stage& stage, int from_previous, int messages) {
    OpenRedirections files;
    if (!files.open(stage.redirection, screen_)) return false;
    CommandOutputs outputs(stage.redirection, files, standard_out_, screen_);
    Io io{files.in >= 0 ? files.in : from_previous, outputs.out(), outputs.messages(), messages};
    io.console = &screen_;
    run_command(stage.text, io);
    return io.interrupted;
}

pid_t Interpreter::start_stage(const std::string& text, int in, int out, int messages,
                               std::initializer_list<int> child_closes) {
    std::string args;
    if (text.empty()) return -1;
    if (find_builtin(text, args)) return fork_internal(text, in, out, messages, child_closes);
    std::string batch = find_batch(first_word(text));
    if (!batch.empty()) {  // it runs after the line, as a batch file named in a line always does
        start_batch(batch, text, false);
        return -1;
    }
    // A PC program writes to the screen, not into the pipe: it runs now.
    DosCommand command = dos_command_of(text);
    if (command.pc_place) {
        run_host_line(command.host_text, *command.pc_place, in, out, screen_);
        return -1;
    }
    pid_t pid = start_host_line(command.host_text, in, out, messages);
    if (pid < 0) screen_.text("Bad command or file name\n");
    return pid;
}

// An internal command before a '|' runs in a copy of the interpreter, as the
// shell runs a built-in there in a subshell: its "cd" or "echo off" stays
// there. Its messages go with the pipe's others.
pid_t Interpreter::fork_internal(const std::string& text, int in, int out, int messages,
                                 std::initializer_list<int> child_closes) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    vt::default_signals();
    setsid();
    for (int fd : child_closes)
        if (fd >= 0) close(fd);
    off_screen_ = true;
    FileOutput to_next(out);
    MessageOutput messages_out(messages);
    Io io{in, to_next, messages_out};
    run_command(text, io);
    std::_Exit(exit_ ? exit_code_ : errorlevel_);
}

// The commands before the last one end by themselves, or by a broken pipe
// once they write on. Meanwhile their messages are shown, and at a person's
// terminal the screen is shown live and Ctrl-C ends them.
void Interpreter::finish_stages(std::vector<pid_t>& started, int messages) {
    bool steady = vt::pacing_for_frontend() == vt::Pacing::steady;
    HostText text;
    for (;;) {
        show_messages(messages, text, screen_, started.empty() ? 0 : vt::kFramePeriodMs);
        reap_ended(started);
        if (started.empty()) break;
        if (!steady) continue;
        pc::pump(false);
        if (take_ctrl_c()) {
            signal_all(started, SIGINT);
            if (in_batch_line_) command_broken_ = true;
        }
    }
    while (show_messages(messages, text, screen_, 0)) continue;
}

}  // namespace shell
