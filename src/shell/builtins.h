// The interpreter's internal commands: cd/chdir, del/erase, type, echo, rem,
// cls, pause, exit, if, call and the filter more.
#pragma once
#include <string>

#include "shell/interpreter.h"

namespace shell {

using Builtin = void (*)(Interpreter& sh, const std::string& args, Io& io);

// The internal command a command text starts with. Its name is matched
// regardless of case and ended by a blank or a character no file name holds
// ("cd..", "cd\texte", "echo."). `args` gets the text behind the name.
// Null when the text names no internal command.
Builtin find_builtin(const std::string& text, std::string& args);
// Whether `c` ends an internal command's name: a blank, or a character no
// file name holds.
bool ends_name(char c);
// The name of the internal command a text starts with, as its table spells it
// ("cd" for "CD\\x"), `args` the text behind it ("\\x"); empty when the text
// names none.
std::string internal_name(const std::string& text, std::string& args);

// The condition of "if ARGS": "[not] exist NAME", "[not] errorlevel N" or
// "[not] A==B", and the command behind it. False for a syntax error (no
// command, no condition it knows).
bool if_condition(Interpreter& sh, const std::string& args, bool& holds, std::string& command);

// The current directory as DOS shows it ("C:\TEXTE"); false when it lies
// outside the drive.
bool current_dir_text(std::string& out);

}  // namespace shell
