#include "pc/session/state_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pc/session/process_identity.h"

namespace pc {
namespace {

// A state folder's name is the prefix and six letters or digits: nothing
// else in the directory is ever looked at.
constexpr char kStatePrefix[] = "pc-state-";
constexpr size_t kStateNameSuffix = 6;
// The creator's record in a state folder; older machines kept the whole
// state there as `state`, which the clean-up reads the same way.
constexpr const char* kCreatorRecord = "creator";
constexpr const char* kRecordsRead[] = {kCreatorRecord, "state"};

// The folder this program made, for its removal from a signal handler.
int g_created_parent = -1;
int g_created_folder = -1;
char g_created_name[sizeof kStatePrefix + kStateNameSuffix];

bool others_can_write(const struct stat& st) { return st.st_mode & (S_IWGRP | S_IWOTH); }

// The runtime directory as the XDG rule wants it: this user's, and no one
// else may write there (a runtime directory of another user, as `su`
// without `-` leaves it, is not).
int open_runtime_dir(const char* dir) {
    if (!dir || dir[0] != '/' || access(dir, W_OK | X_OK) != 0) return -1;
    int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0 && st.st_uid == geteuid() && !others_can_write(st)) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// /tmp is written by all: it will do where only the owner of an entry may
// rename or remove it (the sticky bit), and it belongs to root or this user.
int open_shared_tmp(std::string& why) {
    int fd = open("/tmp", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0) {
        why = std::string("/tmp cannot be opened (") + std::strerror(errno) + ")";
    } else if ((st.st_uid != 0 && st.st_uid != geteuid()) || (others_can_write(st) && !(st.st_mode & S_ISVTX))) {
        why = "/tmp can be changed by others (no sticky bit, or another user's)";
    } else {
        return fd;
    }
    if (fd >= 0) close(fd);
    return -1;
}

bool is_state_dir_name(const char* name) {
    const size_t prefix = sizeof kStatePrefix - 1;
    if (std::strncmp(name, kStatePrefix, prefix) != 0 || std::strlen(name) != prefix + kStateNameSuffix) return false;
    for (const char* c = name + prefix; *c; ++c)
        if (!std::isalnum(static_cast<unsigned char>(*c))) return false;
    return true;
}

// True for a record or state file of this user, of a version that names its
// creator, whose creator has ended. A record not written yet (a PC starting
// this moment) names none and stays.
bool is_stale_state_file(int fd) {
    struct stat st;
    StateHeader head;
    if (!ownership_fault(fd, st).empty() || !header_fault(fd, head).empty()) return false;
    if (head.version < kFirstVersionWithCreator) return false;
    if (st.st_size != off_t(head.size) && st.st_size != off_t(sizeof head)) return false;
    return process_gone(head.creator);
}

// A state folder of this user, closed to others, whose creator has ended;
// its descriptor stays open in `fd`.
bool is_stale_state_dir(int parent, const char* name, int& fd) {
    fd = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || st.st_uid != geteuid() || others_can_write(st)) return false;
    for (const char* record : kRecordsRead) {
        int file = openat(fd, record, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0) continue;
        bool stale = is_stale_state_file(file);
        close(file);
        return stale;
    }
    return false;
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

void random_name(char* name) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char bytes[kStateNameSuffix];
    if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) std::abort();
    std::memcpy(name, kStatePrefix, sizeof kStatePrefix - 1);
    for (size_t i = 0; i < kStateNameSuffix; ++i) name[sizeof kStatePrefix - 1 + i] = kChars[bytes[i] % 62];
    name[sizeof kStatePrefix - 1 + kStateNameSuffix] = 0;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

std::string ownership_fault(int fd, struct stat& st) {
    if (fstat(fd, &st) != 0) return std::string("it cannot be examined (") + std::strerror(errno) + ")";
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    if (st.st_uid != geteuid()) return "it belongs to another user";
    return "";
}

std::string header_fault(int fd, StateHeader& head) {
    if (pread(fd, &head, sizeof head, 0) != ssize_t(sizeof head)) return "its header cannot be read";
    if (head.magic != kStateMagic) return "it is not a machine state file";
    return "";
}

int above_standard(int fd) {
    if (fd < 0 || fd > 2) return fd;
    int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    close(fd);
    return moved;
}

int open_state_parent(std::string& path, std::string& why) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    int fd = open_runtime_dir(runtime);
    if (fd >= 0) {
        path = runtime;
        return fd;
    }
    path = "/tmp";
    return open_shared_tmp(why);
}

// State folders are removed by their creators on every way out but SIGKILL
// (and a host that goes down). What such a creator left, the next PC to
// start in the same directory removes, its own hand-over copies too. A state
// file of an older machine, beside them, goes the same way.
void remove_stale_states(int parent) {
    int listed = dup(parent);
    DIR* d = listed >= 0 ? fdopendir(listed) : nullptr;
    if (!d) {
        if (listed >= 0) close(listed);
        return;
    }
    rewinddir(d);
    while (dirent* e = readdir(d)) {
        if (!is_state_dir_name(e->d_name)) continue;
        int fd;
        if (is_stale_state_dir(parent, e->d_name, fd)) {
            empty_directory(fd, 1);
            unlinkat(parent, e->d_name, AT_REMOVEDIR);
        } else if (fd < 0) {
            fd = openat(parent, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0 && is_stale_state_file(fd)) unlinkat(parent, e->d_name, 0);
        }
        if (fd >= 0) close(fd);
    }
    closedir(d);
}

int make_state_folder(int parent, std::string& name) {
    char made[sizeof g_created_name];
    for (int tries = 1;; ++tries) {
        random_name(made);
        if (mkdirat(parent, made, 0700) == 0) break;
        if (errno != EEXIST || tries == 100) return -1;
    }
    // Only this user may change the parent (or only an entry's owner, in
    // /tmp), so what is opened now is the folder just made.
    int fd = above_standard(openat(parent, made, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (fd < 0) return -1;
    if (!state_folder_fault(fd).empty()) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    g_created_parent = fcntl(parent, F_DUPFD_CLOEXEC, 3);
    std::memcpy(g_created_name, made, sizeof made);
    g_created_folder = fd;
    name = made;
    return fd;
}

bool record_creator(int folder, const StateHeader& header) {
    int fd = openat(folder, kCreatorRecord, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool written = write(fd, &header, sizeof header) == ssize_t(sizeof header);
    int err = written ? 0 : errno ? errno : ENOSPC;
    if (close(fd) != 0 && written) return false;
    errno = err;
    return written;
}

std::string state_folder_fault(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode)) return "its directory cannot be examined";
    if (st.st_uid != geteuid()) return "its directory belongs to another user";
    if (others_can_write(st)) return "its directory can be written by others";
    return "";
}

void remove_created_folder() {
    if (g_created_folder < 0) return;
    empty_directory(g_created_folder, 1);  // the record, the mark, a folder of own copies per home
    struct stat made, named;
    if (fstat(g_created_folder, &made) == 0 &&
        fstatat(g_created_parent, g_created_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && same_file(made, named))
        unlinkat(g_created_parent, g_created_name, AT_REMOVEDIR);
    // The descriptor stays open: nothing else is to get its number while the
    // program still holds it as its state folder.
    g_created_folder = -1;
}

}  // namespace pc
