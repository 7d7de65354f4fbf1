// The log of a session at the restricted menu (and of a login at the ordinary
// one): one line per event, `EVENT key=value ...`, to syslog (facility
// authpriv, ident programmmenue, with the launcher's pid) or appended to a
// file. A value with a blank, a quote or a backslash in it stands in double
// quotes; a control character is written \xNN; a value longer than
// kMaxValueBytes is cut, and ends in "...".
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "launcher/owned_fd.h"

namespace launcher {

using LogFields = std::vector<std::pair<std::string, std::string>>;

constexpr size_t kMaxValueBytes = 400;

std::string log_value(const std::string& value);
std::string log_line(const std::string& event, const LogFields& fields);

enum class Importance { notice, warning };

class SessionLog {
public:
    // Writes nothing: the ordinary menu.
    SessionLog() = default;
    static SessionLog to_syslog();
    // Appends to `path`, which must be there or be creatable by this
    // account; empty with `why` when it cannot be opened.
    static std::optional<SessionLog> to_file(const std::string& path, std::string& why);

    void event(Importance importance, const std::string& event, const LogFields& fields);
    // A line already in the form above.
    void write(Importance importance, const std::string& line);
    bool writes() const { return sink_ != Sink::none; }

private:
    enum class Sink { none, syslog, file };
    Sink sink_ = Sink::none;
    OwnedFd file_;
};

}  // namespace launcher
