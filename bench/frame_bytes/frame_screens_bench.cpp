// The frame writer alone, screen by screen: the bytes of a full frame of each
// of the tests' screens (the terminal's cells unknown, on the alternate and
// on the normal screen) and of drawing it over the blank screen the
// interpreter leaves, through terminals with and without bce and ech, and
// how long a full frame and a one-cell change take.
//
//   bench_frame_screens [--repetitions N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/options.h"
#include "front/terminal_frame.h"
#include "tests/terminal/frame_screens.h"
#include "tests/terminal/own_terminfo.h"

namespace {

using Clock = std::chrono::steady_clock;
using terminal_test::HostPc;

bool load(const char* term, front::TermCaps& caps) {
    std::string error;
    if (front::load_caps_for(term, caps, error)) return true;
    std::fprintf(stderr, "%s: %s\n", term, error.c_str());
    return false;
}

size_t full_frame(const front::TermCaps& caps, const HostPc& p, bool alternate) {
    front::TerminalState t{};
    t.alternate = alternate;
    std::string out;
    front::render_frame(caps, p.picture, {25, 80}, t, out);
    return out.size();
}

size_t over_blank(const front::TermCaps& caps, const HostPc& p) {
    front::TerminalState t{};
    t.alternate = 1;
    std::string out;
    HostPc blank;
    front::render_frame(caps, blank.picture, {25, 80}, t, out);
    out.clear();
    front::render_frame(caps, p.picture, {25, 80}, t, out);
    return out.size();
}

// Microseconds a frame takes, the median of `n`: a full one, or the change
// of one cell's attribute back and forth.
double frame_us(const front::TermCaps& caps, HostPc& p, bool full, int n) {
    std::vector<double> us;
    front::TerminalState t{};
    t.alternate = 1;
    std::string out;
    front::render_frame(caps, p.picture, {25, 80}, t, out);
    for (int i = 0; i < n; ++i) {
        if (full) t.valid = 0;
        else p.put(12, 40, p.ch(12, 40), uint8_t(p.attr(12, 40) ^ 0x70));
        out.clear();
        Clock::time_point start = Clock::now();
        front::render_frame(caps, p.picture, {25, 80}, t, out);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(us.begin(), us.end());
    return us[us.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 201;
    if (!bench::parse_options(argc, argv, {{"--repetitions", &repetitions}})) return 2;
    if (repetitions < 1) repetitions = 1;
    terminal_test::OwnTerminfo own;
    const char* terms[] = {"xterm-256color", "xterm-nobce", "xterm-noech", "xterm-noerase", "screen", "vt100"};
    std::vector<front::TermCaps> caps(std::size(terms));
    for (size_t i = 0; i < std::size(terms); ++i)
        if (!load(terms[i], caps[i])) return 1;
    std::printf("bytes of a full frame on the alternate screen; xterm-256color also on the normal screen and over the blank screen\n");
    std::printf("%-14s %9s %9s %9s", "screen", "xterm", "normal", "on blank");
    for (size_t i = 1; i < std::size(terms); ++i) std::printf(" %14s", terms[i]);
    std::printf(" %10s %10s\n", "full (us)", "1 cell (us)");
    for (const terminal_test::Screen& s : terminal_test::kScreens) {
        HostPc p = terminal_test::screen_of(s, false);
        std::printf("%-14s %9zu %9zu %9zu", s.name, full_frame(caps[0], p, true), full_frame(caps[0], p, false),
                    over_blank(caps[0], p));
        for (size_t i = 1; i < std::size(terms); ++i) std::printf(" %14zu", full_frame(caps[i], p, true));
        std::printf(" %10.1f %10.1f\n", frame_us(caps[0], p, true, repetitions), frame_us(caps[0], p, false, repetitions));
    }
    return 0;
}
