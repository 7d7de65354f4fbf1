/*
 * Turns the datagrams waiting on the near socket into log lines. drain hands each one to
 * relayed_line, which parses it, drops what is not an accepted event, and either gives a line to
 * write or stores a logout reason. open has to succeed first, otherwise drain returns at once.
 * Across drains the object keeps the latest accepted logout reason and the first refused file.
 */
#include "launcher/log_relay.h"

#include <fcntl.h>
#include <sys/socket.h>

#include <vector>

namespace launcher {
namespace {

constexpr int kMessagesPerDrain = 64;
const char* const kMachineEvents[] = {"run", "done", "options-refused", "refused"};
const char* const kLogoutReasons[] = {"esc", "altx", "rightclick", "hangup", "idle", "signal", "fault"};

template <size_t N>
bool one_of(const std::string& s, const char* const (&names)[N]) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// Keys arrive from another process and end up in a log line, so one with a blank, an equals sign
// or a line break, such as "a b", makes parsed reject the whole message. Values are not checked
// here.
bool plain_key(const std::string& key) {
    if (key.empty() || key.size() > 32) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return true;
}

// The first match wins when a key is repeated. The pointer reaches into `fields` and lasts only as
// long as they do.
const std::string* field(const LogFields& fields, const std::string& key) {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

struct Message {
    std::string event;
    LogFields fields;
};

std::optional<Message> parsed(const std::string& message) {
    // The closing NUL means that every find below succeeds, so `end` is never npos.
    if (message.empty() || message.back() != '\0') return std::nullopt;
    std::vector<std::string> parts;
    for (size_t at = 0, end; at < message.size(); at = end + 1) {
        end = message.find('\0', at);
        parts.push_back(message.substr(at, end - at));
    }
    // "run", "entry", "Texte" are three parts and pass; "run", "entry" are two, a key without its
    // value.
    if (parts.size() % 2 == 0) return std::nullopt;  // the event and pairs
    LogFields fields;
    for (size_t i = 1; i < parts.size(); i += 2) {
        if (!plain_key(parts[i])) return std::nullopt;
        fields.emplace_back(parts[i], parts[i + 1]);
    }
    return Message{parts[0], fields};
}

// The hand-over file a refusal names; the machine knows only the two.
std::string forged_file_of(const std::string& message) {
    std::optional<Message> m = parsed(message);
    const std::string* file = m ? field(m->fields, "file") : nullptr;
    return file && *file == "MENU_OPT.DAT" ? "MENU_OPT.DAT" : "MENU2.BAT";
}

}  // namespace

std::optional<std::string> relayed_line(const std::string& message, std::string& logout_reason) {
    std::optional<Message> m = parsed(message);
    if (!m) return std::nullopt;
    const std::string& event = m->event;
    const LogFields& fields = m->fields;
    const std::string* reason = field(fields, "reason");
    if (event == "logout") {
        // An unlisted reason leaves the one stored earlier untouched.
        if (reason && one_of(*reason, kLogoutReasons)) logout_reason = *reason;
        return std::nullopt;
    }
    if (!one_of(event, kMachineEvents)) return std::nullopt;
    if (event == "refused" && (!reason || *reason != "handover-mismatch")) return std::nullopt;
    return log_line(event, fields);
}

bool LogRelay::open() {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0) return false;
    near_ = OwnedFd(fds[0]);
    far_ = OwnedFd(fds[1]);
    // The machine's writes wait for room rather than lose a line.
    fcntl(far_.get(), F_SETFL, 0);
    return true;
}

void LogRelay::drain(SessionLog& log) {
    if (!near_.valid()) return;
    std::string buf(kMaxMessageBytes, '\0');
    // A bounded number at a time: a writer that never stops cannot hold the
    // launcher in here.
    for (int i = 0; i < kMessagesPerDrain; ++i) {
        // MSG_TRUNC makes recv return the datagram's full length, so one of 5000 bytes gives n =
        // 5000 against a buffer of 4096 and is skipped below.
        ssize_t n = recv(near_.get(), buf.data(), buf.size(), MSG_DONTWAIT | MSG_TRUNC);
        // An empty queue ends up here too, as MSG_DONTWAIT makes it an error.
        if (n < 0) return;
        if (size_t(n) > buf.size()) continue;  // cut short: not a message the machine wrote
        std::optional<std::string> line = relayed_line(buf.substr(0, size_t(n)), logout_reason_);
        if (!line) continue;
        bool refused = line->rfind("refused", 0) == 0;
        if (refused && forged_file_.empty()) forged_file_ = forged_file_of(buf.substr(0, size_t(n)));
        log.write(refused ? Importance::warning : Importance::notice, *line);
    }
}

}  // namespace launcher
