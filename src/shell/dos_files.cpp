/*
 * Turns names as DOS writes them into host paths of regular files. matching_files and find_batch
 * both split a word into directory and name first, then let the pc functions find the host file,
 * and answer with an empty result when nothing fits. Patterns are compared with an entry's DOS
 * name, while the result carries its host path. No state is kept here, but the current directory
 * and PATH are read afresh when a lookup needs them.
 */
#include "shell/dos_files.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "pc/core/state.h"
#include "pc/dos/directories.h"
#include "pc/core/restricted.h"
#include "pc/dos/names.h"
#include "shell/restricted.h"

namespace shell {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

// A '*' tries the rest of the pattern on each remaining tail of the name, the empty one included:
// for "a*.c" and "AB.C" it fails on "B.C", then matches on ".C".
bool match_from(const char* p, const char* n) {
    for (; *p; ++p, ++n) {
        if (*p == '*') {
            for (const char* rest = n;; ++rest) {
                if (match_from(p + 1, rest)) return true;
                if (!*rest) return false;
            }
        }
        // '?' needs a character too, so "a?" does not match "a".
        if (!*n || (*p != '?' && lower(*p) != lower(*n))) return false;
    }
    return !*n;
}

bool ends_with_bat(const std::string& name) {
    return name.size() > 4 && equals_nocase(name.substr(name.size() - 4), ".bat");
}

std::string batch_in(const std::string& dir, const std::string& name) {
    if (dir.empty()) return "";
    std::string path = pc::resolve_dos_name(dir, name);
    return !path.empty() && is_regular_file(path) ? path : "";
}

}  // namespace

bool equals_nocase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

bool has_wildcards(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

bool wildcard_match(const std::string& pattern, const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Matched by itself, this pattern would demand a dot and miss a name like "README".
    if (pattern == "*.*") return true;
    return match_from(pattern.c_str(), name.c_str());
}

std::string current_dir() {
    char buf[pc::kHostPathMax];
    return getcwd(buf, sizeof buf) ? buf : "";
}

bool is_regular_file(const std::string& host_path) {
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool is_directory(const std::string& host_path) {
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}


std::vector<std::string> matching_files(const std::string& dos_pattern) {
    std::string dir, pattern;
    split_dos_path(dos_pattern, dir, pattern);
    std::vector<std::string> out;
    std::string host_dir = pc::host_path_or_host_name(dir, false);
    if (host_dir.empty() || pattern.empty()) return out;
    if (!has_wildcards(pattern)) {
        std::string found = pc::host_path_or_host_name(dos_pattern, false);
        if (!found.empty() && is_regular_file(found)) out.push_back(found);
        return out;
    }
    for (const pc::DosEntry& e : pc::dos_directory(host_dir))
        if (!e.hidden && wildcard_match(pattern, e.dos_name) && is_regular_file(e.host_path)) out.push_back(e.host_path);
    std::sort(out.begin(), out.end());
    return out;
}

std::string find_batch(const std::string& word) {
    if (pc::restricted()) return restricted_batch(word);
    std::string dir, name;
    split_dos_path(word, dir, name);
    if (name.empty() || has_wildcards(name)) return "";
    if (!ends_with_bat(name)) {
        // A name with another extension, or a bare ".bat", is no batch file.
        if (name.find('.') != std::string::npos) return "";
        name += ".bat";
    }
    // A word that gives a place is looked up only there; a miss does not go on to PATH.
    if (dir != "" || word.find(':') != std::string::npos) return batch_in(pc::host_path(dir, false), name);
    std::string found = batch_in(current_dir(), name);
    const char* path = std::getenv("PATH");
    std::string list = path ? path : "";
    // `<=` lets an empty last entry count: "/a:" gives "/a", then the current directory.
    for (size_t at = 0; found.empty() && at <= list.size();) {
        size_t colon = list.find(':', at);
        if (colon == std::string::npos) colon = list.size();
        std::string entry = list.substr(at, colon - at);
        found = batch_in(entry.empty() ? current_dir() : entry, name);
        at = colon + 1;
    }
    return found;
}

}  // namespace shell
