// The session log's way in, as the launcher makes it (a datagram socket
// pair): the far end for the PC's programs (PC_LOG_FD), the near end for the
// test, which reads each message as "event key=value key=value".
#pragma once
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace restricted_test {

class LogSocket {
public:
    LogSocket() {
        int fds[2];
        // Only the far end is handed on, as the launcher does.
        if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0, fds) == 0) {
            near_ = fds[0];
            far_ = fds[1];
            fcntl(far_, F_SETFD, 0);
        }
    }
    ~LogSocket() {
        if (near_ >= 0) close(near_);
        if (far_ >= 0) close(far_);
    }
    int far_end() const { return far_; }
    // Every message so far, as "event key=value key=value".
    std::vector<std::string> messages() {
        char buf[8192];
        for (ssize_t n; (n = recv(near_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) {
            std::string line;
            size_t i = 0;
            for (size_t at = 0; at < size_t(n); ++i) {
                size_t end = std::string(buf, size_t(n)).find('\0', at);
                std::string part(buf + at, end - at);
                line += i == 0 ? part : i % 2 ? " " + part + "=" : part;
                at = end + 1;
            }
            got_.push_back(line);
        }
        return got_;
    }

private:
    int near_ = -1, far_ = -1;
    std::vector<std::string> got_;
};

// The messages of `lines` that start with `prefix`.
inline std::vector<std::string> starting_with(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

}  // namespace restricted_test
