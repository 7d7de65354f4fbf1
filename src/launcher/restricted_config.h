// rmenu.conf, the restricted menu's settings beside its folders: `key = value`
// lines, `#` comments, blank lines. A key it does not know, a key given
// twice or a value it cannot take is an error, and the session is refused:
// a setting an administrator wrote must never be passed over silently.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "launcher/trust.h"

namespace launcher {

constexpr char kConfigName[] = "rmenu.conf";

struct RestrictedConfig {
    int idle_logout_minutes = 0;  // 0: no idle logout
    int idle_logout_seconds = 0;  // given in seconds instead ("30s"); 0: in minutes, or none
    bool keep_background = false;
    std::vector<std::string> path;  // empty: the default PATH
    std::vector<std::string> env_keep{"TERM", "LANG", "LC_*"};
    std::string log = "syslog";  // or the absolute name of a file
};

struct LoadedConfig {
    RestrictedConfig config;
    bool present = false;                 // false: no rmenu.conf, the defaults
    std::optional<TrustProblem> distrust;  // the file or a folder above it is not to be trusted
    int error_line = 0;                    // with `error`: 0 for the file as a whole
    std::string error;                     // German; empty when the settings are sound
    bool usable() const { return !distrust && error.empty(); }
};

LoadedConfig parse_config(const std::string& text);
// `system_dir`/rmenu.conf under the trust rule, read from the descriptor
// that was checked.
LoadedConfig load_config(const std::string& system_dir);
// "FILE:LINE: TEXT" for the terminal and the check.
std::string config_error_text(const LoadedConfig& c, const std::string& file);

// Names the environment rebuild sets or drops whatever env_keep says.
bool never_kept(const std::string& name);
// An env_keep word: a name, or a prefix followed by `*`.
bool keep_matches(const std::string& pattern, const std::string& name);

}  // namespace launcher
