// The name one program of the PC's programs file is started under. The file
// holds them all (the interpreter, both editions of the menu, halteda,
// zeigpfad); each name is a link to it in the programs' folder, and a
// program is what it is started as: the last part of argv[0], or, for a link
// of another name given by path (a COMSPEC of the user's own), the first
// name of the chain of links that is one of the programs.
#pragma once
#include <string>

namespace programs {

inline constexpr const char* kProgramNames[] = {"command", "menuneu", "menures", "halteda", "zeigpfad"};

// The program `argv0` names; empty when it names none of them.
std::string program_named(const char* argv0);

}  // namespace programs
