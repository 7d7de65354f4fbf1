// Whether a command on a pseudo-terminal waits for its user, read from the
// process table: what each process of the terminal's foreground job is blocked
// in.
#pragma once
#include <sys/types.h>

#include <string>

namespace vt {

enum class JobState { waiting_for_input, busy, unknown };

// `session` is the command's session, `foreground` the process group the
// terminal (`tty_name`, e.g. /dev/pts/3) reads for.
JobState foreground_job_state(pid_t session, pid_t foreground, const std::string& tty_name);

}  // namespace vt
