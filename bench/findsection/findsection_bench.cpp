// The lookup of the last section of a MENU.DAT of 10 000 sections (about
// 1 MB) from the file's start, against reading the same file line by line
// through the same stream. The lookup reads every line once, and should cost
// at most twice the plain read; the ratio is printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/machine.h"

namespace {

constexpr int kSections = 10000;

std::string section_name(int i) { return "Abschnitt " + std::to_string(i); }

// Sections of six entries each, about 100 bytes a section.
std::string write_menu_dat() {
    std::string dir = std::filesystem::temp_directory_path() / ("bench-findsection-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream out(dir + "/MENU.DAT", std::ios::binary);
    for (int i = 1; i <= kSections; ++i) {
        out << section_name(i) << ":\r\n";
        for (int k = 1; k <= 6; ++k) out << "Eintrag " << k << "\r\n";
        out << "\r\n";
    }
    return dir;
}

struct File {
    File() {
        dir = write_menu_dat();
        pc::reset_machine(pc::Options{});
        menudat = dos::fopen((dir + "/MENU.DAT").c_str(), "r");
        datlaenge = filesize(menudat);
    }
    ~File() {
        dos::fclose(menudat);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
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

BENCHMARK(BM_FindLastSection)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLineRead)->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) seconds[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto lookup = reporter.seconds.find("BM_FindLastSection");
    auto plain = reporter.seconds.find("BM_PlainLineRead");
    if (lookup != reporter.seconds.end() && plain != reporter.seconds.end())
        std::printf("findsection / plain line read: %.2f (at most 2 wanted)\n", lookup->second / plain->second);
    benchmark::Shutdown();
}
