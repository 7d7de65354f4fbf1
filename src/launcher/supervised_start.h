// The restricted session's start: the start procedure as for the ordinary
// menu (start.h), with the launcher as the subreaper of all it starts,
// relaying the machine's log messages while it runs, and ending what is
// left when the interpreter has ended (leftovers.h).
#pragma once
#include <string>

#include "launcher/log_relay.h"
#include "launcher/session_log.h"

namespace launcher {

struct SessionEnd {
    int status = 0;      // the interpreter's, as run_start_procedure gives it
    std::string reason;  // for the logout line
};

// The process's environment and current directory are the session's.
SessionEnd run_supervised_start(const std::string& bin_dir, bool keep_background, LogRelay& relay, SessionLog& log);

// The logout reason for an interpreter that ended with `status`: what the
// machine said (`told`), else what the status shows: leave (status 0: the
// menu was left), hangup, signal, fault (a crash, or an end with an error).
std::string logout_reason(int status, const std::string& told);

}  // namespace launcher
