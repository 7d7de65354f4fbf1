// Both editions of the menu are one program here, the edition the name it
// is started under: menures is the resident one, menuneu the restarting one.
// The menu reads it as the constant its edition's source file sets on DOS;
// it is known before the program's main, from argv[0].
#include <cerrno>

#include "menu/edition.h"
#include "programs/program_name.h"

const Edition edition =
    programs::program_named(program_invocation_name) == "menures" ? Edition::resident : Edition::restarting;
