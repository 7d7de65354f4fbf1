// The aliases this PC has handed to its programs. An alias is numbered among
// the entries of its directory that share its start, in the order they were
// made, so removing or renaming an older one would give the alias to
// another entry: a program holding a path with it (the menu's home, the way
// home in MENU2.BAT) would reach another directory. So an alias once given
// out stays bound to its entry's host name for the rest of the PC's session,
// in every program of the PC (the bindings live in its state folder,
// dos/memo_files.h): the entry keeps it, no other entry gets it, and when
// the entry is gone the alias names nothing.
#pragma once
#include <sys/stat.h>

#include <string>
#include <vector>

namespace pc {

struct AliasBinding {
    std::string alias;      // code page 437, "LONGNA~2"
    std::string host_name;  // UTF-8, the entry's name in its directory
};

// The aliases bound in host directory `dir` (as stat gives it), in the
// order they were bound.
std::vector<AliasBinding> bound_aliases(const struct stat& dir);

// Binds `alias` to entry `host_name` of the directory, unless the alias or
// the entry is bound already. At most kAliasBindingsMax bindings are kept;
// beyond them the oldest goes.
void bind_alias(const struct stat& dir, const std::string& alias, const std::string& host_name);
constexpr size_t kAliasBindingsMax = 256;

}  // namespace pc
