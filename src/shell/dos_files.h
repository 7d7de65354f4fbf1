// DOS's view of file names inside the command interpreter: wildcards, names
// matched regardless of case, and where a batch file named by a command is.
#pragma once
#include <string>
#include <vector>

#include "pc/dos/directories.h"

namespace shell {

bool equals_nocase(const std::string& a, const std::string& b);
bool has_wildcards(const std::string& name);
// DOS wildcards: '*' any run of characters, '?' one character, letters
// regardless of case; "*.*" matches every name.
bool wildcard_match(const std::string& pattern, const std::string& name);

// The machine's split of a DOS path at its last separator.
using pc::split_dos_path;

// Ctrl-Z ends a DOS text file.
constexpr char kCtrlZ = 0x1A;

// The host's current directory; empty when it cannot be told.
std::string current_dir();
bool is_regular_file(const std::string& host_path);
bool is_directory(const std::string& host_path);

// The host paths of the regular files a DOS name or pattern names, sorted;
// a pattern passes over the files the host hides (a leading '.').
std::vector<std::string> matching_files(const std::string& dos_pattern);

// The batch file a command word names: NAME.BAT, or NAME itself when it ends
// in ".BAT", regardless of case. A word with a directory is looked up there.
// Any other is looked up in the current directory, then in each of PATH.
// Empty when the word names no batch file.
std::string find_batch(const std::string& word);

}  // namespace shell
