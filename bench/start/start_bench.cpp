// The start: from the exec of `menu` (restarting edition, in the bench's
// home) to the last byte of its first complete frame, beside `dialog --menu`
// with the same six items, in the same repetitions. Each repetition starts
// each `--starts` times, in turn; its figure is their median.
//
//   bench_start [--repetitions N] [--starts N]
#include <cstdio>

#include "bench/common/figures.h"
#include "bench/common/options.h"
#include "bench/common/processes.h"
#include "bench/common/pty_menus.h"

namespace {

using bench::Clock;
using bench::PtySession;
using namespace std::chrono_literals;

// The time from just before the fork that execs `argv` to the last byte of
// its first frame.
std::optional<double> start(const std::vector<std::string>& argv, const std::string& cwd) {
    auto t0 = Clock::now();
    PtySession s(argv, bench::pty_environment(), bench::kRows, bench::kCols, cwd);
    std::optional<double> ms = bench::frame_end(s, 0, t0, "Nichts");
    if (!ms) std::fprintf(stderr, "%s: no first frame\n", argv[0].c_str());
    bench::leave(s);
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 7, starts = 3;
    if (!bench::parse_options(argc, argv, {{"--repetitions", &repetitions}, {"--starts", &starts}})) return 2;
    bench::TempDir dir("st");
    std::string home = (dir.path() / "home").string();
    bench::make_home(home, bench::Edition::restarting);
    bool dialog = bench::dialog_installed();
    bench::Figure figure{"start to first frame (ms)", "menu", dialog ? "dialog --menu" : "", {}, {},
                         bench::Goal{bench::Goal::ratio_at_most, 1.3}};
    start(bench::menu_command(), home);
    if (dialog) start(bench::dialog_menu(), home);
    for (int r = 1; r <= repetitions; ++r) {
        bench::Series menu, peer;
        for (int i = 0; i < starts; ++i) {
            if (auto ms = start(bench::menu_command(), home)) menu.values.push_back(*ms);
            if (!dialog) continue;
            if (auto ms = start(bench::dialog_menu(), home)) peer.values.push_back(*ms);
        }
        std::optional<double> m, p;
        if (int(menu.values.size()) == starts) m = menu.median();
        if (int(peer.values.size()) == starts) p = peer.median();
        std::fprintf(stderr, "repetition %d: menu %.2f ms, dialog %.2f ms\n", r, m.value_or(0), p.value_or(0));
        figure.add(m, p);
    }
    bench::report({figure});
    std::printf("(each repetition the median of %d starts of each; %d repetitions, interleaved)\n", starts,
                repetitions);
    return figure.subject_values.empty() ? 1 : 0;
}
