// Runs a host command line inside the PC screen. It runs on a pseudo-terminal
// of 80 x 25 whose output lands in video memory, shown live by the front-end.
// The PC's keyboard and mouse are its input.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace vt {

// When the front-end gets its turn while a command runs.
enum class Pacing {
    // At a steady pace, so that a person sees the command's screen and the
    // command gets keys as they are typed (the terminal front-end).
    steady,
    // Only while the command waits for input and has read the last one. So a
    // script hands each step to a command ready for it. A command left
    // waiting at the end of the script is stopped by the script's end (the
    // replay front-end).
    on_input_wait,
};

// Steady pacing: the front-end's turn comes this often, 50 screens a second.
constexpr int kFramePeriodMs = 20;

// The pacing that suits the machine's front-end.
Pacing pacing_for_frontend();

// The environment ("NAME=value" texts) a host command gets: this program's,
// without what ties a program to this PC (its state file, replay script and
// screen) and the user's terminal's size and kind, with TERM=xterm for the
// PC screen, and LC_CTYPE=C.UTF-8 when nothing names a locale.
std::vector<std::string> command_environment();

// Standard input and output of the command when they are not the terminal
// (redirections, pipes); -1 keeps the terminal. `messages`, when not -1, is the
// read end of a pipe: the messages of the commands before it in a pipe. Its
// text is shown on the terminal as it comes, as if the command had written it.
struct StdIo {
    int in = -1;
    int out = -1;
    int messages = -1;
};

// Runs `/bin/sh -c line` (the host's text, UTF-8) and returns its exit code (128 + the signal when a
// signal ended it), or -1 when no command could be started. TERM is "xterm";
// without a locale the command gets C.UTF-8, so that it writes UTF-8. The
// command is not one of this PC's programs. A program of the emulated PC that
// it starts finds no PC to join and switches on one of its own. That one is
// shown inside this screen like any full-screen program.
int run_on_pc_screen(const std::string& line, const StdIo& io = {}, Pacing pacing = pacing_for_frontend());

// Starts `/bin/sh -c line` off the screen and returns at once. It runs in a
// session of its own without a terminal. `io.in` and `io.out` are its
// standard input and output (-1: /dev/null), `err` its standard error. The
// line and the environment are as on the PC screen. This is a command before a '|',
// running beside the one after it. Returns its process, or -1.
pid_t start_off_screen(const std::string& line, const StdIo& io, int err);

}  // namespace vt
