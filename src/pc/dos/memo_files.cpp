#include "pc/dos/memo_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "pc/core/restricted.h"
#include "pc/core/whole_files.h"

namespace pc {
namespace {

int g_folder = -1;
// Room a memo leaves free on the state folder's file system.
constexpr uint64_t kMemoRoomKept = 1 << 20;

MemoStamp stamp_of(const struct stat& st) { return MemoStamp{st.st_ino, st.st_size, st.st_ctim}; }

// A new hidden file beside memo `name` that no other program can have prepared.
int new_temp(const char* name, std::string& temp) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int tries = 0; tries < 10; ++tries) {
        unsigned char bytes[6];
        if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return -1;
        temp = std::string(".") + name + ".";
        for (unsigned char b : bytes) temp += kChars[b % 36];
        int fd = openat(g_folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// A memo is worth less than the files the PC must write (the own copies of
// the hand-over files): it never takes the last room of the file system.
bool room_to_spare(size_t bytes) {
    struct statvfs fs;
    return fstatvfs(g_folder, &fs) == 0 && uint64_t(fs.f_bavail) * fs.f_frsize >= bytes + kMemoRoomKept;
}

}  // namespace

bool MemoStamp::operator==(const MemoStamp& o) const {
    return ino == o.ino && size == o.size && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
}

// The account of a restricted session can write every file of the state
// folder, so there nothing is taken from it: each program looks afresh.
void keep_memos_in(int folder) { g_folder = restricted() ? -1 : folder; }

bool memo_stamp(const char* name, MemoStamp& stamp) {
    struct stat st;
    if (g_folder < 0 || fstatat(g_folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) return false;
    stamp = stamp_of(st);
    return true;
}

bool read_memo(const char* name, std::string& bytes, MemoStamp& stamp) {
    if (g_folder < 0) return false;
    int fd = openat(g_folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= kMemoBytesMax;
    if (ok) {
        bytes.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += size_t(n);
        }
        bytes.resize(got);
        stamp = stamp_of(st);
    }
    close(fd);
    return ok;
}

bool write_memo(const char* name, std::string_view bytes) {
    if (g_folder < 0 || bytes.size() > kMemoBytesMax || !room_to_spare(bytes.size())) return false;
    std::string temp;
    int fd = new_temp(name, temp);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes);
    ok = close(fd) == 0 && ok;
    ok = ok && renameat(g_folder, temp.c_str(), g_folder, name) == 0;
    if (!ok) unlinkat(g_folder, temp.c_str(), 0);
    return ok;
}

}  // namespace pc
