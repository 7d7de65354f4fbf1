// How a program of the PC stops at once, without its exit routines: on a
// programming error, on a state it cannot use, or when its front-end says so.
#pragma once
#include <string>

namespace pc {

// Exit status after a programming error caught by the machine.
constexpr int kExitMachineFault = 70;
// Exit status of a program whose state (PC_STATE) cannot be used.
constexpr int kExitBadState = 71;

// Gives back what the front-end took, says what went wrong on standard error
// and stops the program with kExitMachineFault.
[[noreturn]] void fault(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Ends the program at once with `status`. The cleanup named by at_stop runs
// first (the session's: the state folder it created).
[[noreturn]] void stop_program(int status);
// Names that cleanup. It must be safe in a signal handler.
void at_stop(void (*cleanup)());

// Names the state in the messages below: its folder, as PC_STATE gives it.
void name_state(const std::string& name);
// Says on standard error that the state cannot be used, and why.
void say_state_unusable(const std::string& why);

}  // namespace pc
