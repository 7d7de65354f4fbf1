// The footprint: the proportional set size summed over the session's
// processes (the program in the pseudo-terminal and all below it) at the idle
// menu after one restart cycle, for both editions through `menu`, beside the
// dialog loop's after one cycle, in the same repetitions; and, given the
// package, its Installed-Size beside dialog's.
//
//   bench_footprint [--repetitions N] [--deb PACKAGE.deb]
#include <cstdio>

#include "bench/common/figures.h"
#include "bench/common/options.h"
#include "bench/common/processes.h"
#include "bench/common/pty_menus.h"

namespace {

namespace fs = std::filesystem;
using bench::Clock;
using bench::PtySession;
using namespace std::chrono_literals;

// Measures one session while it is still running: waits for the first frame holding "Nichts", goes
// through one cycle, then sums over the process tree. The result is empty when the frame or the
// cycle fails, so a failed run is never taken for 0 KB.
std::optional<double> session_pss(const std::vector<std::string>& argv, const fs::path& cwd, bool menu) {
    PtySession s(argv, bench::pty_environment(), bench::kRows, bench::kCols, cwd.string());
    std::optional<double> kb;
    if (bench::frame_end(s, 0, Clock::now(), "Nichts")) {
        if (menu) bench::bar_to_nichts(s);
        s.read_until_quiet(bench::kQuiet, 2s);
        if (bench::cycle(s)) {
            // PSS charges a page shared by n processes as 1/n to each, so the sum counts pages
            // shared within the session once. A process without a reading is left out of the sum
            // and does not void it.
            double sum = 0;
            for (pid_t p : bench::process_tree(s.pid()))
                if (std::optional<long> pss = bench::pss_kb(p)) sum += double(*pss);
            kb = sum;
        }
    }
    if (!kb) std::fprintf(stderr, "%s in %s: no idle menu after a cycle\n", argv[0].c_str(), cwd.c_str());
    // Reached on success and on failure alike, and only after the sum is taken, since the
    // processes must be alive to be read.
    bench::leave(s);
    return kb;
}

std::optional<double> number(const std::string& text) {
    // atof gives 0 for text that is no number, so anything but digits is refused first: "1480"
    // gives 1480, while "", "-5" and "1480 KB" give no value.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::atof(text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 7;
    std::string deb;
    if (!bench::parse_options(argc, argv, {{"--repetitions", &repetitions}, {"--deb", &deb, "PACKAGE.deb"}})) return 2;
    bench::TempDir dir("fp");
    bench::make_home(dir.path() / "restart", bench::Edition::restarting);
    bench::make_home(dir.path() / "resident", bench::Edition::resident);
    bool dialog = bench::dialog_installed();
    std::string peer = dialog ? "dialog loop" : "";
    bench::Goal pss_goal{bench::Goal::ratio_at_most, 1.2};
    bench::Figure restarting{"session PSS after a cycle, restarting edition (KB)", "menu", peer, {}, {}, pss_goal},
        resident{"session PSS after a cycle, resident edition (KB)", "menu", peer, {}, {}, pss_goal};
    for (int r = 1; r <= repetitions; ++r) {
        // d stays empty without dialog; otherwise one dialog run per repetition is the peer of
        // both editions.
        std::optional<double> a = session_pss(bench::menu_command(), dir.path() / "restart", true), d,
                              b = session_pss(bench::menu_command(), dir.path() / "resident", true);
        if (dialog) d = session_pss(bench::dialog_loop(), dir.path(), false);
        restarting.add(a, d);
        resident.add(b, d);
    }
    std::vector<bench::Figure> figures{restarting, resident};
    if (!deb.empty()) {
        bench::Figure size{"installed size (KB, Installed-Size)", "package", dialog ? "dialog" : "", {}, {},
                           bench::Goal{bench::Goal::value_at_most, 1500}};
        // The single quotes keep a shell from expanding ${Installed-Size}, which dpkg-query fills
        // in itself.
        std::optional<double> ours = number(bench::output_of("dpkg-deb -f '" + deb + "' Installed-Size")),
                              theirs = number(bench::output_of("dpkg-query -W -f='${Installed-Size}' dialog"));
        if (!ours) std::fprintf(stderr, "%s: no Installed-Size\n", deb.c_str());
        size.add(ours, theirs);
        figures.push_back(size);
    }
    bench::report(figures);
    std::printf("(%d repetitions, interleaved; 1.5 MB taken as 1500 KB of Installed-Size)\n", repetitions);
    // Only a figure without any value of the menu's own fails the run; a missing peer or a missed
    // goal leaves the status at 0.
    for (const bench::Figure& f : figures)
        if (f.subject_values.empty()) return 1;
    return 0;
}
