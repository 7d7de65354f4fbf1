// `menu --init`: a starter MENU.DAT and menu.hlp, copied from the demo,
// never over a file that is already there.
#pragma once
#include <string>

namespace launcher {

// The demo template: the source tree's demo/ for the programs of the build
// tree, PREFIX/share/programmmenue/demo for installed ones.
std::string demo_template(const std::string& bin_dir);
// Returns the exit status; tells what it did on stdout, what it kept on stderr.
int init_home(const std::string& dir, const std::string& template_dir);

}  // namespace launcher
