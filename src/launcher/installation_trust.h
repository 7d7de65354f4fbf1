// The restricted session runs the installation's own programs (the
// interpreter, the start procedure, the menu, the pause, rmenu itself as
// SHELL): their folder and they fall under the trust rule as the menu does,
// for a program the account could replace would run in its place.
#pragma once
#include <optional>
#include <string>

#include "launcher/trust.h"

namespace launcher {

std::optional<TrustProblem> untrusted_program(const std::string& bin_dir);

}  // namespace launcher
