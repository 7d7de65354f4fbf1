// Runs programs in a pseudo-terminal, as a person's terminal would, and
// measures: CPU time and wake-ups (voluntary context switches) while waiting
// for input, bytes sent for one highlight-bar move and for opening a submenu,
// the time from a key's bytes to the frame, and the time from start to the
// first picture. The menu (menuneu), the terminal test program and, where
// installed, `dialog --menu` as the peer, all in the same run; and the CPU
// and wake-ups of a program polling kbhit with no input. (The start through
// `menu` and the restart cycle are bench/start's and bench/cycle's.)
//
//   bench_terminal [--seconds N] [--only NAME]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/common/processes.h"
#include "bench/common/pty_menus.h"

using namespace std::chrono_literals;
using terminal_test::bin_program;
using terminal_test::PtySession;
using Clock = std::chrono::steady_clock;

namespace {

struct Subject {
    std::string name;
    std::vector<std::string> argv;
    std::string cwd;
    std::string prepare;        // keys that put the bar where the moves start
    bool submenu = false;       // Right opens the submenu of the barred entry, Left closes it
};

struct Figures {
    std::optional<double> first_byte_ms, first_picture_ms, idle_cpu_percent, idle_wakeups_per_s;
    std::optional<double> bar_bytes, submenu_bytes, key_median_ms, key_p90_ms, submenu_median_ms;
};

double ms_since(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// CPU time the process has used, in nanoseconds.
std::optional<long long> cpu_ns(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long ns = 0;
    if (!(in >> ns)) return std::nullopt;
    return ns;
}

// The times the process gave up the processor of its own accord: each is a
// wake-up after a wait.
std::optional<long long> voluntary_switches(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atoll(line.c_str() + line.find(':') + 1);
    return std::nullopt;
}

// CPU (% of one core) and wake-ups per second of a process over `seconds` in
// which nothing is typed.
void measure_idle(PtySession& s, int seconds, std::optional<double>& cpu, std::optional<double>& wakeups) {
    auto cpu0 = cpu_ns(s.pid());
    auto switches0 = voluntary_switches(s.pid());
    auto wall0 = Clock::now();
    s.read_for(std::chrono::seconds(seconds));
    auto cpu1 = cpu_ns(s.pid());
    auto switches1 = voluntary_switches(s.pid());
    double wall = ms_since(wall0);
    if (cpu0 && cpu1) cpu = double(*cpu1 - *cpu0) / 1e6 / wall * 100.0;
    if (switches0 && switches1) wakeups = double(*switches1 - *switches0) / (wall / 1000.0);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size())));
    return v[i];
}

// Sends a key and returns the time to the first byte back and the bytes sent
// until the terminal is quiet again.
std::pair<double, size_t> key_response(PtySession& s, const std::string& key) {
    s.read_until_quiet(30ms, 500ms);
    size_t before = s.output().size();
    auto sent = Clock::now();
    s.type(key);
    double first = -1;
    if (s.read_until([&](const std::string& out) { return out.size() > before; }, 1s)) first = ms_since(sent);
    s.read_until_quiet(100ms, 2s);
    return {first, s.output().size() - before};
}

Figures measure(const Subject& subject, int idle_seconds) {
    Figures f;
    auto start = Clock::now();
    PtySession s(subject.argv, bench::pty_environment(), 25, 80, subject.cwd);
    if (s.read_until([](const std::string& out) { return !out.empty(); }, 5s)) f.first_byte_ms = ms_since(start);
    // The first picture is complete with the last bytes before a quiet spell.
    s.read_until_quiet(300ms, 5s);
    f.first_picture_ms = std::chrono::duration<double, std::milli>(s.last_output_at() - start).count();

    measure_idle(s, idle_seconds, f.idle_cpu_percent, f.idle_wakeups_per_s);

    if (!subject.prepare.empty()) {
        s.type(subject.prepare);
        s.read_until_quiet(150ms, 2s);
    }
    std::string down = bench::cursor_key(s, 'B'), up = bench::cursor_key(s, 'A');
    std::vector<double> latencies, bar_bytes;
    for (int i = 0; i < 40; ++i) {
        auto [ms, bytes] = key_response(s, i % 2 == 0 ? down : up);
        if (ms >= 0) latencies.push_back(ms);
        if (i % 2 == 0) bar_bytes.push_back(double(bytes));
    }
    if (!latencies.empty()) {
        f.key_median_ms = median(latencies);
        f.key_p90_ms = percentile(latencies, 0.9);
    }
    f.bar_bytes = median(bar_bytes);
    if (subject.submenu) {
        std::vector<double> open_bytes, open_ms;
        for (int i = 0; i < 10; ++i) {
            auto [ms, bytes] = key_response(s, bench::cursor_key(s, 'C'));
            open_bytes.push_back(double(bytes));
            if (ms >= 0) open_ms.push_back(ms);
            key_response(s, bench::cursor_key(s, 'D'));
        }
        f.submenu_bytes = median(open_bytes);
        f.submenu_median_ms = median(open_ms);
    }
    s.type("\x1b");
    s.wait(3s);
    return f;
}

struct Polling {
    std::optional<double> cpu_percent, wakeups_per_s;
};

Polling polling(int seconds) {
    PtySession s({bin_program("pc_termtest"), "poll"}, bench::pty_environment());
    s.read_until_quiet(300ms, 2s);
    std::this_thread::sleep_for(500ms);
    Polling p;
    measure_idle(s, seconds, p.cpu_percent, p.wakeups_per_s);
    s.type("x");
    s.wait(3s);
    return p;
}

std::string cell(const std::optional<double>& v, int decimals) {
    if (!v) return "n/a";
    char b[32];
    std::snprintf(b, sizeof b, "%.*f", decimals, *v);
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 10;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seconds") && i + 1 < argc) seconds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--seconds N] [--only NAME]\n", argv[0]);
            return 2;
        }
    }
    bench::TempDir dir("te");
    std::string home = dir.path().string();
    bench::make_home(home, bench::Edition::restarting);

    std::vector<Subject> subjects;
    if (access(bin_program("menuneu").c_str(), X_OK) == 0)
        subjects.push_back({"menuneu", {bin_program("menuneu")}, home, "\x1b[B", true});
    subjects.push_back({"pc_termtest", {bin_program("pc_termtest")}, "", "", false});
    if (bench::on_path("dialog"))
        subjects.push_back({"dialog --menu",
                            {"dialog", "--menu", "Programm w\xc3\xa4hlen", "20", "50", "10", "1", "Programme", "2",
                             "Texte", "3", "Kalender", "4", "Rechner", "5", "Uhrzeit"},
                            "", "", false});
    else
        std::fprintf(stderr, "dialog is not installed: no peer figures\n");

    std::vector<std::pair<std::string, Figures>> results;
    for (const Subject& s : subjects) {
        if (!only.empty() && s.name != only) continue;
        std::fprintf(stderr, "measuring %s ...\n", s.name.c_str());
        results.emplace_back(s.name, measure(s, seconds));
    }
    Polling poll;
    if (only.empty() || only == "kbhit") {
        std::fprintf(stderr, "measuring a kbhit loop ...\n");
        poll = polling(seconds);
    }
    struct Row {
        const char* what;
        std::optional<double> Figures::*field;
        int decimals;
    } rows[] = {
        {"start to first byte (ms)", &Figures::first_byte_ms, 1},
        {"start to complete first picture (ms)", &Figures::first_picture_ms, 1},
        {"idle CPU (% of one core)", &Figures::idle_cpu_percent, 2},
        {"idle wake-ups (voluntary switches/s)", &Figures::idle_wakeups_per_s, 1},
        {"bytes for one bar move (Down)", &Figures::bar_bytes, 0},
        {"bytes for opening a submenu (Right)", &Figures::submenu_bytes, 0},
        {"key to frame, median (ms)", &Figures::key_median_ms, 2},
        {"key to frame, 90th percentile (ms)", &Figures::key_p90_ms, 2},
        {"submenu key to frame, median (ms)", &Figures::submenu_median_ms, 2},
    };
    std::printf("%-40s", "terminal, 80 x 25, xterm-256color");
    for (auto& r : results) std::printf(" %16s", r.first.c_str());
    std::printf("\n");
    for (const Row& row : rows) {
        std::printf("%-40s", row.what);
        for (auto& r : results) std::printf(" %16s", cell(r.second.*row.field, row.decimals).c_str());
        std::printf("\n");
    }
    if (only.empty() || only == "kbhit") {
        std::printf("%-40s %16s\n", "kbhit loop, no input (% of one core)", cell(poll.cpu_percent, 2).c_str());
        std::printf("%-40s %16s\n", "kbhit loop, wake-ups (switches/s)", cell(poll.wakeups_per_s, 1).c_str());
    }
    std::printf("(idle and kbhit figures over %d s)\n", seconds);
    return 0;
}
