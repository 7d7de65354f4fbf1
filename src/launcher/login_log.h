// The log of a login at the ordinary menu (argv[0] starting with '-'): a
// session-start line with mode=unrestricted and a logout line, to the sink
// rmenu.conf names when it is sound and trusted, else to syslog. The
// ordinary menu started by hand logs nothing.
#pragma once
#include <string>

#include "launcher/session_log.h"

namespace launcher {

SessionLog login_log();
void log_login_start(SessionLog& log, const std::string& home);
void log_login_end(SessionLog& log, int status);

}  // namespace launcher
