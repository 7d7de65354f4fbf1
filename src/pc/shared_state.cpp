#include "pc/shared_state.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/process_identity.h"
#include "pc/state_bounds.h"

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
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "others can write it";
    if (st.st_size != off_t(sizeof(State)))
        return "it holds " + std::to_string(st.st_size) + " bytes, a machine state has " +
               std::to_string(sizeof(State));
    StateHeader head;
    if (pread(fd, &head, sizeof head, 0) != ssize_t(sizeof head)) return "its header cannot be read";
    if (head.magic != kStateMagic) return "it is not a machine state file";
    if (head.version != kStateVersion)
        return "it was written by another version of the machine (version " + std::to_string(head.version) +
               ", this machine has " + std::to_string(kStateVersion) + ")";
    if (head.size != sizeof(State)) return "its header gives a different size";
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
    why = state_bounds_fault(*s);
    if (!why.empty()) refuse(path, why);
    return s;
}

// A state file's name is the prefix and mkstemp's six characters: nothing
// else the PC keeps in the directory is ever looked at.
constexpr char kStatePrefix[] = "pc-state-";
constexpr size_t kStateNameSuffix = 6;

bool state_file_name(const char* name) {
    const size_t prefix = sizeof kStatePrefix - 1;
    if (std::strncmp(name, kStatePrefix, prefix) != 0 || std::strlen(name) != prefix + kStateNameSuffix) return false;
    for (const char* c = name + prefix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// True for a state file of this user, of a version that names its creator,
// whose creator has ended. A file whose header is not written yet (a PC
// starting this moment) names none and stays.
bool left_by_a_gone_creator(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) return false;
    StateHeader head;
    if (pread(fd, &head, sizeof head, 0) != ssize_t(sizeof head)) return false;
    if (head.magic != kStateMagic || head.version < kFirstVersionWithCreator || off_t(head.size) != st.st_size)
        return false;
    return process_gone(head.creator);
}

// State files are removed by their creators on every way out but SIGKILL
// (and a host that goes down): what such a creator left, the next PC to
// start in the same directory removes.
void remove_stale_states(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!state_file_name(e->d_name)) continue;
        int fd = openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        bool stale = left_by_a_gone_creator(fd);
        close(fd);
        if (stale) unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

State* create(const Options& opts) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = usable_dir(runtime) ? runtime : "/tmp";
    if (dir.size() + sizeof kStatePrefix + kStateNameSuffix >= sizeof g_created_path) dir = "/tmp";
    remove_stale_states(dir);
    std::string path = dir + "/" + kStatePrefix + "XXXXXX";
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
    s->header.creator = this_process();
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
