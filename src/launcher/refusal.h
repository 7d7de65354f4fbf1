// A restricted session that does not start: one German line on the terminal
// (standard error), one `refused` line in the log, exit status 1.
#pragma once
#include <string>

#include "launcher/session_log.h"

namespace launcher {

constexpr int kExitRefused = 1;

// `who` are the fields every refused line carries (user, tty, from);
// `details` follow the reason.
int refuse(SessionLog& log, const std::string& program, const std::string& reason, const LogFields& who,
           const LogFields& details, const std::string& message);

}  // namespace launcher
