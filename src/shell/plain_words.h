// The words /bin/sh -c makes of a line that is only words: a program's name
// and its arguments, quoted or not. The interpreter starts one of the PC's
// programs with them itself, without a shell in between, and the program
// gets exactly the arguments the shell would have given it.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The words of `line` (UTF-8, as the host shell gets it) as the shell takes
// them apart: split at unquoted blanks and tabs, quotes removed ('...'
// literal, "..." with \$ \` \" \\ escaped, a backslash outside quotes
// escaping the next character). Nothing when the shell would do more than
// that with the line or its first word: an expansion ($, `, ~ at a word's
// start, a pattern with *, ? or [ outside quotes), an operator or
// redirection, a comment, a newline, a quote left open, a backslash at the
// end, an assignment before the command, or a first word that is one of
// the shell's reserved words or built-in commands. The caller then hands
// the line to the shell as before.
std::optional<std::vector<std::string>> plain_words(const std::string& line);

}  // namespace shell
