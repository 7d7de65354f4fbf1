// `menu --check`: MENU.DAT and menu.hlp of a home directory, read with the
// menu's own code (src/menu/datfile). The emulated PC is switched on for it,
// with no input. Every problem found is a finding.
#pragma once
#include <string>
#include <vector>

#include "check/finding.h"
#include "menu/edition.h"

namespace check {

// `home` is a host directory; the PC's drive root is PC_ROOT as for the menu.
// The process's current directory is the same afterwards. `restricted`
// adds the warnings for the restricted menu (risky_commands.h). The
// findings go to `out` as they are made, in their order: the check holds
// what it needs of MENU.DAT's blocks, not its lines or findings.
void check_home(const std::string& home, Edition edition, bool restricted, Findings& out);
// The same, all findings at once.
std::vector<Finding> check_home(const std::string& home, Edition edition, bool restricted = false);

}  // namespace check
