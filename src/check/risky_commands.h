// For the restricted menu (`menu --check --restricted`): command lines that
// start a program known to give a shell or to write files, or that switch a
// pager's secure mode off. Warnings, not a boundary: the list names the
// usual ones, and a program not on it may do the same.
#pragma once
#include <string>
#include <vector>

#include "check/finding.h"

namespace check {

// The first such program a command line starts (the command word of each
// of its commands, through env, nice, nohup, setsid, timeout and the like),
// or the *SECURE assignment that is not 1; empty when there is none.
std::string risky_part(const std::string& line);

// The warning for command line `text` (code page 437), line `line` from 0,
// when it has such a part.
void warn_if_risky(const std::string& text, size_t line, const std::string& file_name, std::vector<Finding>& out);

}  // namespace check
