// The lookup of the last section of a MENU.DAT of 10 000 sections (about
// 1 MB) from the file's start, against reading the same file line by line
// through the same stream. The lookup reads every line once, and should cost
// at most twice the plain read; the ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/common/pty_menus.h"
#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/core/options.h"
#include "pc/hardware/power_on.h"
#include "pc/seam.h"

namespace {

constexpr int kSections = 10000;

std::string section_name(int i) { return "Abschnitt " + std::to_string(i); }

// Sections of eight entries each, about 107 bytes a section.
void write_menu_dat(const std::string& dir) {
    std::ofstream out(dir + "/MENU.DAT", std::ios::binary);
    for (int i = 1; i <= kSections; ++i) {
        out << section_name(i) << ":\r\n";
        for (int k = 1; k <= 8; ++k) out << "Eintrag " << k << "\r\n";
        out << "\r\n";
    }
}

// The folder's name is one DOS holds as it is: the PC opens the file through
// DOS's view of the path.
struct File {
    File() {
        write_menu_dat(dir.path());
        pc::reset_machine(pc::Options{});
        menudat = dos::fopen((dir.path().string() + "/MENU.DAT").c_str(), "r");
        if (!menudat) {
            std::fprintf(stderr, "the PC cannot open %s/MENU.DAT\n", dir.path().c_str());
            std::exit(1);
        }
        datlaenge = filesize(menudat);
    }
    ~File() { dos::fclose(menudat); }
    bench::TempDir dir{"fs"};
};

File& file() {
    static File f;
    return f;
}

void BM_FindLastSection(benchmark::State& state) {
    file();
    std::string last = section_name(kSections);
    for (auto _ : state) {
        dos::rewind(menudat);
        benchmark::DoNotOptimize(findsection(last.c_str()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * datlaenge);
}

void BM_PlainLineRead(benchmark::State& state) {
    file();
    char line[kLineSize];
    for (auto _ : state) {
        dos::rewind(menudat);
        long lines = 0;
        while (dos::fgets(line, kLineRead, menudat)) ++lines;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * datlaenge);
}

// Both reads one after the other in every iteration, so that a change of the
// machine's load during the run touches both alike; the ratio is a counter.
void BM_LookupOverPlainRead(benchmark::State& state) {
    file();
    std::string last = section_name(kSections);
    char line[kLineSize];
    double lookup = 0, plain = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        dos::rewind(menudat);
        benchmark::DoNotOptimize(findsection(last.c_str()));
        auto t1 = std::chrono::steady_clock::now();
        dos::rewind(menudat);
        while (dos::fgets(line, kLineRead, menudat)) benchmark::ClobberMemory();
        auto t2 = std::chrono::steady_clock::now();
        lookup += std::chrono::duration<double>(t1 - t0).count();
        plain += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = lookup / plain;
}

BENCHMARK(BM_FindLastSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupOverPlainRead)->Unit(benchmark::kMillisecond);

// Keeps the interleaved ratio: the median when repetitions are asked for
// (--benchmark_repetitions), else the one run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_name.function_name != "BM_LookupOverPlainRead") continue;
            auto it = r.counters.find("ratio");
            if (it == r.counters.end()) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") median = it->second;
            else if (r.run_type == Run::RT_Iteration) last = it->second;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ratio() const { return median > 0 ? median : last; }
    double median = 0, last = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (reporter.ratio() > 0)
        std::printf("MENU.DAT of %ld bytes; findsection / plain line read: %.2f (at most 2 wanted)\n",
                    long(datlaenge), reporter.ratio());
    benchmark::Shutdown();
}
