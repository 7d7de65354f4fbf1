// The restricted session: the menu as the login shell of an account that may
// run only what its menu offers. The launcher (src/launcher) hands the
// machine three settings and nothing more: PC_RESTRICTED=1, PC_IDLE_LOGOUT
// (minutes, or seconds with an "s") and PC_LOG_FD, the descriptor of the
// session log's way in. Every program of the PC reads them when it starts.
// The programs themselves read no variable of their own: what they need to
// know they ask the machine (INT 2Fh, pc/session/multiplex.h).
#pragma once
#include <initializer_list>
#include <string>
#include <utility>

#include "pc/core/state.h"

namespace pc {

// Reads the settings from the environment. PC_LOG_FD is taken: the
// descriptor becomes close-on-exec and the variable is unset, so that host
// commands get neither; hand_log_down gives both to the PC's programs. A
// restricted program can be reached by no other process of the account (it
// is not dumpable: no ptrace, no /proc/PID/fd, mem or environ).
void take_restricted_settings();
// With the state mapped: the first program of a restricted session notes
// its directory, the session's home (the launcher's trusted menu folder).
void join_restricted_state(State& s, bool created);
// Whether host directory `dir` is that home.
bool is_session_home(const std::string& dir);

bool restricted();
// Milliseconds without input after which a waiting program ends the
// session; 0 for never.
long idle_logout_ms();

// In a child that is about to become a program of the PC, between the fork
// and the exec: the log descriptor stays open for it and is named again.
void hand_log_down();

// One message to the session log: an event, then names and values (UTF-8).
// Without a log (an ordinary session) it goes nowhere.
using LogFields = std::initializer_list<std::pair<const char*, std::string>>;
void log_event(const char* event, LogFields fields = {});

// Ends the restricted session from this program: `reason` (esc, altx,
// rightclick, hangup, idle, signal, fault; null for none) goes to the log,
// the state says the session has ended, so that every program waiting for
// this one ends as soon as it goes on, and this program ends with `status`
// as on_session_end says (stop_program until the session names its end).
[[noreturn]] void end_restricted_session(const char* reason, int status);
void on_session_end(void (*end)(int status));
// True when a program of the PC ended the session; `status` is its status.
bool restricted_session_ended(int& status);

// Parses PC_IDLE_LOGOUT's value: "15" minutes, "30s" seconds; 0 for
// anything else.
long parse_idle_logout(const char* value);

}  // namespace pc
