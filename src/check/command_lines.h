// What `menu --check` says about one command line of MENU.DAT: the places
// where the PC reads it in a way a Linux user may not expect, and the rule
// that tells DOS lines from shell lines cannot help.
#pragma once
#include <string>
#include <vector>

#include "check/menudat_lines.h"

namespace check {

// The warnings for `line` (as the menu reads it), each naming the line: a
// DOS echo that shows its double quotes; a DOS redirection whose new file
// gets an upper-case name; a line of 79 or 80 characters, to which no typed
// options are appended (a longer one is cut, which has a warning of its
// own); a lone '&' at its end, or a " #" in a line that goes to the shell,
// behind which typed options would land; a redirection to "nul" in a shell line, which makes a
// file of that name.
std::vector<std::string> command_line_warnings(const Line& line);

}  // namespace check
