// The bytes the menu sends for its first frame on the demo (everything
// written to the pseudo-terminal from the start to the frame's last byte) and
// for a full redraw (everything after the terminal is resized from 81 x 25
// back to 80 x 25), beside dialog --menu's, in the same repetitions.
//
//   bench_frame_bytes [--repetitions N]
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

struct Bytes {
    double first, redraw;
};

// `marker` is a text of the first frame, drawn with it. The menu must send
// its frame again after the resize; dialog, whose box stands in the same
// cells at 81 and at 80 columns, may rightly send nothing.
std::optional<Bytes> frame_bytes(const std::vector<std::string>& argv, const fs::path& cwd, const std::string& marker,
                                 bool must_redraw) {
    PtySession s(argv, bench::pty_environment(), bench::kRows, bench::kCols, cwd.string());
    if (!bench::frame_end(s, 0, Clock::now(), marker)) {
        std::fprintf(stderr, "%s: no first frame\n", argv[0].c_str());
        return std::nullopt;
    }
    Bytes b{double(s.output().size()), 0};
    s.resize(bench::kRows, bench::kCols + 1);
    s.read_until_quiet(bench::kQuiet, 5s);
    size_t before = s.output().size();
    s.resize(bench::kRows, bench::kCols);
    s.read_until_quiet(bench::kQuiet, 5s);
    b.redraw = double(s.output().size() - before);
    bench::leave(s);
    if (must_redraw && b.redraw == 0) {
        std::fprintf(stderr, "%s: no redraw after the resize\n", argv[0].c_str());
        return std::nullopt;
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    int repetitions = 7;
    if (!bench::parse_options(argc, argv, {{"--repetitions", &repetitions}})) return 2;
    bench::TempDir dir("fb");
    fs::path home = dir.path() / "demo";
    fs::copy(BENCH_DEMO_DIR, home, fs::copy_options::recursive);
    bool dialog = bench::dialog_installed();
    std::string peer = dialog ? "dialog --menu" : "";
    bench::Goal at_most_1000{bench::Goal::value_at_most, 1000};
    bench::Figure first{"bytes of the first frame, demo", "menu", peer, {}, {}, at_most_1000},
        redraw{"bytes of a full redraw (81x25 to 80x25), demo", "menu", peer, {}, {}, at_most_1000};
    for (int r = 1; r <= repetitions; ++r) {
        std::optional<Bytes> m = frame_bytes(bench::menu_command(), home, "Kleine Helfer", true), d;
        if (dialog) d = frame_bytes(bench::dialog_menu(), dir.path(), "Nichts", false);
        first.add(m ? std::optional(m->first) : std::nullopt, d ? std::optional(d->first) : std::nullopt);
        redraw.add(m ? std::optional(m->redraw) : std::nullopt, d ? std::optional(d->redraw) : std::nullopt);
    }
    bench::report({first, redraw});
    std::printf("(%d repetitions, interleaved)\n", repetitions);
    return first.subject_values.empty() || redraw.subject_values.empty() ? 1 : 0;
}
