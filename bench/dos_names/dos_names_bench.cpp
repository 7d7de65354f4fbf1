// DOS's view of a large host directory (BENCH_DIR, default /usr/bin): the
// listing a wildcard walks, and the lookup of names a program asks for, once
// for a PC without own hand-over copies and once for one that keeps them
// (every listing and every MENU2.BAT lookup then asks for them too).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pc/dos/handover_files.h"
#include "pc/dos/names.h"

namespace {

std::string bench_dir() {
    const char* d = std::getenv("BENCH_DIR");
    return d && *d ? d : "/usr/bin";
}

// A state directory of the PC's own copies for the run, removed at its end.
struct OwnCopies {
    OwnCopies() {
        dir = std::filesystem::temp_directory_path() / ("bench-dos-names-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    ~OwnCopies() {
        close(fd);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    int fd;
};

void with_own_copies(benchmark::State& state) {
    static OwnCopies own;
    pc::keep_own_copies_in(state.range(0) ? own.fd : -1);
    state.SetLabel(state.range(0) ? "own copies" : "no own copies");
}

void BM_Listing(benchmark::State& state) {
    with_own_copies(state);
    std::string dir = bench_dir();
    for (auto _ : state) benchmark::DoNotOptimize(pc::dos_directory(dir));
}

// A name of ASCII letters that no entry has, in any case: every entry is
// looked at.
void BM_LookupMiss(benchmark::State& state) {
    with_own_copies(state);
    std::string dir = bench_dir();
    for (auto _ : state) benchmark::DoNotOptimize(pc::resolve_dos_name(dir, "NOSUCH.XYZ"));
}

void BM_LookupHandoverFile(benchmark::State& state) {
    with_own_copies(state);
    std::string dir = bench_dir();
    for (auto _ : state) benchmark::DoNotOptimize(pc::resolve_dos_name(dir, "MENU2.BAT"));
}

BENCHMARK(BM_Listing)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupMiss)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupHandoverFile)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
