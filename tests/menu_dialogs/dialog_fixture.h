// A home directory \MENU under a drive root of its own, with a MENU.DAT whose
// hauptmenu reaches row 21: "Mitte" on row 12 opens a column that the bottom
// limit pushes up (its parent entry lies under the options box; its first
// entry "M1" opens another pushed-up column), "Tief" on
// row 20 opens one pushed up as well, and a chain of levels deep enough to hide
// levels hangs from row 1.
#pragma once
#include <string>
#include <vector>

#include "tests/support/pc_test.h"

namespace dialog_test {

std::string entry(const std::string& name, bool submenu);
std::string menu_dat();

struct Home {
    testing_pc::TempDir root;
    std::string home() const { return root.path() + "/MENU"; }
    Home();
    testing_pc::RunResult run(const std::string& program, const std::string& script,
                              const std::vector<std::string>& args = {}) const;
};

// The bodies of a run's screens, without their "=== screen" lines.
std::vector<std::string> screens(const std::string& dumps);

}  // namespace dialog_test
