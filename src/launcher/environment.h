// The restricted session's environment, rebuilt from the login's at the
// start: what env_keep names, XDG_RUNTIME_DIR and SSH_CONNECTION are kept;
// HOME, USER and LOGNAME come from the password database; PATH, SHELL,
// COMSPEC and the pagers' secure switches are the menu's own; the machine's
// settings for the restricted session (PC_RESTRICTED, PC_LOG_FD,
// PC_IDLE_LOGOUT) are set here and nowhere else. Everything else is
// dropped, every PC_* and LD_* name whatever env_keep says.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "launcher/account.h"
#include "launcher/restricted_config.h"

namespace launcher {

// What the launcher hands the machine besides the configuration.
struct MachineSettings {
    std::string programs_dir;  // the installation's folder: the interpreter, the programs, rmenu
    int log_fd = -1;           // the session log's relay (log_relay.h)
};

struct RebuiltEnvironment {
    std::vector<std::pair<std::string, std::string>> variables;
    // Names of the login's environment the session does not get, each once,
    // sorted; not the names every login sets and the menu sets anew (HOME,
    // USER, LOGNAME, PATH, SHELL).
    std::vector<std::string> dropped;
};

// The PATH the commands get: the configured one or the default, with the
// programs' folder in front (the PC's programs find each other through it).
std::string restricted_path(const RestrictedConfig& config, const std::string& programs_dir);

// `login` is the environment as `environ` holds it ("NAME=value").
RebuiltEnvironment rebuild_environment(const std::vector<std::string>& login, const RestrictedConfig& config,
                                       const Account& account, const MachineSettings& machine);
// Replaces this process's environment.
void install_environment(const RebuiltEnvironment& env);
// This process's environment, as `environ` holds it.
std::vector<std::string> current_environment();

}  // namespace launcher
