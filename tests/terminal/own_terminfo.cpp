#include "tests/terminal/own_terminfo.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace terminal_test {

const char kXtermsLackingErases[] =
    "xterm-nobce|xterm-256color without bce,\n"
    "\tbce@, use=xterm-256color,\n"
    "xterm-noech|xterm-256color without ech,\n"
    "\tech@, use=xterm-256color,\n"
    "xterm-noerase|xterm-256color without bce and ech,\n"
    "\tbce@, ech@, use=xterm-256color,\n"
    "xterm-wraps|xterm-256color wrapping at once at the last column,\n"
    "\txenl@, use=xterm-256color,\n";

OwnTerminfo::OwnTerminfo(const std::string& source) {
    dir_.write("entries.src", source);
    std::string command = "tic -x -o '" + dir_.path() + "' '" + dir_.file("entries.src") + "' 2>&1";
    int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    if (const char* v = std::getenv("TERMINFO")) {
        had_ = true;
        saved_ = v;
    }
    setenv("TERMINFO", dir_.path().c_str(), 1);
}

OwnTerminfo::~OwnTerminfo() {
    if (had_)
        setenv("TERMINFO", saved_.c_str(), 1);
    else
        unsetenv("TERMINFO");
}

}  // namespace terminal_test
