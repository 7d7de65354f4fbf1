/*
 * Settles which system folder supplies an account's menu and hands it back as an open descriptor.
 * choose_menu_folder opens the system folder once, tries the candidate list below that descriptor,
 * and lets files_problem check the menu files of the first folder that is there. Each check goes
 * on from the descriptor of the step before, so the path strings serve to build names and to fill
 * problem reports.
 */
#include "launcher/system_menu.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "language/texts.h"

namespace launcher {
namespace {

constexpr char kMenuDat[] = "MENU.DAT";
constexpr char kHelpFile[] = "menu.hlp";

// The folder's files under the trust rule; a folder without MENU.DAT holds no menu.
std::optional<TrustProblem> files_problem(int dir, const std::string& path) {
    bool menudat = false;
    for (const std::string& name : menu_files_in(dir)) {
        Trusted f = open_trusted_in(dir, path, name, Kind::regular_file);
        if (f.problem) return f.problem;
        // Only MENU.DAT counts here: a folder holding just menu.hlp still ends as missing.
        menudat = menudat || strcasecmp(name.c_str(), kMenuDat) == 0;
    }
    if (!menudat) return TrustProblem{path + "/" + kMenuDat, Distrust::missing};
    return std::nullopt;
}

}  // namespace

std::string system_menu_dir() { return MENU_SYSTEM_DIR; }
std::string shared_default_menu() { return system_menu_dir() + "/default"; }

std::string no_menu_for(const std::string& name, const std::vector<std::string>& places) {
    std::string list;
    for (const std::string& p : places) list += (list.empty() ? "" : language::tr(" noch ")) + p;
    return language::tr("Für {1} gibt es kein Menü: weder {2}.", {name, list});
}

std::vector<std::string> menu_folder_candidates(const std::string& system_dir, const Account& account) {
    std::vector<std::string> out{system_dir + "/users/" + account.name};
    // Without a group name the path would end in "groups/", and open_trusted_in refuses an empty
    // name as unopenable, which would end the search before default/.
    if (!account.group.empty()) out.push_back(system_dir + "/groups/" + account.group);
    out.push_back(system_dir + "/default");
    return out;
}

std::vector<std::string> menu_files_in(int dir) {
    std::vector<std::string> names;
    // closedir closes the descriptor its stream was made from, so the stream gets a duplicate and
    // the caller's `dir` stays open.
    int copy = fcntl(dir, F_DUPFD_CLOEXEC, 0);
    DIR* d = copy >= 0 ? fdopendir(copy) : nullptr;
    if (!d) {
        if (copy >= 0) close(copy);
        return names;
    }
    // The duplicate shares its read position with `dir`; without this a second listing would begin
    // where the first one stopped.
    rewinddir(d);
    while (dirent* e = readdir(d))
        if (strcasecmp(e->d_name, kMenuDat) == 0 || strcasecmp(e->d_name, kHelpFile) == 0) names.push_back(e->d_name);
    closedir(d);
    return names;
}

MenuFolder choose_menu_folder(const std::string& system_dir, const Account& account) {
    MenuFolder out;
    Trusted system = open_trusted(system_dir, Kind::directory);
    if (system.problem) {
        out.problem = system.problem;
        return out;
    }
    std::vector<std::string> candidates = menu_folder_candidates(system_dir, account);
    for (const std::string& candidate : candidates) {
        // SYSTEM/KIND/NAME or SYSTEM/default: one or two names below the system folder.
        std::string rest = candidate.substr(system_dir.size() + 1);
        // "users/NAME" is opened in two steps, "default" has no slash and is taken whole. An
        // account name with a slash in it leaves one in the second part, which open_trusted_in
        // refuses.
        size_t slash = rest.find('/');
        Trusted at = open_trusted_in(system.fd.get(), system_dir, rest.substr(0, slash), Kind::directory);
        if (!at.problem && slash != std::string::npos)
            at = open_trusted_in(at.fd.get(), system_dir + "/" + rest.substr(0, slash), rest.substr(slash + 1),
                                 Kind::directory);
        // Missing at either step leads on, so a system folder without any users/ is no fault.
        if (at.problem && at.problem->fault == Distrust::missing) continue;
        out.path = candidate;
        if (at.problem) {
            out.problem = at.problem;
            return out;
        }
        out.problem = files_problem(at.fd.get(), candidate);
        // The descriptor is handed over only when the files passed too; `path` is set in both
        // cases.
        if (!out.problem) out.dir = std::move(at.fd);
        return out;
    }
    out.problem = TrustProblem{candidates.back(), Distrust::missing};
    return out;
}

}  // namespace launcher
