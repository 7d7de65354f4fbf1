// Runs a host command line inside the PC screen: on a pseudo-terminal of
// 80 x 25 whose output lands in video memory, with the PC's keyboard and mouse
// as its input, shown live by the front-end.
#pragma once
#include <string>

namespace vt {

// When the front-end gets its turn while a command runs.
enum class Pacing {
    // At a steady pace, so that a person sees the command's screen and the
    // command gets keys as they are typed (the terminal front-end).
    steady,
    // Only while the command waits for input and has read the last one, so
    // that a script hands each step to a command ready for it and a command
    // left waiting at the end of the script is stopped by the script's end
    // (the replay front-end).
    on_input_wait,
};

// The pacing that suits the machine's front-end.
Pacing pacing_for_frontend();

// Runs `/bin/sh -c line` and returns its exit code (128 + the signal when a
// signal ended it), or -1 when no command could be started. TERM is "xterm";
// without a locale the command gets C.UTF-8, so that it writes UTF-8.
int run_host_command(const std::string& line);
int run_host_command(const std::string& line, Pacing pacing);

}  // namespace vt
