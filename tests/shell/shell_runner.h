// Runs programs of the PC as a terminal would start them, with a replay
// script, and takes their screens, standard error and exit code.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/pc_test.h"
#include "tests/support/screen_dump.h"

namespace shell_test {

struct Launch {
    std::string program;  // a name in the build's bin folder, or a path
    std::vector<std::string> args;
    std::string script;
    std::string cwd;
    // Added to a clean environment: PATH=/usr/bin:/bin and no PC_ or
    // COMSPEC variables unless given here.
    std::map<std::string, std::string> env;
};

struct Ran {
    int exit_code = -1;
    std::string dumps;
    std::string err;
};

// `descriptors` are files the program finds open at kFirstHandedDown, +1,
// ..., as a program of the PC finds its state handed down: a directory
// opened for reading, anything else for reading and writing; a path that
// cannot be opened leaves its descriptor closed.
constexpr int kFirstHandedDown = 10;
Ran launch(const Launch& l, const std::vector<std::string>& descriptors = {});

// The same in two halves, for a test that acts while the program runs.
struct Started {
    int pid;
    std::unique_ptr<testing_pc::TempDir> io;
};
Started start(const Launch& l, const std::vector<std::string>& descriptors = {});
Ran finish(const Started& s);

// Starts every one at once, as from terminals of their own, and waits for all.
std::vector<Ran> launch_together(const std::vector<Launch>& launches);

using testing_pc::count_screens;
using testing_pc::rows_of;
using testing_pc::screen_labelled;

}  // namespace shell_test
