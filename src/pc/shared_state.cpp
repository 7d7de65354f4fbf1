#include "pc/shared_state.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace pc {
namespace {

// The created file's path, kept in a fixed buffer so that a signal handler
// can remove it.
char g_created_path[kHostPathMax];

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "emulated PC: the machine state file %s cannot be used: %s\n", path.c_str(),
                 why.c_str());
    std::_Exit(kExitBadState);
}

State* map_fd(int fd) {
    void* p = mmap(nullptr, sizeof(State), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<State*>(p);
}

bool usable_dir(const char* dir) {
    struct stat st;
    return dir && dir[0] == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == geteuid() && access(dir, W_OK | X_OK) == 0;
}

// Why the open file `fd` is not a state file of this machine; empty when it is.
std::string state_file_fault(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return std::string("it cannot be examined (") + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (st.st_uid != geteuid()) return "it belongs to another user";
    if (st.st_size != off_t(sizeof(State)))
        return "it holds " + std::to_string(st.st_size) + " bytes, a machine state has " +
               std::to_string(sizeof(State));
    uint32_t head[3];
    if (pread(fd, head, sizeof head, 0) != ssize_t(sizeof head)) return "its header cannot be read";
    if (head[0] != kStateMagic) return "it is not a machine state file";
    if (head[1] != kStateVersion)
        return "it was written by another version of the machine (version " + std::to_string(head[1]) +
               ", this machine has " + std::to_string(kStateVersion) + ")";
    if (head[2] != sizeof(State)) return "its header gives a different size";
    return "";
}

State* join(const char* path) {
    int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) refuse(path, std::string("it cannot be opened (") + std::strerror(errno) + ")");
    std::string why = state_file_fault(fd);
    if (!why.empty()) refuse(path, why);
    State* s = map_fd(fd);
    close(fd);
    if (!s) refuse(path, std::string("it cannot be mapped (") + std::strerror(errno) + ")");
    return s;
}

State* create(const Options& opts) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = usable_dir(runtime) ? runtime : "/tmp";
    std::string path = dir + "/pc-state-XXXXXX";
    if (path.size() >= sizeof g_created_path) path = "/tmp/pc-state-XXXXXX";
    std::vector<char> name(path.begin(), path.end());
    name.push_back(0);
    int fd = mkstemp(name.data());  // O_EXCL, mode 0600, a name nobody can guess
    if (fd < 0) refuse(path, std::string("it cannot be created (") + std::strerror(errno) + ")");
    std::memcpy(g_created_path, name.data(), name.size());
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (ftruncate(fd, sizeof(State)) != 0) {
        int err = errno;
        remove_created_state();
        refuse(name.data(), std::string("it cannot be sized (") + std::strerror(err) + ")");
    }
    State* s = map_fd(fd);
    close(fd);
    if (!s) {
        int err = errno;
        remove_created_state();
        refuse(name.data(), std::string("it cannot be mapped (") + std::strerror(err) + ")");
    }
    power_on(*s, opts);
    setenv(kStateVariable, name.data(), 1);
    return s;
}

}  // namespace

State* map_shared_state(const Options& opts) {
    const char* named = std::getenv(kStateVariable);
    return named && *named ? join(named) : create(opts);
}

bool created_shared_state() { return g_created_path[0] != 0; }

void remove_created_state() {
    if (!g_created_path[0]) return;
    unlink(g_created_path);
    g_created_path[0] = 0;
}

}  // namespace pc
