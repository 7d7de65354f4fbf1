// DOS's view of the host's directories. There is one drive, whose root is a
// host directory (PC_ROOT). Paths have no drive letter and '\' as separator.
// Names match regardless of case; every component is in its DOS name
// (dos/names.h).
#pragma once
#include <cstdint>
#include <string>

#include "pc/seam.h"

namespace pc {

// DOS keeps one current directory for the whole machine, in the shared
// state. A program records its own there when it starts a child and when it
// ends, and takes what its child left. False when the child left none or one
// that is gone by now: the program then stays where it was.
void record_current_dir();
bool adopt_current_dir();

// DOS's functions on directories (INT 21h 47h and 3Bh); `buffer` is the
// program's, where DOS takes DS:SI or DS:DX.
uint16_t dos_int21(dos::REGS& r, void* buffer);

// A DOS path (no drive letter needed, '\' separators, case-insensitive) as a
// host path; empty when it cannot be resolved. `create` allows the last
// component to be missing, which then gets the upper-case name.
std::string host_path(const std::string& dos_path, bool create);
// As host_path, for the command interpreter's internal commands and
// redirections, which take the names a Linux user writes: a component DOS
// cannot hold may also name an existing host entry by its host name
// ("notizen-2024.txt", as the line's code page 437 text stands for it), found
// as find_entry_nocase finds it. A new entry still needs a name DOS can hold.
std::string host_path_or_host_name(const std::string& dos_path, bool create);
// Entry `name` of host directory `dir` as a host path.
std::string join_host_path(const std::string& dir, const std::string& name);
// The last component of host path `path` (all of it without a '/').
std::string host_base_name(const std::string& path);
// A DOS path split at its last separator: "\texte\*.tmp" gives "\texte" and
// "*.tmp", "\x" gives "\" and "x", "c:x" gives "" and "x".
void split_dos_path(const std::string& path, std::string& dir, std::string& name);
// The host directory a DOS path's last component lies in, and that component
// (a path without one names the current directory's "" entry); false when
// the directory cannot be resolved.
bool split_host_target(const std::string& dos_path, std::string& host_dir, std::string& name);
// What host_path gives for a path whose last component `name` lies in host
// directory `host_dir`, without walking the path again.
std::string host_entry_path(const std::string& host_dir, const std::string& name, bool create);
// DOS's delete of the file at `host_path` in host directory `host_dir`, as
// resolved through host_path (a hand-over file as dos/handover_files.h says).
bool delete_dos_file(const std::string& host_dir, const std::string& host_path);
// The host entry of host directory `dir` called `name` regardless of case
// (the exact name first), by its host name; empty when there is none.
std::string find_entry_nocase(const std::string& dir, const std::string& name);
// The current host directory in DOS form ("\" for the root); false when it lies
// outside the drive's root or does not fit DOS's 64 bytes.
bool dos_current_dir(std::string& out);
// Host directory `host_dir` in DOS form below the drive's root (without the
// leading backslash), however long; false when it lies outside the root.
bool dos_form_of(const std::string& host_dir, std::string& out);

}  // namespace pc
