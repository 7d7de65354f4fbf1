/*
 * Works out which of the known program names a start path stands for and returns the bare name.
 * The path's own last part is tried first, without touching the file system. Otherwise the path,
 * looked up along PATH when it holds no slash, is followed link by link until a target's last part
 * is a known name; a chain that ends or runs too long gives an empty result.
 */
#include "programs/program_name.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace programs {
namespace {

constexpr int kLinksFollowed = 16;

std::string last_part(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool is_program_name(const std::string& name) {
    for (const char* n : kProgramNames)
        if (name == n) return true;
    return false;
}

// Where the shell would find `name` along PATH; empty when nowhere.
std::string on_path(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    // `<=` lets an empty last entry count: "/bin:" tries "/bin/name", then "./name".
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = (end > at ? dirs.substr(at, end - at) : ".") + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return "";
}

}  // namespace

std::string program_named(const char* argv0) {
    std::string path = argv0 ? argv0 : "";
    if (is_program_name(last_part(path))) return last_part(path);
    if (path.find('/') == std::string::npos) path = on_path(path);
    for (int i = 0; i < kLinksFollowed && !path.empty(); ++i) {
        char target[PATH_MAX];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        std::string next(target, size_t(n));
        // A relative target counts from the link's own folder: "/u/sh" to "bin/command" becomes
        // "/u/bin/command".
        if (next[0] != '/') next = path.substr(0, path.rfind('/') + 1) + next;
        if (is_program_name(last_part(next))) return last_part(next);
        path = next;
    }
    return "";
}

}  // namespace programs
