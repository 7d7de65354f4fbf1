/*
 * Asks the system who is logged in and from where, and copies the answers into strings, since
 * getpwuid, getgrgid and ttyname may return static storage that a later call overwrites.
 */
#include "launcher/account.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace launcher {

bool usable_as_folder_name(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

std::optional<Account> this_account() {
    uid_t uid = getuid();
    struct passwd* pw = getpwuid(uid);
    if (!pw || !usable_as_folder_name(pw->pw_name)) return std::nullopt;
    Account a;
    a.name = pw->pw_name;
    a.home = pw->pw_dir ? pw->pw_dir : "";
    a.uid = uid;
    a.gid = pw->pw_gid;
    struct group* gr = getgrgid(pw->pw_gid);
    // An unusable group name leaves `group` empty but does not refuse the account, unlike an
    // unusable user name.
    if (gr && usable_as_folder_name(gr->gr_name)) a.group = gr->gr_name;
    return a;
}

std::string terminal_name() {
    const char* tty = isatty(STDIN_FILENO) ? ttyname(STDIN_FILENO) : nullptr;
    if (!tty) return "-";
    return std::strncmp(tty, "/dev/", 5) == 0 ? tty + 5 : tty;
}

std::string remote_address() {
    const char* c = std::getenv("SSH_CONNECTION");
    if (!c || !*c) return "-";
    std::string s = c;
    size_t blank = s.find(' ');
    return blank == 0 ? "-" : s.substr(0, blank);
}

}  // namespace launcher
