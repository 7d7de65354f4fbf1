// What the host's kernel tells of the processes of a host command, behind one
// door. osdep_linux.cpp reads it from /proc. osdep_other.cpp (any other host)
// answers that it does not know, and the callers fall back on timing.
#pragma once
#include <sys/types.h>

#include <string>

namespace vt {

enum class JobState { waiting_for_input, busy, unknown };

// Whether the terminal's foreground job waits for its user: what each of its
// processes is blocked in. `session` is the command's session, `foreground`
// the process group the terminal (`tty_name`, e.g. /dev/pts/3) reads for.
JobState foreground_job_state(pid_t session, pid_t foreground, const std::string& tty_name);

// A descriptor that polls readable once process `pid` (a child) has ended, or
// -1 where the host has none.
int process_end_descriptor(pid_t pid);

}  // namespace vt
