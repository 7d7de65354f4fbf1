// Runs programs in a pseudo-terminal, as a person's terminal would, and
// measures: CPU time and wake-ups (voluntary context switches) while waiting
// for input, bytes sent for one highlight-bar move and for opening a submenu,
// the time from a key's bytes to the frame, and the time from start to the
// first picture. The menu (menuneu), the terminal test program and, where
// installed, `dialog --menu` as the peer, all in the same run; the CPU and
// wake-ups of a program polling kbhit with no input; and the restart cycle:
// Enter on an entry whose command is `true` to the menu's restored frame,
// through `menu`, for both editions.
//
//   bench_terminal [--seconds N] [--only NAME]
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/pty_session.h"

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

std::vector<std::string> environment() {
    return {"TERM=xterm-256color", "PC_STATE=", "PC_SCRIPT=", "PC_MONO=", "PC_NOMOUSE=", "PC_SCREEN=",
            "PC_NOALTSCREEN=", "ESCDELAY=", "LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE="};
}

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

// Cursor keys as the terminal sends them in the mode the program chose.
std::string cursor_key(const PtySession& s, char final_byte) {
    const std::string& out = s.output();
    size_t on = out.rfind("\x1b[?1h"), off = out.rfind("\x1b[?1l");
    bool application = on != std::string::npos && (off == std::string::npos || off < on);
    return std::string(application ? "\x1bO" : "\x1b[") + final_byte;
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
    PtySession s(subject.argv, environment(), 25, 80, subject.cwd);
    if (s.read_until([](const std::string& out) { return !out.empty(); }, 5s)) f.first_byte_ms = ms_since(start);
    // The first picture is complete with the last bytes before a quiet spell.
    s.read_until_quiet(300ms, 5s);
    f.first_picture_ms = std::chrono::duration<double, std::milli>(s.last_output_at() - start).count();

    measure_idle(s, idle_seconds, f.idle_cpu_percent, f.idle_wakeups_per_s);

    if (!subject.prepare.empty()) {
        s.type(subject.prepare);
        s.read_until_quiet(150ms, 2s);
    }
    std::string down = cursor_key(s, 'B'), up = cursor_key(s, 'A');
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
            auto [ms, bytes] = key_response(s, cursor_key(s, 'C'));
            open_bytes.push_back(double(bytes));
            if (ms >= 0) open_ms.push_back(ms);
            key_response(s, cursor_key(s, 'D'));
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
    PtySession s({bin_program("pc_termtest"), "poll"}, environment());
    s.read_until_quiet(300ms, 2s);
    std::this_thread::sleep_for(500ms);
    Polling p;
    measure_idle(s, seconds, p.cpu_percent, p.wakeups_per_s);
    s.type("x");
    s.wait(3s);
    return p;
}

// The restart cycle through `menu` in `home`: the bar is put on the entry
// whose command is `true` (Space shows it on the first entry, `downs` keys
// down), then each Enter runs it and the menu comes back; the time from Enter
// to the last byte of the restored frame (the output then stays quiet). A
// cycle that does not bring the entry back, or that pauses, counts as none.
std::optional<double> cycle_ms(const std::string& home, int downs, int cycles) {
    constexpr auto kQuiet = 300ms;
    PtySession s({bin_program("menu")}, environment(), 25, 80, home);
    if (!s.read_until([](const std::string& out) { return out.find("Nichts") != std::string::npos; }, 5s))
        return std::nullopt;
    s.read_until_quiet(kQuiet, 5s);
    key_response(s, " ");
    for (int i = 0; i < downs; ++i) key_response(s, cursor_key(s, 'B'));
    std::vector<double> times;
    for (int i = 0; i < cycles; ++i) {
        s.read_until_quiet(kQuiet, 2s);
        size_t before = s.output().size();
        auto sent = Clock::now();
        s.type("\r");
        s.read_until([&](const std::string& out) { return out.size() > before; }, 5s);
        s.read_until_quiet(kQuiet, 10s);
        std::string cycle = s.output().substr(before);
        if (s.ended() || cycle.find("Nichts") == std::string::npos || cycle.find("gelesen") != std::string::npos)
            return std::nullopt;
        times.push_back(std::chrono::duration<double, std::milli>(s.last_output_at() - sent).count());
    }
    s.type("\x1b");
    s.wait(3s);
    return median(times);
}

// A home for each edition: the benchmark's MENU.DAT, and for the resident
// edition a start procedure of its own, which the interpreter finds in the
// home before the installed one.
void make_cycle_home(const std::filesystem::path& home, bool resident) {
    namespace fs = std::filesystem;
    fs::create_directories(home);
    fs::copy_file(BENCH_MENU_DAT, home / "MENU.DAT", fs::copy_options::overwrite_existing);
    if (!resident) return;
    std::ifstream in(bin_program("MENU.BAT"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string bat = text.str();
    for (size_t at; (at = bat.find("menuneu")) != std::string::npos;) bat.replace(at, 7, "menures");
    std::ofstream(home / "MENU.BAT", std::ios::binary) << bat;
}

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream in(path ? path : "");
    std::string dir;
    while (std::getline(in, dir, ':'))
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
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
    namespace fs = std::filesystem;
    fs::path home = fs::temp_directory_path() / ("bench-terminal-" + std::to_string(getpid()));
    fs::create_directories(home);
    fs::copy_file(BENCH_MENU_DAT, home / "MENU.DAT", fs::copy_options::overwrite_existing);

    std::vector<Subject> subjects;
    if (access(bin_program("menuneu").c_str(), X_OK) == 0)
        subjects.push_back({"menuneu", {bin_program("menuneu")}, home.string(), "\x1b[B", true});
    subjects.push_back({"pc_termtest", {bin_program("pc_termtest")}, "", "", false});
    if (on_path("dialog"))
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
    std::optional<double> cycle_restarting, cycle_resident;
    constexpr int kCycles = 20, kDownsToTrue = 5;
    if (only.empty() || only == "cycle") {
        std::fprintf(stderr, "measuring the restart cycle of both editions ...\n");
        make_cycle_home(home / "restarting", false);
        make_cycle_home(home / "resident", true);
        cycle_restarting = cycle_ms((home / "restarting").string(), kDownsToTrue, kCycles);
        cycle_resident = cycle_ms((home / "resident").string(), kDownsToTrue, kCycles);
    }
    fs::remove_all(home);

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
    if (only.empty() || only == "cycle") {
        std::printf("%-40s %16s\n", "restart cycle, menuneu, median (ms)", cell(cycle_restarting, 1).c_str());
        std::printf("%-40s %16s\n", "restart cycle, menures, median (ms)", cell(cycle_resident, 1).c_str());
        std::printf("(cycle: Enter on an entry running `true` to the restored frame, through `menu`, median of %d)\n",
                    kCycles);
    }
    std::printf("(idle and kbhit figures over %d s)\n", seconds);
    return 0;
}
