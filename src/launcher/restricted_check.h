// `menu --check --restricted [DIR]`: the check of a restricted menu folder.
// DIR is the folder an administrator is about to put in place; without it,
// the folder this account gets as a restricted session, and rmenu.conf with
// the folders on the commands' PATH (`bin_dir` is the installation's).
// Besides the findings of `menu --check` (with the restricted warnings,
// risky_commands.h) every file and folder on the way that fails the trust
// rule is an error of its own, named by its path.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "check/finding.h"
#include "check/check.h"

namespace launcher {

struct RestrictedCheck {
    std::string home;     // the folder checked; empty when there is none
    std::string problem;  // why there is none, in a sentence
    std::vector<check::Finding> findings;
};

RestrictedCheck check_restricted(const std::optional<std::string>& dir, const std::string& bin_dir, Edition edition);

}  // namespace launcher
