/*
 * Loops around the system's write and read that go on after a partial transfer, so a caller sees
 * only full success or failure.
 */
#include "pc/core/whole_files.h"

#include <unistd.h>

#include <cerrno>

namespace pc {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

bool read_all(int fd, std::string& out) {
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Bytes appended before the failure stay in `out`.
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, size_t(n));
    }
}

}  // namespace pc
