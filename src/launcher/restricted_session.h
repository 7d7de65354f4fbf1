// A session at the restricted menu from its start to its logout: what the
// login handed over is dropped (inheritance.h), the settings are read
// (restricted_config.h), the session is refused when it has arguments, no
// terminal, an account without a name, or an installation, settings or
// menu that fail the trust rule (refusal.h); otherwise the environment is
// rebuilt (environment.h), the menu folder becomes the current directory,
// and the start procedure runs under the launcher (supervised_start.h),
// every step in the log (session_log.h).
#pragma once
#include <string>
#include <vector>

namespace launcher {

struct RestrictedStart {
    int status;
    bool started;  // false: refused
};

// The current directory is the menu folder afterwards when the session
// started. `bin_dir` is the installation's folder, as /proc/self/exe names it.
RestrictedStart run_restricted_session(const std::string& program, const std::vector<std::string>& args,
                                       const std::string& bin_dir);

}  // namespace launcher
