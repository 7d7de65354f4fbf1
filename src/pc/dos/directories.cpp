/*
 * Translates DOS paths to host paths and back, and serves the DOS calls that read and change the
 * current directory. Going in, a path is cut into components and walked from the root or the
 * current directory, each component looked up in the host directory reached so far; an empty
 * string means failure throughout. Going out, each host component is replaced by its DOS name. The
 * current directory is the process's own working directory; the shared state holds a copy that
 * programs pass to each other.
 */
#include "pc/dos/directories.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <optional>
#include <vector>

#include "pc/core/fault.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/dos/handover_files.h"
#include "pc/dos/listing_memo.h"
#include "pc/dos/names.h"
#include "pc/dos/kept_characters.h"

namespace pc {
namespace {

constexpr uint16_t kCarry = 0x0001;
constexpr uint16_t kErrInvalidDrive = 0x0F;
constexpr uint16_t kErrPathNotFound = 0x03;
constexpr size_t kDosDirBytes = 64;  // the buffer of function 47h, zero included

// Symbolic links are resolved because getcwd reports a resolved path, and dos_form_of and
// parent_within compare the two as text. Trailing slashes go for the same reason, except that "/"
// stays.
std::string normalised_root() {
    std::string r = options().root;
    char buf[4096];
    if (realpath(r.c_str(), buf)) r = buf;
    while (r.size() > 1 && r.back() == '/') r.pop_back();
    return r;
}

std::string current_host_dir() {
    char buf[4096];
    if (!getcwd(buf, sizeof buf)) return "";
    return buf;
}

bool is_dir(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Where a file DOS creates as `name` goes: under its upper-case name.
std::string new_entry_path(const std::string& dir, const std::string& name) {
    return join_host_path(dir, new_host_name(name));
}

// Keeps ".." from climbing above the root: with root "/srv/pc", "/srv/pc/TEXTE" gives "/srv/pc",
// and "/srv/pc" gives itself.
std::string parent_within(const std::string& dir, const std::string& root) {
    if (dir == root) return dir;
    size_t slash = dir.rfind('/');
    std::string up = slash == 0 ? "/" : dir.substr(0, slash);
    return up.size() < root.size() ? root : up;
}

// An existing entry of host directory `dir` named by its host name, for a
// name DOS cannot hold (each small square as the character it stands for);
// "" when there is none. A name DOS can hold is DOS's alone, so the hand-over
// files' own rule (dos/handover_files.h) stands.
std::string by_host_name(const std::string& dir, const std::string& name) {
    if (is_plain_dos_name(name)) return "";
    std::string found = find_entry_nocase(dir, host_text(name));
    return found.empty() ? "" : join_host_path(dir, found);
}

// Entry `name` of host directory `dir` (not "..") as a DOS path's walk
// reaches it, `last` when it ends the path; "" when there is none.
std::string step(const std::string& dir, const std::string& name, bool create, bool last, bool host_names = false) {
    // A hand-over file written by other means than its stream (a
    // redirection) is this PC's own copy alone.
    if (create && last && is_handover_name(name)) {
        std::string own = own_copy_to_write(dir, name);
        if (!own.empty()) return own;
    }
    // An empty name arrives through host_entry_path when the DOS path had no last component; it
    // stands for the directory itself.
    if (name.empty() || name == ".") return dir;
    std::string found = resolve_dos_name(dir, name);
    // The host name is tried only after the DOS name has failed, so an entry's DOS name or alias
    // wins over another entry's host name.
    if (found.empty() && host_names) found = by_host_name(dir, name);
    // Only the last component may be new; a missing directory earlier in the path still fails.
    if (found.empty() && create && last && is_plain_dos_name(name)) return new_entry_path(dir, name);
    return found;
}

}  // namespace

std::string join_host_path(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

std::string host_base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string find_entry_nocase(const std::string& dir, const std::string& name) {
    struct stat st;
    if (name.empty()) return "";
    bool one_name = name.find('/') == std::string::npos;
    // The remembered listing is one directory's entry names, so a name with a '/' in it goes past
    // it to the disk.
    if (std::optional<std::string> remembered = one_name ? remembered_entry(dir, name) : std::nullopt) return *remembered;
    // lstat rather than stat, so a symbolic link whose target is gone still counts as an entry.
    if (lstat(join_host_path(dir, name).c_str(), &st) == 0) return name;
    // Clock and directory stamp are both taken before the first entry is read, so what is
    // remembered is never dated later than the start of its listing.
    timespec listed_at;
    clock_gettime(CLOCK_REALTIME, &listed_at);
    struct stat before;
    bool stamped = stat(dir.c_str(), &before) == 0;
    DIR* d = opendir(dir.c_str());
    if (!d) return "";
    std::string found;
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        // The loop runs on after a match because the whole listing is remembered. Among entries
        // that differ only in case, the first one readdir gives wins.
        if (found.empty() && strcasecmp(e->d_name, name.c_str()) == 0) found = e->d_name;
        names.push_back(e->d_name);
    }
    closedir(d);
    if (stamped && one_name) remember_listing(dir, before, listed_at, names);
    return found;
}

bool dos_form_of(const std::string& host_dir, std::string& out) {
    std::string root = normalised_root();
    std::string rest;
    if (host_dir.empty() || host_dir[0] != '/') return false;
    // The prefix is compared with its slash, so with root "/srv/pc" the directory "/srv/pcold"
    // lies outside.
    if (root == "/") rest = host_dir.substr(1);
    else if (host_dir == root) rest = "";
    else if (host_dir.compare(0, root.size() + 1, root + "/") == 0) rest = host_dir.substr(root.size() + 1);
    else return false;
    // `dir` follows on the host side while `dos` grows, since a component's DOS name is asked for
    // within its own directory. For "/srv/pc/texte/briefe" under root "/srv/pc", "texte" is looked
    // up in "/srv/pc" and "briefe" in "/srv/pc/texte".
    std::string dos, dir = root;
    for (size_t at = 0; at < rest.size();) {
        size_t slash = rest.find('/', at);
        if (slash == std::string::npos) slash = rest.size();
        std::string name = rest.substr(at, slash - at);
        if (!dos.empty()) dos += '\\';
        dos += dos_name_of(dir, name);
        dir = join_host_path(dir, name);
        at = slash + 1;
    }
    out = dos;
    return true;
}

bool dos_current_dir(std::string& out) {
    std::string dos;
    // With the closing zero counted, a DOS form of 63 characters still fits and one of 64 fails.
    if (!dos_form_of(current_host_dir(), dos) || dos.size() + 1 > kDosDirBytes) return false;
    out = dos;
    return true;
}

void split_dos_path(const std::string& path, std::string& dir, std::string& name) {
    std::string p = path.size() >= 2 && path[1] == ':' ? path.substr(2) : path;
    size_t sep = p.find_last_of("\\/");
    if (sep == std::string::npos) {
        dir.clear();
        name = p;
        return;
    }
    // A separator at the very start is kept as the directory; an empty `dir` would mean the
    // current directory instead of the root.
    dir = sep == 0 ? p.substr(0, 1) : p.substr(0, sep);
    name = p.substr(sep + 1);
}

namespace {

std::string walk_dos_path(const std::string& dos_path, bool create, bool host_names) {
    std::string p = dos_path;
    if (p.size() >= 2 && p[1] == ':') p = p.substr(2);
    std::string root = normalised_root();
    std::string dir = (!p.empty() && (p[0] == '\\' || p[0] == '/')) ? root : current_host_dir();
    // Empty components are dropped, so "\texte\\a\" gives "texte" and "a". A path without
    // components yields the starting directory: "\" the root, "" the current one.
    std::vector<std::string> parts;
    std::string part;
    for (char c : p) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    for (size_t i = 0; i < parts.size(); ++i) {
        if (parts[i] == ".") continue;
        // `last` goes by position in `parts`, a "." included: in "NEU\." the component "NEU" is
        // not last and is not created.
        dir = parts[i] == ".." ? parent_within(dir, root)
                               : step(dir, parts[i], create, i + 1 == parts.size(), host_names);
        // Walking on with an empty `dir` would join the next name to the host's own root.
        if (dir.empty()) return "";
    }
    return dir;
}

}  // namespace

std::string host_path(const std::string& dos_path, bool create) { return walk_dos_path(dos_path, create, false); }

std::string host_path_or_host_name(const std::string& dos_path, bool create) {
    return walk_dos_path(dos_path, create, true);
}

// ".." is handled here because step does not take it; everything else counts as the last
// component.
std::string host_entry_path(const std::string& host_dir, const std::string& name, bool create) {
    return name == ".." ? parent_within(host_dir, normalised_root()) : step(host_dir, name, create, true);
}

bool split_host_target(const std::string& dos_path, std::string& host_dir, std::string& name) {
    std::string dir;
    split_dos_path(dos_path, dir, name);
    // A path without a separator leaves `dir` empty, which host_path turns into the current
    // directory.
    host_dir = host_path(dir, false);
    return !host_dir.empty() && is_dir(host_dir);
}

bool delete_dos_file(const std::string& host_dir, const std::string& path) {
    std::string name = host_base_name(path);
    if (is_handover_name(name)) return delete_handover(host_dir, name);
    return unlink(path.c_str()) == 0;
}

void record_current_dir() {
    DosState& d = state().dos;
    // An empty string marks that no directory could be recorded; adopt_current_dir refuses it
    // because it does not start with '/'.
    if (!getcwd(d.current_dir, sizeof d.current_dir)) d.current_dir[0] = 0;
}

bool adopt_current_dir() {
    char dir[sizeof state().dos.current_dir];
    std::memcpy(dir, state().dos.current_dir, sizeof dir);  // another program cannot unterminate a copy
    dir[sizeof dir - 1] = 0;
    return dir[0] == '/' && chdir(dir) == 0;
}

uint16_t dos_int21(dos::REGS& r, void* buffer) {
    // Carry starts clear, so only the failing branches below have to set it.
    r.x.cflag = 0;
    switch (r.h.ah) {
        case 0x47: {  // get current directory of drive DL into DS:SI
            std::string cur;
            if (!buffer) fault("DOS function 47h called without a buffer");
            // DL 0 is the default drive and 3 is C:, both the one drive there is.
            if ((r.h.dl != 0 && r.h.dl != 3) || !dos_current_dir(cur)) {
                r.x.cflag = kCarry;
                r.x.ax = kErrInvalidDrive;
                break;
            }
            // At most 64 bytes with the zero, as dos_current_dir has checked. The root comes out
            // as an empty string, without a backslash.
            std::memcpy(buffer, cur.c_str(), cur.size() + 1);
            r.x.ax = 0x0100;
            break;
        }
        case 0x3B: {  // change directory to DS:DX
            if (!buffer) fault("DOS function 3Bh called without a path");
            // An empty path names no directory, as on DOS.
            const char* path = static_cast<const char*>(buffer);
            // host_path would resolve "" to the current directory, and the call would then
            // succeed.
            std::string target = *path ? host_path(path, false) : "";
            if (target.empty() || !is_dir(target) || chdir(target.c_str()) != 0) {
                r.x.cflag = kCarry;
                r.x.ax = kErrPathNotFound;
            }
            break;
        }
        default:
            fault("DOS function %02Xh is not emulated", r.h.ah);
    }
    return r.x.ax;
}

}  // namespace pc
