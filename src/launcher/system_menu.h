// The system menu folder, fixed when the programs are built
// (MENU_SYSTEM_DIR, /etc/programmmenue for the package): never named by the
// environment or an argument. The restricted menu takes its menu from
// users/NAME/, else groups/GROUP/ (the primary group), else default/;
// the ordinary menu falls back to default/ when the user has no MENU.DAT.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "launcher/account.h"
#include "launcher/trust.h"

namespace launcher {

std::string system_menu_dir();
// SYSTEM/default, the ordinary menu's last place.
std::string shared_default_menu();

// The folders the restricted menu looks at for `account`, in order.
std::vector<std::string> menu_folder_candidates(const std::string& system_dir, const Account& account);
// The sentence for an account that has none of them, naming them all.
std::string no_menu_for(const std::string& name, const std::vector<std::string>& places);

struct MenuFolder {
    std::string path;  // the folder chosen; empty when none is there
    OwnedFd dir;       // open, trusted, when `problem` is not set
    std::optional<TrustProblem> problem;
};

// The first candidate that is there, under the trust rule, with its
// MENU.DAT and menu.hlp (every name that is one of them in any letter case,
// as the PC finds a file in any case). A folder that is there decides: a
// fault in it or above it never leads on to the next candidate. None there:
// the problem is the last candidate, missing.
MenuFolder choose_menu_folder(const std::string& system_dir, const Account& account);

// The names in the open directory `dir` that are MENU.DAT or menu.hlp in any
// letter case.
std::vector<std::string> menu_files_in(int dir);

}  // namespace launcher
