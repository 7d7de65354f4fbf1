/*
 * Fixed answers: no process is examined and no descriptor is opened.
 */
#include "vt/osdep.h"

namespace vt {

JobState foreground_job_state(pid_t, pid_t, const std::string&) { return JobState::unknown; }

int process_end_descriptor(pid_t) { return -1; }

}  // namespace vt
