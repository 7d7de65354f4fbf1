// The machine's options, read from the environment when a program starts
// (the front-ends' own are front::Options).
#pragma once
#include <string>

namespace pc {

struct Options {
    bool mono = false;        // PC_MONO=1: start as a monochrome adapter
    bool no_mouse = false;    // PC_NOMOUSE=1: no mouse driver installed
    std::string root = "/";   // PC_ROOT: host directory shown as the drive's root
    std::string screen;       // PC_SCREEN: text file the screen shows at power-on
    bool no_utf8 = false;     // PC_NOUTF8=1: every text file reads byte for byte
};
Options options_from_environment();

// The options this program's machine runs with.
const Options& options();
void use_options(const Options& opts);

}  // namespace pc
