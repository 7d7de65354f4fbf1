/*
 * Tells what stands at a path, and reads its bytes only if it is a regular file. Both functions
 * open without waiting and ask fstat() about the open descriptor, so the answer fits the file
 * opened even if the path changes meanwhile. look_at() keeps nothing open, which is why
 * read_menu_file() checks the kind again.
 */
#include "check/menu_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "language/texts.h"

namespace check {
namespace {

// The file opened without a wait (a FIFO without a writer opens at once);
// -1 when it cannot be.
int open_without_wait(const std::string& path) { return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC); }

std::string kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return language::tr("ein Verzeichnis");
    if (S_ISFIFO(mode)) return language::tr("eine benannte Pipe (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return language::tr("ein Gerät");
    if (S_ISSOCK(mode)) return language::tr("ein Socket");
    return language::tr("keine Datei");
}

std::string link_target(const std::string& path) {
    char buf[PATH_MAX];
    // readlink() writes no end mark, so the string is built from the length it returns; a failure
    // gives an empty one.
    ssize_t n = readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, size_t(n)) : "";
}

}  // namespace

MenuFile look_at(const std::string& path) {
    MenuFile f;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return f;
    // Set before the open, so that a link leading nowhere can be told from a missing entry.
    if (S_ISLNK(st.st_mode)) f.target = link_target(path);
    int fd = open_without_wait(path);
    if (fd < 0) {
        // A link that leads nowhere is as missing as the file; a socket opens
        // no file either.
        f.kind = errno == ENOENT ? MenuFile::missing : errno == ENXIO ? MenuFile::not_regular : MenuFile::unreadable;
        // Nothing is open here, so the kind comes from the path; stat() follows a link to the
        // socket itself.
        if (f.kind == MenuFile::not_regular && stat(path.c_str(), &st) == 0) f.what = kind_of(st.st_mode);
        return f;
    }
    bool known = fstat(fd, &st) == 0;
    close(fd);
    if (!known) {
        f.kind = MenuFile::unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        f.kind = MenuFile::not_regular;
        f.what = kind_of(st.st_mode);
    } else {
        f.size = int64_t(st.st_size);
        // 2147483647 bytes still pass, one more is too large.
        f.kind = f.size > kMaxMenuFileBytes ? MenuFile::too_large : MenuFile::regular;
    }
    return f;
}

bool read_menu_file(const std::string& path, std::string& bytes) {
    bytes.clear();
    int fd = open_without_wait(path);
    if (fd < 0) return false;
    struct stat st;
    bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[65536];
    while (regular && int64_t(bytes.size()) < kMaxMenuFileBytes) {
        // Does not ask past the limit: after 32767 full buffers, 65535 bytes are left to ask for.
        size_t want = size_t(std::min<int64_t>(int64_t(sizeof buf), kMaxMenuFileBytes - int64_t(bytes.size())));
        ssize_t n = read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buf, size_t(n));
    }
    close(fd);
    return regular;
}

}  // namespace check
