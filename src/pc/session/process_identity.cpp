#include "pc/session/process_identity.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pc {
namespace {

struct ProcStat {
    char state = 0;
    uint64_t start_ticks = 0;
};

// /proc/PID/stat. The state is the first field after the command's name in
// parentheses; the name may hold anything, so the last ')' ends it. The
// start time is the 19th field after the state.
bool read_stat(int32_t pid, ProcStat& out) {
    std::string path = "/proc/" + std::to_string(pid) + "/stat";
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[1024];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0) return false;
    buf[n] = 0;
    char* p = std::strrchr(buf, ')');
    if (!p || p[1] != ' ') return false;
    p += 2;
    out.state = *p;
    for (int field = 1; field < 20; ++field) {
        p = std::strchr(p, ' ');
        if (!p) return false;
        ++p;
    }
    char* end = nullptr;
    out.start_ticks = std::strtoull(p, &end, 10);
    return end != p;
}

// This process's pid namespace, looked up once: a process keeps its own.
uint64_t own_pid_namespace() {
    static const uint64_t ns = [] {
        struct stat st;
        return stat("/proc/self/ns/pid", &st) == 0 ? uint64_t(st.st_ino) : 0;
    }();
    return ns;
}

}  // namespace

ProcessIdentity this_process() {
    ProcessIdentity p{};
    p.pid = int32_t(getpid());
    ProcStat st;
    if (read_stat(p.pid, st)) p.start_ticks = st.start_ticks;
    p.pid_namespace = own_pid_namespace();
    return p;
}

bool process_gone(const ProcessIdentity& p) {
    if (p.pid <= 0) return false;
    if (p.pid_namespace != 0 && p.pid_namespace != own_pid_namespace()) return false;
    if (kill(pid_t(p.pid), 0) != 0 && errno == ESRCH) return true;
    ProcStat st;
    if (!read_stat(p.pid, st)) return false;
    if (st.state == 'Z' || st.state == 'X') return true;
    return p.start_ticks != 0 && st.start_ticks != p.start_ticks;
}

}  // namespace pc
