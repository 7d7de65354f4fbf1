// The session log's way in for the PC's programs: a datagram socket pair
// whose far end the machine gets (PC_LOG_FD) and whose near end the
// launcher reads, writing each message as a line of its own log, with its
// own ident and pid, so that a session's lines share one pid and the sink
// and its settings stay with the launcher.
//
// A message is one datagram: the event and then key and value, each ended
// by a NUL byte ("run\0entry\0Texte\0line\0ls -l\0"). The launcher formats
// the line (log_line), takes only the machine's events (run, done,
// options-refused, refused with reason=handover-mismatch) and keeps a
// `logout` message's reason for the session's own logout line, which it
// writes itself when the interpreter has ended, with the exit status.
#pragma once
#include <optional>
#include <string>

#include "launcher/owned_fd.h"
#include "launcher/session_log.h"

namespace launcher {

constexpr size_t kMaxMessageBytes = 4096;

// The line a message gives, none for a message the machine never sends
// (it is dropped). A logout message gives no line but its reason.
std::optional<std::string> relayed_line(const std::string& message, std::string& logout_reason);

class LogRelay {
public:
    // False when no socket pair could be made.
    bool open();
    int far_end() const { return far_.get(); }
    int near_end() const { return near_.get(); }
    // In the launcher after the fork: only the child holds the far end.
    void close_far_end() { far_.reset(); }
    // Writes every message waiting; never blocks.
    void drain(SessionLog& log);
    // The reason the machine gave for the end, empty when it gave none.
    const std::string& logout_reason() const { return logout_reason_; }
    // The hand-over file (MENU2.BAT or MENU_OPT.DAT) the machine first
    // refused as forged, empty when it refused none.
    const std::string& forged_file() const { return forged_file_; }

private:
    OwnedFd near_, far_;
    std::string logout_reason_;
    std::string forged_file_;
};

}  // namespace launcher
