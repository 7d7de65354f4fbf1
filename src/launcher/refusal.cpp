/*
 * Reports a refusal twice, as a message on standard error and as a warning in the log, and returns
 * the exit status for the caller to use.
 */
#include "launcher/refusal.h"

#include <cstdio>

namespace launcher {

int refuse(SessionLog& log, const std::string& program, const std::string& reason, const LogFields& who,
           const LogFields& details, const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
    LogFields fields{{"reason", reason}};
    fields.insert(fields.end(), who.begin(), who.end());
    fields.insert(fields.end(), details.begin(), details.end());
    log.event(Importance::warning, "refused", fields);
    return kExitRefused;
}

}  // namespace launcher
