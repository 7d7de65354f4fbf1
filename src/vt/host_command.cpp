#include "vt/host_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/pump.h"
#include "vt/child_process.h"
#include "vt/pc_terminal.h"
#include "vt/pty_child.h"

extern char** environ;

namespace vt {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kFramePeriod{kFramePeriodMs};
constexpr milliseconds kQuiet{15};         // no output for this long before asking for input
constexpr milliseconds kQuietUnknown{100}; // the same, when the process table does not tell
constexpr milliseconds kDrainAfterEnd{50}; // output still on its way after the command ended
constexpr milliseconds kDrainAtMost{200};  // a program left in the background may write on and on
constexpr int kPollStep = 5;               // ms between looks while pacing on input waits
constexpr size_t kReadBudget = 256 * 1024; // bytes read before the front-end may have a turn
constexpr size_t kInputBacklog = 64 * 1024; // typed bytes held for the command before keys wait

class Session {
public:
    Session(PtyChild& child, Pacing pacing, int messages) : child_(child), pacing_(pacing), messages_(messages) {}
    int run();

private:
    bool read_output();
    void show_messages();
    void pump_and_pass_input();
    bool ready_for_input(Clock::time_point now);
    void drain_after_end();

    PtyChild& child_;
    Pacing pacing_;
    int messages_;
    PcTerminal term_;
    std::string to_command_;
    Clock::time_point last_activity_ = Clock::now();
    Clock::time_point next_look_ = Clock::now();  // the process table is read this seldom
    bool waiting_seen_ = false;  // the last look found the command waiting for input
    Clock::time_point waiting_seen_at_{};
    bool output_closed_ = false;  // the last read found no process with the terminal open
    char buffer_[16384];
};

bool Session::read_output() {
    size_t total = 0;
    while (total < kReadBudget) {
        long n = child_.read_some(buffer_, sizeof buffer_);
        output_closed_ = n < 0;
        if (n <= 0) break;
        term_.feed(buffer_, size_t(n));
        total += size_t(n);
    }
    return total > 0;
}

void Session::show_messages() {
    long n = read(messages_, buffer_, sizeof buffer_);
    if (n > 0) term_.feed(buffer_, size_t(n));
    if (n == 0) messages_ = -1;  // every writer has closed it
}

void Session::pump_and_pass_input() {
    pc::pump(false);
    // Every queued mouse event reaches the driver, so a drag arrives whole.
    for (int i = 0; i < 64 && pc::mouse_event_pending(); ++i) pc::pump(false);
    // A full BIOS buffer may have keys waiting behind it (a paste): they come
    // a buffer at a time, as long as the command's input has room.
    for (;;) {
        int keys = 0;
        for (; pc::key_waiting(); ++keys) term_.key(pc::key_pop());
        to_command_ += term_.take_input();
        if (keys < pc::kKeyBufferSize || to_command_.size() >= kInputBacklog) break;
        pc::pump(false);
    }
    term_.mouse(pc::mouse_cell_row(), pc::mouse_cell_col(), pc::mouse_buttons());
    for (bool up; pc::take_wheel_notch(up);) term_.wheel(up);
    to_command_ += term_.take_input();
}

bool Session::ready_for_input(Clock::time_point now) {
    if (!to_command_.empty() || now - last_activity_ < kQuiet || now < next_look_) return false;
    next_look_ = now + kQuiet;
    if (child_.input_unread()) return false;
    bool known;
    bool waits = child_.waits_for_input(known);
    if (!known) return now - last_activity_ >= kQuietUnknown;
    // What the command wrote just before it blocked may still be on its way
    // through the terminal to us: it decides only after one more quiet look.
    bool settled = waits && waiting_seen_ && waiting_seen_at_ >= last_activity_;
    waiting_seen_ = waits;
    waiting_seen_at_ = now;
    return settled;
}

// What the command wrote before it ended is read to its end; output of what
// it left running is read for a moment at most, then the terminal closes. The
// first look after the end comes whatever the clock and the looks before it
// said. A reader held up on a busy machine must not find the moment passed
// before it read anything.
void Session::drain_after_end() {
    auto at_most = Clock::now() + kDrainAtMost;
    auto give_up = Clock::now() + kDrainAfterEnd;
    do {
        if (child_.wait(kPollStep, false, messages_)) show_messages();
        if (read_output()) give_up = std::min(Clock::now() + kDrainAfterEnd, at_most);
    } while (!output_closed_ && Clock::now() < give_up);
}

int Session::run() {
    // Keys typed ahead belong to the command, as on DOS.
    while (pc::key_waiting()) term_.key(pc::key_pop());
    to_command_ += term_.take_input();
    auto next_frame = Clock::now();
    while (!child_.ended()) {
        int timeout = kPollStep;
        if (pacing_ == Pacing::steady) {
            auto left = std::chrono::duration_cast<milliseconds>(next_frame - Clock::now()).count();
            timeout = left < 0 ? 0 : int(left);
        }
        if (child_.wait(timeout, !to_command_.empty(), messages_)) show_messages();
        if (read_output()) last_activity_ = Clock::now();
        if (!to_command_.empty()) {
            child_.write_some(to_command_);
            last_activity_ = Clock::now();
        }
        auto now = Clock::now();
        if (pacing_ == Pacing::steady ? now >= next_frame : ready_for_input(now)) {
            pump_and_pass_input();
            next_frame = now + kFramePeriod;
            last_activity_ = now;
            child_.write_some(to_command_);
        }
    }
    drain_after_end();
    return child_.exit_code();
}

}  // namespace

std::vector<std::string> command_environment() {
    std::vector<std::string> env;
    bool has_locale = false;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        std::string name = v.substr(0, v.find('='));
        if (name == "TERM" || name == "COLUMNS" || name == "LINES" || name == "COLORTERM") continue;
        // What ties a program to this PC: its state, its replay script and screen.
        if (name == "PC_STATE" || name == "PC_SCRIPT" || name == "PC_DUMP" || name == "PC_SCREEN") continue;
        if ((name == "LC_ALL" || name == "LC_CTYPE" || name == "LANG") && v.size() > name.size() + 1)
            has_locale = true;
        env.push_back(v);
    }
    env.push_back("TERM=xterm");
    if (!has_locale) env.push_back("LC_CTYPE=C.UTF-8");
    return env;
}

Pacing pacing_for_frontend() { return pc::frontend().scripted() ? Pacing::on_input_wait : Pacing::steady; }

int run_on_pc_screen(const std::string& line, const StdIo& io, Pacing pacing) {
    PtyChild child(line, pc::kRows, pc::kCols, command_environment(), io.in, io.out);
    if (!child.started()) return -1;
    Session session(child, pacing, io.messages);
    return session.run();
}

pid_t start_off_screen(const std::string& line, const StdIo& io, int err) {
    std::vector<std::string> env = command_environment();
    pid_t pid = fork();
    if (pid != 0) return pid;
    default_signals();
    setsid();  // no terminal: neither the user's nor the PC screen's
    int none = open("/dev/null", O_RDWR);
    dup2(io.in >= 0 ? io.in : none, 0);
    dup2(io.out >= 0 ? io.out : none, 1);
    dup2(err >= 0 ? err : none, 2);
    close_inherited_descriptors();
    exec_shell(line, env);
}

}  // namespace vt
