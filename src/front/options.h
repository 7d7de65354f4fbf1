// The front-ends' options, read from the environment when a program starts
// (the machine's own are pc::Options).
#pragma once
#include <string>

namespace front {

struct Options {
    bool no_alt_screen = false;  // PC_NOALTSCREEN=1: the terminal's normal screen, the last picture left on it
    std::string script;          // PC_SCRIPT: replay script; empty = terminal
    std::string dump;            // PC_DUMP: where replay screens go (default stderr)
};

// Reads the options; a relative PC_SCRIPT or PC_DUMP is made absolute first,
// in the environment too, so that every program of the PC opens the same
// file wherever it stands.
void read_options();
const Options& options();

}  // namespace front
