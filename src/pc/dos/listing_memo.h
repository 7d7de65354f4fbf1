// What listings of host directories found, remembered so that a lookup of
// a name in any case (a batch file along PATH, a DOS name, the interpreter's
// walk of a host path) need not list a directory again while it stays as it
// was. A listing stands for its directory while the directory keeps its
// identity and change stamp (device, inode, modification and status change
// times), and only when its last change was more than two seconds old when
// it was listed: the file system's clock has steps (kernel ticks, two seconds
// on FAT), and a change within the same step could keep the stamp. A
// directory changed since is listed again at its next lookup, so an entry
// made or removed between two lookups is seen at once. The programs of a PC
// share what they listed through its state folder (dos/memo_files.h).
#pragma once
#include <sys/stat.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace pc {

// What a remembered listing that still stands for host directory `dir` says
// of `name` in any ASCII case: the entry's host name (`name` itself when the
// directory holds it as written, else the first in the listing's order), or
// "" when it holds none. Nothing when no listing stands for the directory.
std::optional<std::string> remembered_entry(const std::string& dir, const std::string& name);

// Remembers the names a listing of `dir` found, in the listing's order.
// `before` is the directory's status taken before the listing, `listed_at`
// the time then. A listing of a directory changed too lately, or while it
// was listed, is not remembered.
void remember_listing(const std::string& dir, const struct stat& before, const timespec& listed_at,
                      const std::vector<std::string>& names);

// Hands what this program listed since to the PC's other programs (its
// state folder), in one write: called before it starts a program of the PC
// and when it ends.
void share_listings();

}  // namespace pc
