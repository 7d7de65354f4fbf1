/*
 * Builds the restricted session's environment as a list of pairs first and installs it in a
 * separate step. Each login entry is either kept or noted by name as dropped, then the menu's own
 * variables are appended. That order matters: install_environment sets the pairs in turn with
 * overwriting, so the last value of a name wins. The list owns copies of its strings, so it
 * outlasts the clearing of the old environment.
 */
#include "launcher/environment.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>

extern char** environ;

namespace launcher {
namespace {

const char* const kKeptAlways[] = {"XDG_RUNTIME_DIR", "SSH_CONNECTION"};
// Set anew by every login, so replacing them is no news for the log.
const char* const kSetByEveryLogin[] = {"HOME", "USER", "LOGNAME", "PATH", "SHELL"};
const char* const kDefaultPath[] = {"/usr/local/bin", "/usr/bin", "/bin"};

bool one_of(const std::string& name, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

template <size_t N>
bool in(const std::string& name, const char* const (&names)[N]) {
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

bool kept(const std::string& name, const RestrictedConfig& config) {
    // Tested before the configuration's patterns, so no env_keep entry can bring these names back.
    if (never_kept(name) || one_of(name, {"HOME", "USER", "LOGNAME"})) return false;
    if (in(name, kKeptAlways)) return true;
    return std::any_of(config.env_keep.begin(), config.env_keep.end(),
                       [&](const std::string& pattern) { return keep_matches(pattern, name); });
}

}  // namespace

// The programs' folder is left out where the list repeats it: "/usr/bin" with the default list
// gives "/usr/bin:/usr/local/bin:/bin".
std::string restricted_path(const RestrictedConfig& config, const std::string& programs_dir) {
    std::vector<std::string> dirs = config.path;
    if (dirs.empty()) dirs.assign(std::begin(kDefaultPath), std::end(kDefaultPath));
    std::string path = programs_dir;
    for (const std::string& d : dirs)
        if (d != programs_dir) path += ":" + d;
    return path;
}

RebuiltEnvironment rebuild_environment(const std::vector<std::string>& login, const RestrictedConfig& config,
                                       const Account& account, const MachineSettings& machine) {
    RebuiltEnvironment out;
    std::set<std::string> taken, dropped;
    for (const std::string& entry : login) {
        size_t eq = entry.find('=');
        // An entry without "=" gives npos, so the whole entry is taken as the name; it is never
        // kept.
        std::string name = entry.substr(0, eq);
        if (eq != std::string::npos && kept(name, config)) {
            // The first of two entries of one name is the one getenv finds.
            if (taken.insert(name).second) out.variables.emplace_back(name, entry.substr(eq + 1));
            continue;
        }
        // The set drops repeats and sorts the names for `dropped`.
        if (!in(name, kSetByEveryLogin)) dropped.insert(name);
    }
    const std::string& bin = machine.programs_dir;
    std::vector<std::pair<std::string, std::string>> own = {
        {"HOME", account.home},
        {"USER", account.name},
        {"LOGNAME", account.name},
        {"PATH", restricted_path(config, bin)},
        {"SHELL", bin + "/rmenu"},
        {"COMSPEC", bin + "/command"},
        {"LESSSECURE", "1"},
        {"MORESECURE", "1"},
        {"PAGERSECURE", "1"},
        {"SYSTEMD_PAGERSECURE", "1"},
        {"PC_RESTRICTED", "1"},
    };
    // A negative descriptor means there is no log relay, and the variable is not set.
    if (machine.log_fd >= 0) own.emplace_back("PC_LOG_FD", std::to_string(machine.log_fd));
    if (config.idle_logout_minutes > 0) own.emplace_back("PC_IDLE_LOGOUT", std::to_string(config.idle_logout_minutes));
    // With both settings above 0 the seconds win, being appended later: 5 minutes and 30 seconds
    // give "5" and then "30s", and "30s" stays.
    if (config.idle_logout_seconds > 0)
        own.emplace_back("PC_IDLE_LOGOUT", std::to_string(config.idle_logout_seconds) + "s");
    // Goes behind the kept entries, so that the menu's own value replaces a kept one of the same
    // name, for example a PATH that was let through.
    out.variables.insert(out.variables.end(), own.begin(), own.end());
    out.dropped.assign(dropped.begin(), dropped.end());
    return out;
}

void install_environment(const RebuiltEnvironment& env) {
    clearenv();
    for (const auto& [name, value] : env.variables) setenv(name.c_str(), value.c_str(), 1);
}

std::vector<std::string> current_environment() {
    std::vector<std::string> out;
    // `environ` itself may be null, for example after clearenv, hence the test of `e` before `*e`.
    for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
    return out;
}

}  // namespace launcher
