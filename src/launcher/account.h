// Who is logging in and from where, as the system says it (the password
// database, the terminal on standard input, sshd's SSH_CONNECTION).
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>

namespace launcher {

struct Account {
    std::string name;
    std::string group;  // the primary group's name; empty when it has none
    std::string home;
    uid_t uid = 0;
    gid_t gid = 0;
};

// The account of the real user id; none without an entry in the password
// database or with a name that cannot be a folder's name.
std::optional<Account> this_account();
// "pts/3" for /dev/pts/3; "-" when standard input is no terminal.
std::string terminal_name();
// The client's address from SSH_CONNECTION; "-" for a login without ssh.
std::string remote_address();
// A name that can stand as one folder's name (users/NAME, groups/NAME).
bool usable_as_folder_name(const std::string& name);

}  // namespace launcher
