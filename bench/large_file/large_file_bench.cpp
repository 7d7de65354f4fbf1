// A large MENU.DAT with the wanted section last: a hauptmenu with one entry
// `Ziel`, then (by default) 1 000 000 filler sections F0000001: ... each of
// four command lines of 40 characters with an umlaut, then `Ziel:` with one
// line `true`; once in code page 437 with CR LF, once in UTF-8 with LF. The
// files are made in a temporary folder and removed at the end.
//
// The figures, in the same repetitions:
// - the menu's first frame with it less its first frame with a MENU.DAT of
//   the one section hauptmenu (from the exec of `menu` to the frame's last
//   byte), beside the fgets floor (bench_fgets_floor: every line read and
//   compared with the header `Ziel:`, from exec to exit);
// - the peak memory of the menu's process (menuneu's VmHWM) at that frame,
//   beside the floor's;
// - `menu --check` on it (exec to exit, its findings to /dev/null) and its
//   peak memory, beside the floor plus the time the findings take to write
//   to /dev/null.
//
// With --instructions it counts instructions instead (valgrind's callgrind,
// every process of the menu's session summed; the kernel's work is not
// counted): a figure that stays the same on a loaded machine, on a file of
// 100 000 filler sections unless --sections says otherwise.
//
//   bench_large_file [--repetitions N] [--sections N] [--instructions]
#include <cstdio>
#include <fstream>

#include "bench/common/figures.h"
#include "bench/common/options.h"
#include "bench/common/processes.h"
#include "bench/common/pty_menus.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::Goal;
using bench::PtySession;
using namespace std::chrono_literals;
using terminal_test::bin_program;

struct Encoding {
    const char* name;
    const char* line_end;
    const char* umlaut;  // u with diaeresis in the file's encoding
};

const Encoding kEncodings[] = {{"cp437", "\r\n", "\x81"}, {"UTF-8", "\n", "\xc3\xbc"}};

void write_menu_dat(const fs::path& file, const Encoding& e, long sections) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + file.string());
    static char buffer[1 << 20];
    std::setvbuf(f, buffer, _IOFBF, sizeof buffer);
    const char* nl = e.line_end;
    std::fprintf(f, "hauptmenu:%sZiel%s%s", nl, nl, nl);
    for (long i = 1; i <= sections; ++i) {
        std::fprintf(f, "F%07ld:%s", i, nl);
        // 40 characters: "echo F" 6, umlaut 1, "llzeile N des Abschnitts " 25, the name 8.
        for (int k = 1; k <= 4; ++k) std::fprintf(f, "echo F%sllzeile %d des Abschnitts F%07ld%s", e.umlaut, k, i, nl);
        std::fputs(nl, f);
    }
    std::fprintf(f, "Ziel:%strue%s", nl, nl);
    if (std::fclose(f) != 0) throw std::runtime_error("cannot write " + file.string());
}

void write_one_section(const fs::path& file, const Encoding& e) {
    std::ofstream(file, std::ios::binary) << "hauptmenu:" << e.line_end << "Ziel" << e.line_end;
}

struct Frame {
    double ms;
    long peak_kb, kept_kb;
};

std::optional<Frame> first_frame(const fs::path& home) {
    auto t0 = Clock::now();
    PtySession s(bench::menu_command(), bench::pty_environment(), bench::kRows, bench::kCols, home.string());
    std::optional<double> ms = bench::frame_end(s, 0, t0, "Ziel", 120s);
    std::optional<pid_t> menu = bench::find_in_tree(s.pid(), "menuneu");
    std::optional<long> peak, kept;
    if (menu) {
        peak = bench::status_kb(*menu, "VmHWM");
        kept = bench::status_kb(*menu, "VmRSS");
    }
    bench::leave(s);
    if (!ms || !peak || !kept) {
        std::fprintf(stderr, "%s: no first frame of the menu\n", home.c_str());
        return std::nullopt;
    }
    return Frame{*ms, *peak, *kept};
}

std::optional<bench::Finished> floor_scan(const fs::path& dat, const Encoding& e) {
    std::optional<bench::Finished> run =
        bench::run_to_end({bin_program("bench_fgets_floor"), dat.string(), std::string("Ziel:") + e.line_end}, "/dev/null");
    if (!run || run->status != 0) {
        std::fprintf(stderr, "the floor did not find Ziel: in %s\n", dat.c_str());
        return std::nullopt;
    }
    return run;
}

// The milliseconds the findings take to write to /dev/null, as the floor
// program measures them.
std::optional<double> findings_written(const fs::path& findings, const fs::path& took) {
    std::optional<bench::Finished> run =
        bench::run_to_end({bin_program("bench_fgets_floor"), "--write", findings.string()}, "/dev/null", took);
    double ns = -1;
    std::ifstream(took) >> ns;
    if (!run || run->status != 0 || ns < 0) return std::nullopt;
    return ns / 1e6;
}

std::optional<bench::Finished> check(const fs::path& home, const fs::path& output = "/dev/null") {
    std::optional<bench::Finished> run = bench::run_to_end({bin_program("menu"), "--check", home.string()}, output);
    if (!run || run->status > 1) {
        std::fprintf(stderr, "menu --check %s failed\n", home.c_str());
        return std::nullopt;
    }
    return run;
}

// The instructions the processes of `argv` and all below it ran, from the
// logs callgrind writes into `logs` (one per process, PREFIX.PID).
std::vector<std::string> under_callgrind(const fs::path& logs, const std::string& prefix,
                                         const std::vector<std::string>& argv) {
    std::vector<std::string> all{"valgrind", "--tool=callgrind", "--trace-children=yes",
                                 "--callgrind-out-file=/dev/null", "--log-file=" + (logs / prefix).string() + ".%p"};
    all.insert(all.end(), argv.begin(), argv.end());
    return all;
}

std::optional<double> instructions_logged(const fs::path& logs, const std::string& prefix) {
    double sum = 0;
    int processes = 0;
    for (const auto& entry : fs::directory_iterator(logs)) {
        if (entry.path().filename().string().rfind(prefix + ".", 0) != 0) continue;
        std::ifstream in(entry.path());
        bool counted = false;
        for (std::string line; std::getline(in, line);) {
            size_t at = line.find("Collected : ");
            if (at == std::string::npos) continue;
            sum += std::atof(line.c_str() + at + 12);
            counted = true;
        }
        if (!counted) return std::nullopt;  // a process that did not end normally
        ++processes;
    }
    if (processes == 0) return std::nullopt;
    return sum;
}

std::optional<double> frame_instructions(const fs::path& home, const fs::path& logs, const std::string& prefix) {
    {
        PtySession s(under_callgrind(logs, prefix, bench::menu_command()), bench::pty_environment(), bench::kRows,
                     bench::kCols, home.string());
        if (!bench::frame_end(s, 0, Clock::now(), "Ziel", 600s)) return std::nullopt;
        s.type("\x1b");
        if (s.wait(120s) < 0) return std::nullopt;
    }
    return instructions_logged(logs, prefix);
}

std::optional<double> run_instructions(const std::vector<std::string>& argv, const fs::path& logs,
                                       const std::string& prefix) {
    if (!bench::run_to_end(under_callgrind(logs, prefix, argv), "/dev/null")) return std::nullopt;
    return instructions_logged(logs, prefix);
}

int count_instructions(const fs::path& dir) {
    if (!bench::on_path("valgrind")) {
        std::fprintf(stderr, "valgrind is not installed\n");
        return 1;
    }
    fs::path logs = dir / "callgrind";
    fs::create_directories(logs);
    std::vector<bench::Figure> rows;
    for (const Encoding& e : kEncodings) {
        std::string n = e.name;
        fs::path large = dir / n / "large";
        std::optional<double> big = frame_instructions(large, logs, n + "-large"),
                              small = frame_instructions(dir / n / "small", logs, n + "-small"),
                              floor = run_instructions({bin_program("bench_fgets_floor"), (large / "MENU.DAT").string(),
                                                        std::string("Ziel:") + e.line_end},
                                                       logs, n + "-floor"),
                              checked = run_instructions({bin_program("menu"), "--check", large.string()}, logs,
                                                         n + "-check");
        bench::Figure frame{"large MENU.DAT " + n + ": first frame less a small one's (instructions)", "menu",
                            "fgets floor", {}, {}, std::nullopt},
            check{"menu --check, large " + n + " (instructions)", "menu --check", "fgets floor", {}, {}, std::nullopt};
        if (big && small) frame.add(*big - *small, floor);
        check.add(checked, floor);
        rows.push_back(frame);
        rows.push_back(check);
    }
    bench::report(rows);
    for (const bench::Figure& f : rows)
        if (f.subject_values.empty()) return 1;
    return 0;
}

struct Figures {
    bench::Figure frame, frame_memory, check, check_memory;
    bench::Series kept;
};

Figures figures_for(const Encoding& e) {
    std::string n = e.name;
    return {{"large MENU.DAT " + n + ": first frame less a small one's (ms)", "menu", "fgets floor", {}, {},
             Goal{Goal::ratio_at_most, 1.3}},
            {"large MENU.DAT " + n + ": peak memory of the menu (KB)", "menu", "fgets floor", {}, {},
             Goal{Goal::value_at_most, 8 * 1024}},
            {"menu --check, large " + n + " (ms)", "menu --check", "floor + findings written", {}, {},
             Goal{Goal::ratio_at_most, 2.0}},
            {"menu --check, large " + n + ": peak memory (KB)", "menu --check", "fgets floor", {}, {},
             Goal{Goal::value_at_most, 64 * 1024}},
            {}};
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 7;
    long sections = 0;
    bool instructions = false;
    if (!bench::parse_options(argc, argv,
                              {{"--repetitions", &repetitions}, {"--sections", &sections}, {"--instructions", &instructions}}))
        return 2;
    if (sections <= 0) sections = instructions ? 100000 : 1000000;
    bench::TempDir dir("lf");
    std::vector<Figures> all;
    for (const Encoding& e : kEncodings) {
        fs::create_directories(dir.path() / e.name / "large");
        fs::create_directories(dir.path() / e.name / "small");
        write_menu_dat(dir.path() / e.name / "large" / "MENU.DAT", e, sections);
        write_one_section(dir.path() / e.name / "small" / "MENU.DAT", e);
        all.push_back(figures_for(e));
    }
    if (instructions) return count_instructions(dir.path());
    for (const Encoding& e : kEncodings) {
        fs::path home = dir.path() / e.name / "large", findings = dir.path() / e.name / "findings.txt";
        // Each once first, not counted: the programs and the file in the page
        // cache; the check's findings kept for the floor to write.
        first_frame(home);
        first_frame(dir.path() / e.name / "small");
        floor_scan(home / "MENU.DAT", e);
        check(home, findings);
        std::ifstream in(findings);
        long lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        std::fprintf(stderr, "%s: MENU.DAT of %ld bytes, %ld lines of findings (%ld bytes)\n", e.name,
                     long(fs::file_size(home / "MENU.DAT")), lines, long(fs::file_size(findings)));
    }
    for (int r = 1; r <= repetitions; ++r) {
        for (size_t i = 0; i < std::size(kEncodings); ++i) {
            const Encoding& e = kEncodings[i];
            Figures& f = all[i];
            fs::path large = dir.path() / e.name / "large";
            std::optional<Frame> big = first_frame(large), small = first_frame(dir.path() / e.name / "small");
            std::optional<bench::Finished> floor = floor_scan(large / "MENU.DAT", e), checked = check(large);
            std::optional<double> written =
                findings_written(dir.path() / e.name / "findings.txt", dir.path() / e.name / "took.txt");
            std::optional<double> frame, peak, floor_ms, floor_kb, check_ms, check_kb, peer;
            if (big && small) frame = big->ms - small->ms;
            if (big) {
                peak = double(big->peak_kb);
                f.kept.values.push_back(double(big->kept_kb));
            }
            if (floor) {
                floor_ms = floor->wall_ms;
                floor_kb = double(floor->peak_kb);
            }
            if (checked) {
                check_ms = checked->wall_ms;
                check_kb = double(checked->peak_kb);
            }
            if (floor && written) peer = floor->wall_ms + *written;
            std::fprintf(stderr,
                         "repetition %d, %s: frame %.0f ms less %.1f ms, floor %.0f ms, check %.0f ms, findings "
                         "written %.1f ms\n",
                         r, e.name, big ? big->ms : 0, small ? small->ms : 0, floor_ms.value_or(0),
                         check_ms.value_or(0), written.value_or(0));
            f.frame.add(frame, floor_ms);
            f.frame_memory.add(peak, floor_kb);
            f.check.add(check_ms, peer);
            f.check_memory.add(check_kb, floor_kb);
        }
    }
    std::vector<bench::Figure> rows;
    for (const Figures& f : all)
        for (const bench::Figure* row : {&f.frame, &f.frame_memory, &f.check, &f.check_memory}) rows.push_back(*row);
    bench::report(rows);
    for (size_t i = 0; i < std::size(kEncodings); ++i)
        std::printf("(%s: the menu keeps %s KB while it runs; %ld filler sections)\n", kEncodings[i].name,
                    bench::cell(all[i].kept).c_str(), sections);
    std::printf("(%d repetitions, interleaved)\n", repetitions);
    for (const bench::Figure& f : rows)
        if (f.subject_values.empty()) return 1;
    return 0;
}
