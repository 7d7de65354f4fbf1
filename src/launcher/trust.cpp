/*
 * Opens paths one name at a time and judges each name by the descriptor it led to. Both walks rest
 * on step: open_trusted stops at the first fault and returns a descriptor only for a way without
 * faults, while trust_problems collects faults and goes on as long as step gives it a descriptor.
 * open_trusted_in is a single step of the first walk, and also serves callers that already hold a
 * directory. Descriptors pass from step to step by move, and nothing is kept between calls.
 */
#include "launcher/trust.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "language/texts.h"

namespace launcher {
namespace {

// The kind is judged before owner and mode because step looks for the two kind faults before
// opening. A pipe owned by another user, reported as not_root first, would get past that look and
// be opened.
std::optional<Distrust> judge(const struct stat& st, Kind kind) {
    if (kind == Kind::directory && !S_ISDIR(st.st_mode)) return Distrust::not_directory;
    if (kind == Kind::regular_file && !S_ISREG(st.st_mode)) return Distrust::not_regular;
    if (st.st_uid != 0) return Distrust::not_root;
    // Mode 0755 passes, 0775 fails by the group bit. The sticky bit makes no difference: 1777
    // fails as well.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return Distrust::writable;
    return std::nullopt;
}

Distrust from_errno(int err) {
    switch (err) {
        case ENOENT: return Distrust::missing;
        case ELOOP: return Distrust::symlink;
        case ENOTDIR: return Distrust::not_directory;
        default: return Distrust::unopenable;
    }
}

// Three outcomes: a fault without a descriptor ends any walk, a fault with one lets trust_problems
// go on below it, and a descriptor without a fault passed the rule.
struct Step {
    OwnedFd fd;
    std::optional<Distrust> fault;  // with a valid fd: opened, but not to be trusted
};

// One name below `dir`, never through a link. A file is opened without
// waiting, so that a pipe put in its place cannot hold the session up.
Step step(int dir, const std::string& name, Kind kind) {
    struct stat st;
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {OwnedFd(), from_errno(errno)};
    if (S_ISLNK(st.st_mode)) return {OwnedFd(), Distrust::symlink};
    // Only a wrong kind stops here. Faults of owner or mode wait until after the open, so that the
    // caller gets the descriptor along with them.
    if (std::optional<Distrust> shape = judge(st, kind); shape == Distrust::not_directory || shape == Distrust::not_regular)
        return {OwnedFd(), shape};
    int flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | (kind == Kind::directory ? O_DIRECTORY : O_NONBLOCK | O_NOCTTY);
    OwnedFd fd(openat(dir, name.c_str(), flags));
    if (!fd.valid()) return {OwnedFd(), from_errno(errno)};
    // The entry may have been replaced since fstatat, so the verdict comes from the opened object
    // itself; `st` is filled anew for it.
    if (fstat(fd.get(), &st) != 0) return {OwnedFd(), Distrust::unopenable};
    // Takes O_NONBLOCK off again for the later reads. The access mode is not changed by F_SETFL,
    // and close-on-exec is a descriptor flag, so both stay.
    if (kind == Kind::regular_file) fcntl(fd.get(), F_SETFL, 0);
    return {std::move(fd), judge(st, kind)};
}

std::string joined(const std::string& dir_path, const std::string& name) {
    // Keeps names below the root as "/etc" instead of "//etc".
    return dir_path == "/" ? "/" + name : dir_path + "/" + name;
}

Trusted refused(const std::string& path, Distrust fault) { return Trusted{OwnedFd(), TrustProblem{path, fault}}; }

// An absolute path without "." or "..".
bool walkable(const std::string& path, const std::vector<std::string>& names) {
    // path_names returns an empty list both for a refused path and for the root. The last test
    // tells them apart: "/" and "//" are slashes alone, "/etc/../x" is not.
    return !path.empty() && path[0] == '/' && (!names.empty() || path.find_first_not_of('/') == std::string::npos);
}

Trusted open_root() {
    OwnedFd root(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!root.valid() || fstat(root.get(), &st) != 0) return refused("/", Distrust::unopenable);
    if (std::optional<Distrust> fault = judge(st, Kind::directory)) return refused("/", *fault);
    return Trusted{std::move(root), std::nullopt};
}

}  // namespace

std::string describe(Distrust fault) {
    switch (fault) {
        case Distrust::missing: return language::tr("fehlt");
        case Distrust::symlink: return language::tr("ist ein symbolischer Verweis");
        case Distrust::not_directory: return language::tr("ist kein Verzeichnis");
        case Distrust::not_regular: return language::tr("ist keine gewöhnliche Datei");
        case Distrust::not_root: return language::tr("gehört nicht root");
        case Distrust::writable: return language::tr("ist für Gruppe oder andere beschreibbar");
        case Distrust::unopenable: return language::tr("lässt sich nicht öffnen");
    }
    return "";
}

const char* log_word(Distrust fault) {
    switch (fault) {
        case Distrust::missing: return "missing";
        case Distrust::symlink: return "symlink";
        case Distrust::not_directory: return "not-directory";
        case Distrust::not_regular: return "not-regular";
        case Distrust::not_root: return "not-root";
        case Distrust::writable: return "writable";
        case Distrust::unopenable: return "unopenable";
    }
    return "";
}

std::vector<std::string> path_names(const std::string& path) {
    std::vector<std::string> names;
    if (path.empty() || path[0] != '/') return {};
    size_t at = 0;
    while (at < path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        std::string name = path.substr(at, end - at);
        // One such name empties the whole list; dropping just the name would turn the path into a
        // different one.
        if (name == "." || name == "..") return {};
        if (!name.empty()) names.push_back(name);
        // For "/etc//x/" the empty pieces are dropped and "etc" and "x" remain; after the last
        // piece `at` lies past the end and the loop stops.
        at = end + 1;
    }
    return names;
}

Trusted open_trusted_in(int dir, const std::string& dir_path, const std::string& name, Kind kind) {
    std::string path = joined(dir_path, name);
    // O_NOFOLLOW guards only the last component, so a name with a slash could pass through a link
    // in the middle.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return refused(path, Distrust::unopenable);
    Step s = step(dir, name, kind);
    if (s.fault) return refused(path, *s.fault);
    return Trusted{std::move(s.fd), std::nullopt};
}

Trusted open_trusted(const std::string& path, Kind kind) {
    std::vector<std::string> names = path_names(path);
    if (!walkable(path, names)) return refused(path, Distrust::unopenable);
    Trusted at = open_root();
    if (at.problem) return at;
    // The root itself was asked for: it can be a directory but never a regular file.
    if (names.empty()) return kind == Kind::directory ? std::move(at) : refused("/", Distrust::not_regular);
    std::string walked = "/";
    for (size_t i = 0; i < names.size(); ++i) {
        // Every name but the last must be a directory. A fault carries the path walked so far, not
        // the whole path asked for.
        Trusted next = open_trusted_in(at.fd.get(), walked, names[i], i + 1 < names.size() ? Kind::directory : kind);
        if (next.problem) return next;
        walked = joined(walked, names[i]);
        // Replaced only now, because `next` had to be opened relative to the old descriptor.
        at = std::move(next);
    }
    return at;
}

std::vector<TrustProblem> trust_problems(const std::string& path, Kind kind) {
    std::vector<std::string> names = path_names(path);
    if (!walkable(path, names)) return {{path, Distrust::unopenable}};
    std::vector<TrustProblem> problems;
    // Opened directly, since open_root gives no descriptor for a root that breaks the rule and the
    // walk could not go on.
    OwnedFd at(open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st;
    if (!at.valid() || fstat(at.get(), &st) != 0) return {{"/", Distrust::unopenable}};
    if (std::optional<Distrust> fault = judge(st, Kind::directory)) problems.push_back({"/", *fault});
    std::string walked = "/";
    for (size_t i = 0; i < names.size(); ++i) {
        walked = joined(walked, names[i]);
        Step s = step(at.get(), names[i], i + 1 < names.size() ? Kind::directory : kind);
        if (s.fault) problems.push_back({walked, *s.fault});
        // A directory with the wrong owner is noted above and still entered; a missing name is
        // noted and leaves nothing to go on from.
        if (!s.fd.valid()) break;
        at = std::move(s.fd);
    }
    return problems;
}

}  // namespace launcher
