// bench_pty [LINES] [ROUNDS]: the time `seq 1 LINES` takes on the PC screen
// (pseudo-terminal, libvterm, video memory), in a tmux pane of 80 x 25 and on
// a plain pseudo-terminal (`script`), each round running all three one after
// the other; prints the medians and the ratios, and the floor: the output of
// the same pseudo-terminal read and thrown away.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "pc/core/frontend.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/hardware/power_on.h"
#include "pc/hardware/video.h"
#include "vt/host_command.h"
#include "vt/pty_child.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The front-end's turns cost what a terminal's would: the shown screen is
// composed each time.
class ComposingFrontend : public pc::Frontend {
public:
    void pump(bool) override {
        pc::compose_screen(screen_);
        ++turns;
    }
    void finish(int) override {}
    long turns = 0;

private:
    uint8_t screen_[pc::kPageBytes];
};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int shell(const std::string& line) {
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double on_pc_screen(const std::string& command, ComposingFrontend& fe) {
    pc::reset_machine(pc::Options{});
    pc::set_frontend(&fe);
    auto start = Clock::now();
    int code = vt::run_on_pc_screen(command, {}, vt::Pacing::steady);
    double t = seconds_since(start);
    if (code != 0) std::fprintf(stderr, "the command ended with %d on the PC screen\n", code);
    return t;
}

// The floor: the same pseudo-terminal, its output read and thrown away.
double read_and_discarded(const std::string& command) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.push_back(*e);
    auto start = Clock::now();
    vt::PtyChild child(command, pc::kRows, pc::kCols, env);
    static char buffer[65536];
    // ended() closes the PC's own end of the terminal once the command is
    // gone; only then can the reads report the end.
    for (long n = 0; n >= 0;) {
        child.wait(10, false);
        child.ended();
        while ((n = child.read_some(buffer, sizeof buffer)) > 0) continue;
    }
    return seconds_since(start);
}

// The time the command itself measures inside the pane: from its start until
// its last line has been taken by tmux (tmux's own start is left out).
double in_tmux(const std::string& command) {
    std::string socket = "bench-pty-" + std::to_string(getpid());
    std::string out = "/tmp/" + socket + ".time";
    std::string pane = "s=$(date +%s%N); " + command + "; e=$(date +%s%N); echo $((e - s)) > " + out +
                       "; tmux -L " + socket + " wait-for -S done; sleep 5";
    std::string line = "tmux -L " + socket + " -f /dev/null new-session -d -x 80 -y 25 '" + pane +
                       "' && tmux -L " + socket + " wait-for done; tmux -L " + socket + " kill-server";
    if (shell(line) != 0) return -1;
    std::ifstream in(out);
    double ns = -1;
    in >> ns;
    unlink(out.c_str());
    return ns < 0 ? -1 : ns / 1e9;
}

double in_script(const std::string& command) {
    auto start = Clock::now();
    if (shell("script -qfc '" + command + "' /dev/null > /dev/null") != 0) return -1;
    return seconds_since(start);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    long lines = argc > 1 ? std::atol(argv[1]) : 200000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string command = "seq 1 " + std::to_string(lines);
    ComposingFrontend fe;
    std::vector<double> pc_times, tmux_times, script_times, floor_times;
    for (int r = 0; r < rounds; ++r) {
        pc_times.push_back(on_pc_screen(command, fe));
        tmux_times.push_back(in_tmux(command));
        script_times.push_back(in_script(command));
        floor_times.push_back(read_and_discarded(command));
    }
    double pc_t = median(pc_times), tmux_t = median(tmux_times), script_t = median(script_times);
    std::printf("%s, 80 x 25, median of %d rounds\n", command.c_str(), rounds);
    std::printf("  PC screen (pty + libvterm + video memory): %.3f s  (%ld front-end turns in all)\n", pc_t,
                fe.turns);
    std::printf("  tmux pane:                                  %.3f s\n", tmux_t);
    std::printf("  plain pseudo-terminal (script):             %.3f s\n", script_t);
    std::printf("  its output read and thrown away:            %.3f s\n", median(floor_times));
    if (tmux_t > 0) std::printf("  PC screen / tmux:   %.2f\n", pc_t / tmux_t);
    if (script_t > 0) std::printf("  PC screen / script: %.2f\n", pc_t / script_t);
    std::string row;
    for (int c = 0; c < 10; ++c) row += char(pc::active_page()[(23 * pc::kCols + c) * 2]);
    std::printf("  last line on the PC screen: %s\n", row.c_str());
    return 0;
}
