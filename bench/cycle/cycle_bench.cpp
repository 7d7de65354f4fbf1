// The restart cycle: Enter on an entry whose one line is `true`, from the CR
// written to the pseudo-terminal to the last byte of the menu's restored
// frame, through `menu`, for the restarting and the resident edition, beside
// the dialog loop (Enter on "Nichts") in the same repetitions. Each
// repetition is a session of each, in turn, with `--cycles` cycles; its
// figure is their median.
//
//   bench_cycle [--repetitions N] [--cycles N] [--only restarting|resident] [--wrap 'WORDS']
//   bench_cycle --starts [--cycles N]
//
// --wrap puts WORDS before the menu's command (a profiler: 'perf record -g
// -o FILE --'). --starts counts the programs each cycle starts (strace -f,
// execve): a session with N cycles less one without any, by program.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "bench/common/figures.h"
#include "bench/common/options.h"
#include "bench/common/processes.h"
#include "bench/common/pty_menus.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using bench::Clock;
using bench::PtySession;

struct Subject {
    std::string name;
    std::vector<std::string> argv;
    fs::path cwd;
    bool menu;  // the menu's bar is put on "Nichts" first; dialog starts there
};

// One session of `cycles` cycles; the median of its cycles.
std::optional<double> session(const Subject& subject, int cycles) {
    auto start = Clock::now();
    PtySession s(subject.argv, bench::pty_environment(), bench::kRows, bench::kCols, subject.cwd.string());
    if (!bench::frame_end(s, 0, start, "Nichts", 30s)) {
        std::fprintf(stderr, "%s: no first frame\n", subject.name.c_str());
        return std::nullopt;
    }
    if (subject.menu) {
        bench::bar_to_nichts(s);
        s.read_until_quiet(bench::kQuiet, 2s);
    }
    bench::Series times;
    for (int i = 0; i < cycles; ++i) {
        std::optional<double> ms = bench::cycle(s);
        if (!ms) {
            std::fprintf(stderr, "%s: cycle %d did not bring the frame back%s\n", subject.name.c_str(), i + 1,
                         terminal_test::process_ended(s.pid()) ? " (the session ended)" : "");
            return std::nullopt;
        }
        times.values.push_back(*ms);
    }
    bench::leave(s);
    return times.median();
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> w;
    for (std::string word; in >> word;) w.push_back(word);
    return w;
}

std::vector<std::string> wrapped(const std::vector<std::string>& wrap, const std::vector<std::string>& argv) {
    std::vector<std::string> all = wrap;
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}

// The programs started in a session traced into PREFIX.PID files, each as
// its path's last part and its arguments ("sh -c true"); the failed tries (a
// search along PATH) as "(not found)".
std::map<std::string, int> starts_in(const fs::path& dir, const std::string& prefix) {
    std::map<std::string, int> count;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix + ".", 0) != 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("execve(\"", 0) != 0) continue;
            if (line.find(") = 0") == std::string::npos) {
                ++count["(not found)"];
                continue;
            }
            std::string path = line.substr(8, line.find('"', 8) - 8), start = path.substr(path.rfind('/') + 1);
            // The arguments after the first: ["sh", "-c", "true"] gives -c true.
            size_t open = line.find('['), close = line.find("], ", open);
            std::istringstream args(line.substr(open + 1, close - open - 1));
            std::string arg;
            std::getline(args, arg, ',');
            while (std::getline(args, arg, ',')) {
                size_t q = arg.find('"'), e = arg.rfind('"');
                if (q != std::string::npos && e > q) start += " " + arg.substr(q + 1, e - q - 1);
            }
            ++count[start];
        }
    }
    return count;
}

std::map<std::string, int> traced(const Subject& subject, int cycles, const fs::path& dir, const std::string& name) {
    Subject t = subject;
    t.argv = wrapped({"strace", "-f", "-qq", "-s", "256", "-e", "trace=execve", "-ff", "-o", (dir / name).string()}, subject.argv);
    if (!session(t, cycles)) std::fprintf(stderr, "%s: the traced session failed\n", name.c_str());
    return starts_in(dir, name);
}

int count_starts(const std::vector<Subject>& subjects, int cycles, const fs::path& dir) {
    if (!bench::on_path("strace")) {
        std::fprintf(stderr, "strace is not installed\n");
        return 1;
    }
    for (const Subject& s : subjects) {
        std::map<std::string, int> with = traced(s, cycles, dir, s.name + "-with"),
                                   without = traced(s, 0, dir, s.name + "-without");
        std::printf("%s: program starts per cycle (execve, %d cycles less none)\n", s.name.c_str(), cycles);
        double total = 0;
        for (const auto& [program, n] : with) {
            auto before = without.find(program);
            double per = double(n - (before == without.end() ? 0 : before->second)) / cycles;
            if (per == 0) continue;
            std::printf("  %5.1f  %s\n", per, program.c_str());
            if (program != "(not found)") total += per;
        }
        std::printf("  %5.1f  in all\n", total);
        std::printf("%s: program starts from the start to the end of a session without a cycle\n", s.name.c_str());
        for (const auto& [program, n] : without) std::printf("  %5d  %s\n", n, program.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 7, cycles = 10;
    bool starts = false;
    std::string only, wrap;
    if (!bench::parse_options(argc, argv,
                              {{"--repetitions", &repetitions}, {"--cycles", &cycles},
                               {"--only", &only, "restarting|resident"}, {"--wrap", &wrap, "'WORDS'"},
                               {"--starts", &starts}}))
        return 2;
    bench::TempDir dir("cy");
    bench::make_home(dir.path() / "restart", bench::Edition::restarting);
    bench::make_home(dir.path() / "resident", bench::Edition::resident);
    bool dialog = bench::dialog_installed();
    std::vector<std::string> menu = wrapped(words(wrap), bench::menu_command());
    Subject restarting{"restarting", menu, dir.path() / "restart", true},
        resident{"resident", menu, dir.path() / "resident", true},
        loop{"dialog", bench::dialog_loop(), dir.path(), false};

    if (starts) {
        std::vector<Subject> traced{restarting, resident};
        if (dialog) traced.push_back(loop);
        return count_starts(traced, cycles, dir.path());
    }

    auto wanted = [&](const Subject& s) { return only.empty() || only == s.name; };
    std::string peer = dialog && only.empty() ? "dialog loop" : "";
    bench::Figure restarting_cycle{"restart cycle, restarting edition (ms)", "menu", peer, {}, {},
                                   bench::Goal{bench::Goal::ratio_at_most, 2.0}};
    bench::Figure resident_cycle{"restart cycle, resident edition (ms)", "menu", peer, {}, {},
                                 bench::Goal{bench::Goal::ratio_at_most, 1.0}};
    // A session of each first, not counted: the programs and files in the page cache.
    for (const Subject* s : {&restarting, &loop, &resident})
        if (s->menu ? wanted(*s) : only.empty() && dialog) session(*s, 1);
    for (int r = 1; r <= repetitions; ++r) {
        std::optional<double> a, d, b;
        if (wanted(restarting)) a = session(restarting, cycles);
        if (only.empty() && dialog) d = session(loop, cycles);
        if (wanted(resident)) b = session(resident, cycles);
        std::fprintf(stderr, "repetition %d: restarting %.2f ms, dialog loop %.2f ms, resident %.2f ms\n", r,
                     a.value_or(0), d.value_or(0), b.value_or(0));
        restarting_cycle.add(a, d);
        resident_cycle.add(b, d);
    }
    std::vector<bench::Figure> figures;
    if (wanted(restarting)) figures.push_back(restarting_cycle);
    if (wanted(resident)) figures.push_back(resident_cycle);
    bench::report(figures);
    std::printf("(each repetition the median of %d cycles; %d repetitions, interleaved)\n", cycles, repetitions);
    for (const bench::Figure& f : figures)
        if (f.subject_values.empty()) return 1;
    return 0;
}
