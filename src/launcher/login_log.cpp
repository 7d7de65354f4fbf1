/*
 * Chooses where an unrestricted login is logged and writes its first and last line. login_log
 * comes first, as the other two write to the log it returns. It falls back to syslog when the
 * configuration is not usable or its log file cannot be opened.
 */
#include "launcher/login_log.h"

#include "launcher/account.h"
#include "launcher/restricted_config.h"
#include "launcher/supervised_start.h"
#include "launcher/system_menu.h"

namespace launcher {

SessionLog login_log() {
    LoadedConfig c = load_config(system_menu_dir());
    if (c.usable() && c.config.log != "syslog") {
        std::string why;
        if (std::optional<SessionLog> file = SessionLog::to_file(c.config.log, why)) return std::move(*file);
    }
    return SessionLog::to_syslog();
}

void log_login_start(SessionLog& log, const std::string& home) {
    // Without an account the line is still written, with "-" as user.
    std::optional<Account> a = this_account();
    log.event(Importance::notice, "session-start",
              {{"user", a ? a->name : "-"},
               {"tty", terminal_name()},
               {"from", remote_address()},
               {"menu", home},
               {"mode", "unrestricted"}});
}

void log_login_end(SessionLog& log, int status) {
    log.event(Importance::notice, "logout", {{"reason", logout_reason(status, "")}, {"status", std::to_string(status)}});
}

}  // namespace launcher
