// The trust rule of the restricted menu: a file the session reads, and every
// directory from it up to `/`, is owned by root and writable by no one else
// (neither group nor others), and no symbolic link stands anywhere on the
// way. Paths are opened from `/` one name at a time, never following a link,
// and what is read afterwards is read from the descriptor that was checked,
// so nothing can be swapped in between the check and the read.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "launcher/owned_fd.h"

namespace launcher {

enum class Distrust { missing, symlink, not_directory, not_regular, not_root, writable, unopenable };

struct TrustProblem {
    std::string path;
    Distrust fault;
};

// "gehört nicht root" and the like, for a German sentence about the path.
std::string describe(Distrust fault);
// "not-root" and the like, for a log line.
const char* log_word(Distrust fault);

enum class Kind { directory, regular_file };

// A directory or file that passed the rule, open.
struct Trusted {
    OwnedFd fd;
    std::optional<TrustProblem> problem;  // set: `fd` is not valid
};

// `path` is absolute; "." and ".." are refused as names, a doubled or a
// trailing slash is one separator.
Trusted open_trusted(const std::string& path, Kind kind);
// `name` (one component) inside the trusted directory `dir` at `dir_path`.
Trusted open_trusted_in(int dir, const std::string& dir_path, const std::string& name, Kind kind);

// Every problem on the way to `path`, for the check: the walk goes on past a
// directory owned by someone else or writable by others, and stops where the
// way is not there (missing, a link, not a directory).
std::vector<TrustProblem> trust_problems(const std::string& path, Kind kind);

// The names of `path` from `/`; empty for a path that is not absolute or has
// "." or ".." in it.
std::vector<std::string> path_names(const std::string& path);

}  // namespace launcher
