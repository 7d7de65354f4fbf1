// `menu --init`: a starting MENU.DAT and menu.hlp in a home, never over a
// file that is already there.
#pragma once
#include <string>

#include "launcher/templates.h"

namespace launcher {

// Returns the exit status; tells what it did on stdout, what it kept on stderr.
int init_home(const std::string& dir, const Template& files);

}  // namespace launcher
