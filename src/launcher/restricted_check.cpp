/*
 * Gathers what is wrong with a restricted menu folder into one sorted list of findings.
 * check_restricted settles which folder is meant, the one given or the one this account would get,
 * then checks its trust and its menu. Only when no folder is given does it examine the
 * configuration and the PATH folders, and those findings stay in the list even when no menu folder
 * is found.
 */
#include "launcher/restricted_check.h"

#include <dirent.h>
#include <strings.h>

#include <filesystem>

#include "check/check.h"
#include "launcher/account.h"
#include "launcher/environment.h"
#include "launcher/restricted_config.h"
#include "launcher/system_menu.h"
#include "launcher/trust.h"
#include "language/texts.h"

namespace launcher {
namespace {

void add_problems(const std::vector<TrustProblem>& problems, std::vector<check::Finding>& out) {
    // The 0 stands in the place of a line number, as a trust problem concerns a whole file or
    // folder.
    for (const TrustProblem& p : problems)
        out.push_back(check::Finding{check::Severity::error, p.path, 0,
                                     language::tr("{1}; das eingeschränkte Menü (rmenu) weist es ab", {describe(p.fault)})});
}

// The folder and everything on the way to it, then its MENU.DAT and
// menu.hlp in any letter case.
void trust_of_folder(const std::string& dir, std::vector<check::Finding>& out) {
    std::vector<TrustProblem> way = trust_problems(dir, Kind::directory);
    add_problems(way, out);
    // A wrong owner or open write permission does not stop the folder from being listed, so the
    // files in it are checked as well.
    for (const TrustProblem& p : way)
        if (p.fault != Distrust::not_root && p.fault != Distrust::writable) return;  // the way ends there
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    std::vector<std::string> files;
    while (dirent* e = readdir(d))
        if (strcasecmp(e->d_name, "MENU.DAT") == 0 || strcasecmp(e->d_name, "menu.hlp") == 0) files.push_back(e->d_name);
    closedir(d);
    for (const std::string& f : files) {
        // The result covers the whole way down to the file, so its last entry is the file's own
        // only if the path matches.
        std::vector<TrustProblem> file = trust_problems(dir + "/" + f, Kind::regular_file);
        // Only the file's own: the folders above it are named already.
        if (!file.empty() && file.back().path == dir + "/" + f) add_problems({file.back()}, out);
    }
}

// A folder on the commands' PATH that someone other than root can write to
// lets a program be put there in the place of one the menu names; links on
// the way are followed (/bin is one on merged systems), a missing folder is
// passed over.
void path_folders(const RestrictedConfig& c, const std::string& bin_dir, std::vector<check::Finding>& out) {
    std::string path = restricted_path(c, bin_dir);
    // For "/a:/b" the first round takes "/a" and sets `at` to 3, the second finds no colon and
    // takes "/b". The condition is tested right after the step, so the wrapped `at` is not used.
    for (size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
        end = path.find(':', at);
        std::string dir = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        std::error_code ec;
        // Links are resolved first because the trust rule counts a link as a fault. The finding
        // names the real path and, in its text, the folder as PATH has it.
        std::string real = std::filesystem::canonical(dir, ec).string();
        if (ec) continue;
        // These are warnings, so they alone do not make `menu --check --restricted` exit with 1.
        for (const TrustProblem& p : trust_problems(real, Kind::directory))
            out.push_back(check::Finding{check::Severity::warning, p.path, 0,
                                         language::tr("{1}; der Ordner {2} steht im PATH der Befehle, und was dort "
                                                      "abgelegt wird, läuft statt des gemeinten Programms",
                                                      {describe(p.fault), dir})});
    }
}

void settings(const std::string& system_dir, const std::string& bin_dir, std::vector<check::Finding>& out) {
    LoadedConfig c = load_config(system_dir);
    std::string conf = system_dir + "/" + kConfigName;
    if (c.distrust) add_problems({*c.distrust}, out);
    if (!c.error.empty()) out.push_back(check::Finding{check::Severity::error, conf, c.error_line, c.error});
    // The PATH is built from the configuration, so there is nothing to examine unless that is
    // usable.
    if (c.usable()) path_folders(c.config, bin_dir, out);
}

std::string absolute(const std::string& dir) {
    // Works on the text alone and does not resolve links, so the trust check still sees them:
    // "/srv/x/../menu" becomes "/srv/menu".
    return std::filesystem::absolute(dir).lexically_normal().string();
}

}  // namespace

RestrictedCheck check_restricted(const std::optional<std::string>& dir, const std::string& bin_dir, Edition edition) {
    RestrictedCheck r;
    if (dir) {
        r.home = absolute(*dir);
        // A trailing slash would survive normalising and double up when file names are appended.
        // The root folder "/" keeps its own.
        if (r.home.size() > 1 && r.home.back() == '/') r.home.pop_back();
    } else {
        std::optional<Account> account = this_account();
        if (!account) {
            r.problem = language::tr("Diese Benutzerkennung hat keinen Namen in der Benutzerdatenbank.");
            return r;
        }
        std::string system_dir = system_menu_dir();
        settings(system_dir, bin_dir, r.findings);
        MenuFolder folder = choose_menu_folder(system_dir, *account);
        // No folder at all is told as a sentence that names the places searched; one that is there
        // but distrusted is told as findings below.
        if (folder.path.empty() && folder.problem && folder.problem->fault == Distrust::missing) {
            std::vector<std::string> places = menu_folder_candidates(system_dir, *account);
            r.problem = no_menu_for(account->name, places);
            return r;
        }
        if (folder.path.empty()) {
            // Asks again for the whole way, as choose_menu_folder hands back just one problem.
            add_problems(trust_problems(folder.problem->path, Kind::directory), r.findings);
            check::sort_findings(r.findings);
            return r;
        }
        r.home = folder.path;
    }
    trust_of_folder(r.home, r.findings);
    // Runs even after trust errors, so that one check shows both kinds. The `true` asks for the
    // restricted warnings.
    std::vector<check::Finding> menu = check::check_home(r.home, edition, true);
    r.findings.insert(r.findings.end(), menu.begin(), menu.end());
    check::sort_findings(r.findings);
    return r;
}

}  // namespace launcher
