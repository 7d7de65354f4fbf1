/*
 * Formats session events as single lines and sends them to the sink chosen when the SessionLog was
 * made. event() builds the line with log_line, which cuts and quotes each value through log_value,
 * and write() delivers it; a line passed straight to write() is not escaped again.
 */
#include "launcher/session_log.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace launcher {
namespace {

// Static storage matters: openlog may keep the pointer instead of copying the name.
constexpr char kIdent[] = "programmmenue";

bool needs_quotes(const std::string& v) {
    // An empty value is written as "" so that the key does not seem to lack one.
    if (v.empty()) return true;
    for (unsigned char c : v)
        if (c <= ' ' || c == '"' || c == '\\' || c == 0x7F) return true;
    return false;
}

// Cut at a character's start, so that no UTF-8 sequence is left half.
std::string cut(const std::string& v) {
    if (v.size() <= kMaxValueBytes) return v;
    // If a two-byte character fills bytes 399 and 400, v[400] is a continuation byte; n drops to
    // 399 and the whole character goes.
    size_t n = kMaxValueBytes;
    while (n > 0 && (static_cast<unsigned char>(v[n]) & 0xC0) == 0x80) --n;
    return v.substr(0, n) + "...";
}

}  // namespace

std::string log_value(const std::string& value) {
    // Cut before escaping, so no escape is split; the written value can therefore exceed the
    // limit.
    std::string v = cut(value);
    if (!needs_quotes(v)) return v;
    std::string out = "\"";
    for (unsigned char c : v) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < ' ' || c == 0x7F) {
            static const char hex[] = "0123456789abcdef";
            // A newline becomes \x0a, so a value cannot begin a log line of its own.
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

std::string log_line(const std::string& event, const LogFields& fields) {
    std::string line = event;
    for (const auto& [key, value] : fields) line += " " + key + "=" + log_value(value);
    return line;
}

SessionLog SessionLog::to_syslog() {
    openlog(kIdent, LOG_PID | LOG_NDELAY, LOG_AUTHPRIV);
    SessionLog log;
    log.sink_ = Sink::syslog;
    return log;
}

std::optional<SessionLog> SessionLog::to_file(const std::string& path, std::string& why) {
    // O_NOFOLLOW refuses a symbolic link as the last part of the path, and O_NONBLOCK makes a FIFO
    // without a reader fail instead of hanging. The mode applies only to a newly created file.
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    SessionLog log;
    log.sink_ = Sink::file;
    log.file_ = OwnedFd(fd);
    return log;
}

void SessionLog::event(Importance importance, const std::string& event, const LogFields& fields) {
    write(importance, log_line(event, fields));
}

void SessionLog::write(Importance importance, const std::string& line) {
    switch (sink_) {
        case Sink::none: return;
        case Sink::syslog:
            // The line goes in as an argument, so a % in it is not read as a format.
            syslog((importance == Importance::warning ? LOG_WARNING : LOG_NOTICE), "%s", line.c_str());
            return;
        case Sink::file: {
            char stamp[64];
            time_t now = time(nullptr);
            struct tm local;
            localtime_r(&now, &local);
            strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &local);
            // One write, so that the lines of two sessions never mix.
            std::string text = std::string(stamp) + " " + kIdent + "[" + std::to_string(getpid()) + "]: " + line + "\n";
            // A failed write is passed over; the session goes on without that line.
            ssize_t ignored = ::write(file_.get(), text.data(), text.size());
            (void)ignored;
            return;
        }
    }
}

}  // namespace launcher
