// A test at a shell in tmux: starting a program of the PC from it, reading
// cells back, and checking that the shell gets the terminal back as it was.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/terminal/pty_session.h"
#include "tests/terminal/tmux_session.h"

namespace terminal_test {

// SGR mouse report: button code, row and column from 0; release with 'm'.
std::string sgr(int code, int row, int col, bool release = false);

class AtTheTerminal : public ::testing::Test {
protected:
    // Starts a program from the shell in `dir` (empty: the shell's), keeping
    // the terminal's modes before and after it, and waits for `shows`.
    void start_program(const std::string& command, const std::string& shows, const std::string& dir = "");
    // The test program of this folder.
    void start(const std::string& args = "", const std::string& env = "");
    // Waits for the program to end with `rc` and checks that the shell has
    // its prompt and the terminal its modes back.
    void expect_shell_back(const std::string& rc);
    PaneCell cell(int row, int col);
    std::string row(int r);  // without trailing blanks
    // The row that shows exactly `text` comes right below the end of the
    // command line (a line ending in `line_end`), nothing in between.
    void expect_right_below_the_command(const std::string& text, const std::string& line_end = "/after");
    TmuxSession tmux;
};

}  // namespace terminal_test
