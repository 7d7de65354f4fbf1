/*
 * Runs programs and reads what the kernel tells about them. run_to_end forks, redirects and
 * executes a program, then takes its time and memory as it reaps it; the /proc readers share
 * field_kb, and the tree functions build on the terminal tests' process helpers. Failures come
 * back as empty results rather than exceptions of their own.
 */
#include "bench/common/processes.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/terminal/pty_session.h"

namespace bench {

std::optional<Finished> run_to_end(const std::vector<std::string>& argv, const std::string& output,
                                   const std::string& errors) {
    std::vector<char*> args;
    // The pointers lead into the caller's strings, which outlive the call; execvp needs the null
    // pointer after the last.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY), out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
            err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // _exit keeps the child from flushing stdio buffers copied from the parent or running its
        // exit handlers. Status 126 reaches the caller as a Finished, unlike 127.
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        execvp(args[0], args.data());
        _exit(127);
    }
    int st = 0;
    rusage use{};
    // wait4 reaps this one child and yields its own resource usage; a wait interrupted by a signal
    // is taken up again.
    while (wait4(pid, &st, 0, &use) < 0)
        if (errno != EINTR) return std::nullopt;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    // 127 is what the child exits with when execvp fails, so a program that itself ends with 127
    // is also reported as not started.
    if (status == 127) return std::nullopt;
    return Finished{ms, use.ru_maxrss, status};
}

std::vector<pid_t> process_tree(pid_t pid) {
    std::vector<pid_t> all{pid};
    for (pid_t p : terminal_test::descendants(pid)) all.push_back(p);
    return all;
}

std::optional<pid_t> find_in_tree(pid_t pid, const std::string& name) {
    for (pid_t p : process_tree(pid))
        if (terminal_test::process_name(p) == name) return p;
    return std::nullopt;
}

namespace {

std::optional<long> field_kb(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    std::string line;
    // The colon keeps "Pss" from matching a longer name such as "Pss_Anon". atol skips the blanks
    // and stops before the unit: "VmRSS:  5120 kB" gives 5120. A file that cannot be opened yields
    // no line and so no value.
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return std::nullopt;
}

}  // namespace

std::optional<long> status_kb(pid_t pid, const std::string& field) {
    return field_kb("/proc/" + std::to_string(pid) + "/status", field);
}

std::optional<long> pss_kb(pid_t pid) { return field_kb("/proc/" + std::to_string(pid) + "/smaps_rollup", "Pss"); }

std::string output_of(const std::string& shell_line) {
    // Stays empty when the shell cannot be started; otherwise all newlines at the end are dropped,
    // not just one.
    std::string text;
    if (FILE* p = popen(shell_line.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
        pclose(p);
    }
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream in(path ? path : "");
    std::string dir;
    while (std::getline(in, dir, ':'))
        if (access((dir + "/" + program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace bench
