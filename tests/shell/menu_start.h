// The menu started as a user starts it at a terminal: the command `menu` in
// the home, the build's programs first on PATH, a state directory of its
// own, and the start procedure of either edition.
#pragma once
#include <string>

#include "tests/shell/shell_runner.h"

namespace shell_test {

// The pause halteda and the resident edition show after output.
extern const std::string kPause;

// The ways an entry's lines run: through MENU2.BAT in the restarting
// edition, each line by itself in the resident edition, and a -b: section
// through MENU2.BAT there.
enum class Way { restarting, resident, resident_batch_section };
struct NamedWay {
    Way way;
    const char* name;
};
extern const NamedWay kWays[3];

// A terminal's start of `menu` in `home`: its own state directory, the
// build's programs first on PATH (or a folder of stand-ins before them).
Launch menu_in(const std::string& home, const std::string& runtime, const std::string& script,
               const std::string& first_on_path = "");

// MENU.BAT as built, with the edition `edition` named in it and the line
// `after_del` (with its CR LF) put behind the deletion of the old MENU2.BAT.
void start_procedure(const std::string& dir, const char* edition, const std::string& after_del = "");

// A start procedure for the resident edition.
void resident_start_procedure(const std::string& dir);

}  // namespace shell_test
