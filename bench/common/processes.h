// Processes as the benchmarks see them from outside: a program run to its end
// with its wall time and peak memory, and the memory of a running session's
// processes from /proc.
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace bench {

struct Finished {
    double wall_ms;  // from just before the fork to the reaping
    long peak_kb;    // the largest resident set the process had (not its children's)
    int status;      // its exit status, 128 + N after signal N
};

// Runs `argv` with standard input from /dev/null, standard output into
// `output` and standard error into `errors` (paths; /dev/null throws away).
// Nothing when it cannot be started.
std::optional<Finished> run_to_end(const std::vector<std::string>& argv, const std::string& output,
                                   const std::string& errors = "/dev/null");

// `pid` and every process below it.
std::vector<pid_t> process_tree(pid_t pid);
// The first process in `pid`'s tree whose name is `name`.
std::optional<pid_t> find_in_tree(pid_t pid, const std::string& name);
// A field of /proc/PID/status in kB ("VmHWM", "VmRSS").
std::optional<long> status_kb(pid_t pid, const std::string& field);
// The proportional set size of a process in kB: its private pages, and each
// shared page divided by the number of processes sharing it.
std::optional<long> pss_kb(pid_t pid);
// What a shell line prints on standard output, the last line end cut.
std::string output_of(const std::string& shell_line);
bool on_path(const std::string& program);

}  // namespace bench
