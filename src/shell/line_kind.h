// Which reading a command line gets: DOS's, or the host shell's. A Linux user
// writes shell lines into MENU.DAT; a DOS user writes DOS lines; the line's
// own syntax tells them apart.
#pragma once
#include <string>

namespace shell {

enum class LineKind {
    nothing,  // empty, a label or a remark
    dos_if,   // "if [not] exist|errorlevel ..." or an "if" without "then": its command is a line of its own
    dos,      // internal commands, batch files, PC programs, DOS pipes and redirections
    shell,    // handed to /bin/sh exactly as it stands
};

// `text` is a line without leading blanks and '@', its batch parameters
// already replaced.
LineKind kind_of_line(const std::string& text);

// Whether the text holds any of the shell's own syntax. The operators are
// "&&", "||", ";", "<<", "2>" at the start of a word, ">&" and an '&' of its
// own. Then '$' before a name, a digit, '{' or '(', a backquote, two single
// quotes, and the words "[", "[[", "then", "do", "fi", "done". Quotes hide nothing.
bool has_shell_syntax(const std::string& text);

// The name of the internal command `text` starts with, as the interpreter's
// table spells it ("echo" for "ECHO."), or "" when it names none.
std::string internal_command_of(const std::string& text);

}  // namespace shell
