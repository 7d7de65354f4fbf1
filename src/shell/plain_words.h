// The words /bin/sh -c makes of a line that is only words: a command and
// its arguments, quoted or not. The interpreter starts one of the PC's
// programs with them itself, without a shell in between, and the program
// gets exactly the arguments the shell would have given it; and it knows
// that such a line cannot change the shell's directory or variables.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The words of `line` (UTF-8, as the host shell gets it) as the shell takes
// them apart: split at unquoted blanks and tabs, quotes removed ('...'
// literal, "..." with \$ \` \" \\ escaped, a backslash outside quotes
// escaping the next character). Nothing when the shell would do more than
// that with the line: an expansion ($, `, ~ at a word's start, a pattern
// with *, ? or [ outside quotes), an operator or redirection, a comment, a
// newline, a quote left open, a backslash at the end, an assignment before
// the command, or no word at all.
std::optional<std::vector<std::string>> literal_words(const std::string& line);

// Whether the shell runs `word` itself as a command: one of its reserved
// words or built-in commands (POSIX's, dash's, bash's).
bool is_shell_own_word(const std::string& word);

// The words of a line that starts a program: literal_words, when the first
// is none of the shell's own words. The caller may start that program with
// them itself.
std::optional<std::vector<std::string>> plain_words(const std::string& line);

// Whether a line of these words (literal_words) leaves the shell's directory
// and variables as they were: a program it starts cannot change them, and
// neither can some of its built-ins (true, false, :, echo, test, [, pwd).
bool leaves_the_shell_as_it_was(const std::vector<std::string>& words);

}  // namespace shell
