#include "shell/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "pc/dos/directories.h"
#include "pc/dos/text.h"
#include "shell/command_line.h"
#include "shell/dos_files.h"

namespace shell {
namespace {

constexpr const char* kDevices[] = {"nul", "con", "prn", "aux", "com1", "com2", "com3", "com4", "lpt1", "lpt2", "lpt3"};

// The line's own characters are code page 437; the host's names are UTF-8.
void append_host(std::string& out, char c) { out += pc::cp437_line_to_utf8(std::string_view(&c, 1)); }

// HOME, else the account's home as /etc/passwd gives it. The file is read
// as a file: the PC's programs are linked statically, and such a program
// cannot load the system's other user databases.
std::string home_dir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    std::string dir = "/";
    if (std::FILE* f = std::fopen("/etc/passwd", "re")) {
        while (const passwd* pw = fgetpwent(f)) {
            if (pw->pw_uid != getuid()) continue;
            if (pw->pw_dir && *pw->pw_dir) dir = pw->pw_dir;
            break;
        }
        std::fclose(f);
    }
    return dir;
}

bool exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

std::string join(const std::string& dir, const std::string& name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string parent_of(const std::string& dir) {
    size_t slash = dir.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : dir.substr(0, slash);
}

// A host path ('/' between names) from `from`, or from the root when it
// starts with '/', each name matched regardless of case, the exact one first.
// With `create` a missing last name is kept as written.
std::string walk(const std::string& from, const std::string& path, bool create) {
    std::string dir = !path.empty() && path[0] == '/' ? "/" : from;
    size_t at = 0;
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(at, end - at);
        bool last = path.find_first_not_of('/', end) == std::string::npos;
        at = end + 1;
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            dir = parent_of(dir);
            continue;
        }
        std::string found = pc::find_entry_nocase(dir, name);
        if (found.empty()) return create && last ? join(dir, name) : "";
        dir = join(dir, found);
    }
    return dir;
}

// The one path at the start of cd's arguments, in three forms. First as DOS
// reads it: up to the first blank or ';', DOS's separators between words.
// Then with double quotes removed and a leading "~" expanded ("$NAME" makes a
// cd line a shell line, whose shell expands it). Last that in UTF-8, for the
// host.
struct CdWord {
    std::string raw, dos, host;
};

bool ends_cd_word(char c) { return is_blank(c) || c == ';'; }

bool take_cd_word(const std::string& args, CdWord& w) {
    size_t start = 0;
    while (start < args.size() && is_blank(args[start])) ++start;
    if (start == args.size()) return false;
    size_t end = start;
    while (end < args.size() && !ends_cd_word(args[end])) ++end;
    w.raw = args.substr(start, end - start);
    bool quoted = false;
    for (size_t i = start; i < args.size() && (quoted || !ends_cd_word(args[i]));) {
        char c = args[i];
        char next = i + 1 < args.size() ? args[i + 1] : 0;
        if (c == '"') {
            quoted = !quoted;
            ++i;
        } else if (c == '~' && i == start && (next == 0 || next == '/' || is_blank(next))) {
            w.dos += home_dir();
            w.host += home_dir();
            ++i;
        } else {
            w.dos += c;
            append_host(w.host, c);
            ++i;
        }
    }
    return true;
}

}  // namespace

Device device_named(const std::string& dos_path, std::string& word) {
    std::string dir, name;
    split_dos_path(dos_path, dir, name);
    std::string base = name.substr(0, name.find('.'));
    for (const char* d : kDevices) {
        if (!equals_nocase(base, d)) continue;
        word.clear();
        for (char c : base) word += c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (equals_nocase(base, "nul")) return Device::nul;
        return equals_nocase(base, "con") ? Device::console : Device::absent;
    }
    return Device::none;
}

Device host_device_named(const std::string& host_path, std::string& word) {
    size_t slash = host_path.rfind('/');
    if (slash == std::string::npos || !equals_nocase(host_path.substr(0, slash), "/dev")) return Device::none;
    return device_named(host_path.substr(slash + 1), word);
}

bool is_host_path(const std::string& name) {
    return !name.empty() && (name[0] == '/' || name == "~" || name.compare(0, 2, "~/") == 0);
}

std::string redirection_path(const std::string& name, bool create) {
    if (is_host_path(name)) {
        std::string host = pc::cp437_line_to_utf8(name);
        if (host[0] == '~') host = home_dir() + host.substr(1);
        return walk("/", host, create);
    }
    std::string path = pc::host_path_or_host_name(name, create);
    if (path.empty() || !create || exists(path)) return path;
    // host_path makes a new last name only when DOS could hold it; a path
    // ending in a separator names a directory, and none is ever made.
    std::string dir, last;
    split_dos_path(name, dir, last);
    return !last.empty() ? path : "";
}

Entered enter_directory(const std::string& dir) {
    int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        if (here >= 0) close(here);
        return Entered::no;
    }
    std::string dos;
    bool too_deep = pc::dos_form_of(current_dir(), dos) && !pc::dos_current_dir(dos);
    if (too_deep && (here < 0 || fchdir(here) != 0)) too_deep = false;  // nowhere to go back to: it stays entered
    if (here >= 0) close(here);
    return too_deep ? Entered::too_deep : Entered::yes;
}

// The readings; the first that names a directory wins. An absolute host path
// (after the expansions). The word as DOS reads it. The expanded word as a
// DOS path. The expanded word as a host path from the current directory,
// for names DOS cannot hold, like the UTF-8 "Menü".
bool cd_target(const std::string& args, std::string& dir) {
    CdWord w;
    if (!take_cd_word(args, w)) return false;
    dir.clear();
    auto names_dir = [&](const std::string& path) {
        if (!path.empty() && is_directory(path)) dir = path;
        return !dir.empty();
    };
    if (!w.host.empty() && w.host[0] == '/' && names_dir(walk("/", w.host, false))) return true;
    if (names_dir(pc::host_path(w.raw, false))) return true;
    if (!w.dos.empty() && w.dos != w.raw && names_dir(pc::host_path(w.dos, false))) return true;
    if (!w.host.empty() && w.host[0] != '/') names_dir(walk(current_dir(), w.host, false));
    return true;
}

}  // namespace shell
