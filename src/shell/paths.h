// The paths a command line names, DOS's or the host's: where `cd` goes, what
// a redirection opens, and DOS's devices.
#pragma once
#include <string>

namespace shell {

// The devices of DOS a DOS path can name, in any directory and with any
// extension ("nul", "\x\NUL.TXT"), as on DOS. They are the null device, the
// console, and those this PC has nothing attached to (PRN, AUX, COM1-COM4,
// LPT1-LPT3).
// `word` gets the name as DOS names the device in its messages ("PRN" for
// "prn.txt").
enum class Device { none, nul, console, absent };
Device device_named(const std::string& dos_path, std::string& word);
// The DOS device a host path names: only in /dev (any case), as DOS has its
// devices in \DEV too. So "/dev/nul" is NUL and nothing is made there. The
// host's own devices ("/dev/null") are no DOS names and stay the host's.
Device host_device_named(const std::string& host_path, std::string& word);

// A host path: one that starts with '/', "~" alone or "~/".
bool is_host_path(const std::string& name);

// The host file a redirection names: a host path from the host's root (or
// the home directory), anything else a DOS path, whose names DOS cannot hold
// may name existing entries by their host names. Names are matched regardless
// of case, the exact name first. With `create` the last name may be missing.
// It is then made in the directory the path names (a bare name: the current
// one), and only when DOS could hold the name. A DOS path makes it under the
// upper-case name, a host path as written. Empty when there is no such file and
// none may be made.
std::string redirection_path(const std::string& name, bool create);

// Makes host directory `dir` the current one as DOS's cd does: a directory
// below the drive's root whose DOS path does not fit DOS's 63 characters
// cannot be reached, and the current directory stays (as it does when `dir`
// cannot be entered). One outside the drive is entered.
enum class Entered { yes, too_deep, no };
Entered enter_directory(const std::string& dir);

// Where "cd ARGS" goes: the one path at the start of ARGS, DOS's or the
// host's; words after it are ignored. False when ARGS names no path (then
// `cd` shows the current directory); `dir` is empty when the path names no
// directory. See docs/shell.md for the readings tried.
bool cd_target(const std::string& args, std::string& dir);

}  // namespace shell
