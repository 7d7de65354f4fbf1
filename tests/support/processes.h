// The host's processes as /proc lists them, for tests of what a line leaves
// running or ends.
#pragma once
#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testing_pc {

// The text of /proc/PID/NAME, empty when it cannot be read. Read with read():
// a process that ends meanwhile fails the read (ESRCH), which a stream would
// throw for.
inline std::string proc_file(const char* pid, const char* name) {
    int fd = open((std::string("/proc/") + pid + "/" + name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf);
    close(fd);
    return n > 0 ? std::string(buf, size_t(n)) : "";
}

// Every process for which `wanted(pid, its /proc name)` holds.
template <typename Wanted>
std::vector<pid_t> processes_where(Wanted wanted) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    while (dirent* e = readdir(proc)) {
        pid_t pid = std::atoi(e->d_name);
        if (pid > 0 && wanted(e->d_name)) found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// The processes whose arguments are exactly `argv`.
inline std::vector<pid_t> processes_running(const std::vector<std::string>& argv) {
    std::string args;
    for (const std::string& a : argv) args += a + '\0';
    return processes_where([&](const char* pid) { return proc_file(pid, "cmdline") == args; });
}

// The children of `parent` that have not ended yet.
inline std::vector<pid_t> children_of(pid_t parent) {
    return processes_where([&](const char* pid) {
        std::string stat = proc_file(pid, "stat");
        size_t name_end = stat.rfind(')');  // the name may hold blanks and parentheses
        if (name_end == std::string::npos || name_end + 4 >= stat.size()) return false;
        char state = stat[name_end + 2];
        return state != 'Z' && std::atoi(stat.c_str() + name_end + 4) == parent;
    });
}

}  // namespace testing_pc
