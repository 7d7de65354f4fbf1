#include "pc/session/state_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pc/core/fault.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/handover_files.h"
#include "pc/hardware/power_on.h"
#include "pc/session/process_identity.h"

namespace pc {
namespace {

// The state directory this program created (the state file and the PC's own
// hand-over copies), kept in a fixed buffer so that a signal handler can
// remove it.
char g_created_dir[kHostPathMax];
constexpr const char* kStateFileName = "/state";

[[noreturn]] void refuse(const std::string& path, const std::string& why) {
    say_state_unusable(path, why);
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

// Why the open file `fd` is no regular file of this user (`st` gets its
// status); empty when it is one.
std::string ownership_fault(int fd, struct stat& st) {
    if (fstat(fd, &st) != 0) return std::string("it cannot be examined (") + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (st.st_uid != geteuid()) return "it belongs to another user";
    return "";
}

// Why the start of the open file `fd` is no state file's header (`head` gets
// it); empty when it is one, of whatever version.
std::string header_fault(int fd, StateHeader& head) {
    if (pread(fd, &head, sizeof head, 0) != ssize_t(sizeof head)) return "its header cannot be read";
    if (head.magic != kStateMagic) return "it is not a machine state file";
    return "";
}

// Why the open file `fd` is not a state file of this machine and these
// front-ends; empty when it is.
std::string state_file_fault(int fd, const FrontendLayout& layout) {
    struct stat st;
    std::string why = ownership_fault(fd, st);
    if (!why.empty()) return why;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "others can write it";
    if (st.st_size != off_t(sizeof(State)))
        return "it holds " + std::to_string(st.st_size) + " bytes, a machine state has " +
               std::to_string(sizeof(State));
    StateHeader head;
    why = header_fault(fd, head);
    if (!why.empty()) return why;
    if (head.version != kStateVersion)
        return "it was written by another version of the machine (version " + std::to_string(head.version) +
               ", this machine has " + std::to_string(kStateVersion) + ")";
    if (head.size != sizeof(State)) return "its header gives a different size";
    if (head.frontend_size != layout.size || head.frontend_version != layout.version)
        return "its front-ends' block is laid out by another version (version " +
               std::to_string(head.frontend_version) + " of " + std::to_string(head.frontend_size) +
               " bytes, these front-ends have version " + std::to_string(layout.version) + " of " +
               std::to_string(layout.size) + ")";
    return "";
}

// The directory of the state file keeps the PC's own hand-over copies: it
// must be this user's and closed to others.
std::string state_dir_fault(const std::string& dir) {
    struct stat st;
    if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "its directory cannot be examined";
    if (st.st_uid != geteuid()) return "its directory belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "its directory can be written by others";
    return "";
}

std::string directory_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

State* join(const char* path, const FrontendLayout& layout) {
    int fd = open(path, O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) refuse(path, std::string("it cannot be opened (") + std::strerror(errno) + ")");
    std::string why = state_file_fault(fd, layout);
    if (why.empty()) why = state_dir_fault(directory_of(path));
    if (!why.empty()) refuse(path, why);
    State* s = map_fd(fd);
    close(fd);
    if (!s) refuse(path, std::string("it cannot be mapped (") + std::strerror(errno) + ")");
    why = state_bounds_fault(*s);
    if (!why.empty()) refuse(path, why);
    keep_own_copies_in(directory_of(path));
    return s;
}

// Empties the directory open as `fd`, and the folders in it `depth` levels
// down, with system calls alone: a signal handler may run it.
void empty_directory(int fd, int depth) {
    struct Entry {
        uint64_t ino;
        int64_t off;
        unsigned short reclen;
        unsigned char type;
        char name[1];
    };
    alignas(8) char buf[4096];
    for (bool removed = true; removed;) {
        removed = false;
        lseek(fd, 0, SEEK_SET);
        long n = syscall(SYS_getdents64, fd, buf, sizeof buf);
        for (long at = 0; at < n;) {
            const Entry* e = reinterpret_cast<const Entry*>(buf + at);
            at += e->reclen;
            const char* nm = e->name;
            if (nm[0] == '.' && (nm[1] == 0 || (nm[1] == '.' && nm[2] == 0))) continue;
            if (e->type == DT_DIR && depth > 0) {
                int sub = openat(fd, nm, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                if (sub >= 0) {
                    empty_directory(sub, depth - 1);
                    close(sub);
                }
                removed |= unlinkat(fd, nm, AT_REMOVEDIR) == 0;
            } else {
                removed |= unlinkat(fd, nm, 0) == 0;
            }
        }
    }
}

// A state directory's name is the prefix and mkdtemp's six characters:
// nothing else in the directory is ever looked at.
constexpr char kStatePrefix[] = "pc-state-";
constexpr size_t kStateNameSuffix = 6;

bool is_state_dir_name(const char* name) {
    const size_t prefix = sizeof kStatePrefix - 1;
    if (std::strncmp(name, kStatePrefix, prefix) != 0 || std::strlen(name) != prefix + kStateNameSuffix) return false;
    for (const char* c = name + prefix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// True for a state file of this user, of a version that names its creator,
// whose creator has ended. A file whose header is not written yet (a PC
// starting this moment) names none and stays.
bool is_stale_state_file(int fd) {
    struct stat st;
    StateHeader head;
    if (!ownership_fault(fd, st).empty() || !header_fault(fd, head).empty()) return false;
    if (head.version < kFirstVersionWithCreator || off_t(head.size) != st.st_size) return false;
    return process_gone(head.creator);
}

// A state directory of this user, closed to others, whose state file's
// creator has ended; its descriptor stays open in `fd`.
bool is_stale_state_dir(int parent, const char* name, int& fd) {
    fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) return false;
    int state = openat(fd, kStateFileName + 1, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (state < 0) return false;
    bool stale = is_stale_state_file(state);
    close(state);
    return stale;
}

// State directories are removed by their creators on every way out but
// SIGKILL (and a host that goes down). What such a creator left, the next
// PC to start in the same directory removes, its own hand-over copies too.
// (A state file of an older machine, beside them, goes the same way.)
void remove_stale_states(const std::string& dir) {
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (!is_state_dir_name(e->d_name)) continue;
        int fd;
        if (is_stale_state_dir(dirfd(d), e->d_name, fd)) {
            empty_directory(fd, 1);
            unlinkat(dirfd(d), e->d_name, AT_REMOVEDIR);
        } else if (fd < 0) {
            fd = openat(dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0 && is_stale_state_file(fd)) unlinkat(dirfd(d), e->d_name, 0);
        }
        if (fd >= 0) close(fd);
    }
    closedir(d);
}

// Ends a start whose state could not be made (`what` failed with `err`),
// removing what was made of it: a full disk says where room is missing.
[[noreturn]] void stop_creating(const std::string& parent, const std::string& path, const std::string& what, int err) {
    remove_created_state();
    if (err == ENOSPC || err == EDQUOT) {
        std::fprintf(stderr,
                     "emulated PC: there is no room for the machine state in %s (%s); free some space there or "
                     "name another directory in XDG_RUNTIME_DIR\n",
                     parent.c_str(), std::strerror(err));
        std::_Exit(kExitBadState);
    }
    refuse(path, what + " (" + std::strerror(err) + ")");
}

State* create(const Options& opts, const FrontendLayout& layout) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string parent = usable_dir(runtime) ? runtime : "/tmp";
    std::string dir = parent + "/pc-state-XXXXXX";
    if (dir.size() + std::strlen(kStateFileName) >= sizeof g_created_dir) {
        parent = "/tmp";
        dir = "/tmp/pc-state-XXXXXX";
    }
    remove_stale_states(parent);
    std::vector<char> name(dir.begin(), dir.end());
    name.push_back(0);
    // Mode 0700, a name nobody can guess.
    if (!mkdtemp(name.data())) stop_creating(parent, dir, "its directory cannot be created", errno);
    std::memcpy(g_created_dir, name.data(), name.size());
    int started = open((std::string(name.data()) + "/" + kStartedMark).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (started >= 0) close(started);
    std::string path = std::string(name.data()) + kStateFileName;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) stop_creating(parent, path, "it cannot be created", errno);
    // The blocks are taken now: a mapping of blocks the file system cannot
    // give would end the program with a bus error at its first write.
    if (int err = posix_fallocate(fd, 0, sizeof(State))) {
        close(fd);
        stop_creating(parent, path, "it cannot be sized", err);
    }
    State* s = map_fd(fd);
    int err = errno;
    close(fd);
    if (!s) stop_creating(parent, path, "it cannot be mapped", err);
    power_on(*s, opts);
    s->header.frontend_size = layout.size;
    s->header.frontend_version = layout.version;
    s->header.creator = this_process();
    setenv(kStateVariable, path.c_str(), 1);
    keep_own_copies_in(name.data());
    return s;
}

}  // namespace

State* map_shared_state(const Options& opts, const FrontendLayout& layout) {
    const char* named = std::getenv(kStateVariable);
    return named && *named ? join(named, layout) : create(opts, layout);
}

bool created_shared_state() { return g_created_dir[0] != 0; }

void remove_created_state() {
    if (!g_created_dir[0]) return;
    int fd = open(g_created_dir, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        empty_directory(fd, 1);  // the state file, and a folder of own copies per home
        close(fd);
    }
    rmdir(g_created_dir);
    g_created_dir[0] = 0;
}

}  // namespace pc
