// What a host line leaves behind, as a DOS `cd` or `set` would have: the
// directory its shell ended in and the variables it exported or unset. The
// shell tells them itself when it ends normally, through an EXIT trap set
// in front of the line, on the same line of the same `/bin/sh -c` text: the
// line keeps its $0, its arguments, its line numbers and its exit status,
// and a line ended by `exec` or a signal runs no trap and leaves nothing.
#pragma once
#include <string>
#include <vector>

#include "shell/console.h"

namespace shell {

class LineEndReport {
public:
    // Prepares the report for `host_line` (the host's text), which the shell
    // is given together with `environment` ("NAME=value" texts).
    LineEndReport(const std::string& host_line, std::vector<std::string> environment);
    ~LineEndReport();
    LineEndReport(const LineEndReport&) = delete;
    LineEndReport& operator=(const LineEndReport&) = delete;

    // What to hand to /bin/sh -c: the trap and the line, or the line alone
    // where no report can be had without the line seeing it (the line names
    // `trap`), or at all (no file for it, no env or pwd program), or where
    // none may be taken (a restricted session).
    const std::string& shell_text() const { return text_; }

    // After the shell has ended: a complete report makes its directory the
    // current one (one DOS cannot reach keeps the old one, and `screen` says
    // "Invalid directory") and its variables this program's environment,
    // the machine's own names and the PC screen's terminal names excepted.
    void take_over(Output& screen);

private:
    int fd_ = -1;
    std::string text_;
    std::vector<std::string> given_;
};

// Whether an environment variable of this name stays as the machine set it
// whatever a line exports: PC_*, COMSPEC, and TERM, COLUMNS, LINES and
// COLORTERM, which the PC screen sets for every command.
bool is_machine_variable(const std::string& name);

}  // namespace shell
