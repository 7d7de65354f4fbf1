#include "pc/dos/handover_files.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "pc/dos/directories.h"
#include "pc/core/whole_files.h"
#include "pc/dos/handover_kept.h"
#include "pc/dos/names.h"

namespace pc {
namespace {

constexpr const char* kDeletedMark = ".deleted";
constexpr const char* kKeptMark = ".kept";  // an own copy's text from before, while a new one goes in
constexpr size_t kWriteBuffer = 4096;  // as a DOS C library's stream buffer

// The state folder, held open by the session: every own copy is reached
// through it, never through the folder's name.
int g_own_fd = -1;
// When this PC was switched on: a home's hand-over file made since then was
// made by another PC and is none of this one's. Unknown: every one counts.
struct timespec g_started = {-1, 0};

// The own copies of the files of host directory `dir` live in a folder named
// for the directory itself (device and inode), whatever path led to it.
// The name is relative to the state folder.
std::string own_folder(const std::string& dir) {
    struct stat st;
    if (g_own_fd < 0 || stat(dir.c_str(), &st) != 0) return "";
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    return name;
}

// Where a new own copy of `name` goes, relative to the state folder; empty
// without one.
std::string own_copy_path(const std::string& dir, const std::string& name) {
    std::string folder = own_folder(dir);
    return folder.empty() ? "" : folder + "/" + new_host_name(name);
}

// An own copy as the rest of the PC opens it, by a host path: one that
// starts at the state folder's descriptor.
std::string through_state_folder(const std::string& relative) {
    return "/proc/self/fd/" + std::to_string(g_own_fd) + "/" + relative;
}

std::string folder_of(const std::string& relative) { return relative.substr(0, relative.rfind('/')); }

bool make_folder(const std::string& folder) {
    if (mkdirat(g_own_fd, folder.c_str(), 0700) == 0) return true;
    struct stat st;
    return errno == EEXIST && fstatat(g_own_fd, folder.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

bool own_exists(const std::string& relative) {
    struct stat st;
    return fstatat(g_own_fd, relative.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The directory's entry of that name in any case (a directory included), or "".
std::string directory_entry(const std::string& dir, const std::string& name) {
    std::string found = find_entry_nocase(dir, name);
    return found.empty() ? "" : join_host_path(dir, found);
}

bool is_directory_entry(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A new file beside `path` (relative to the directory open as `at`), hidden,
// that nobody else can have prepared.
int new_file_beside(int at, const std::string& path, std::string& temp) {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    size_t slash = path.rfind('/');
    std::string base = path.substr(0, slash + 1) + "." + path.substr(slash + 1) + ".";
    for (int tries = 0; tries < 100; ++tries) {
        unsigned char bytes[6];
        if (getrandom(bytes, sizeof bytes, 0) != ssize_t(sizeof bytes)) return -1;
        std::string name = base;
        for (unsigned char b : bytes) name += kChars[b % 62];
        int fd = openat(at, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) temp = name;
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The mode a file created as today gets: what the umask leaves of 0666.
mode_t created_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// File times tick coarsely (a few milliseconds): a file of the same tick as
// the start, put there just before it, still counts as one from before.
bool made_before_start(const struct stat& st) {
    return st.st_mtim.tv_sec < g_started.tv_sec ||
           (st.st_mtim.tv_sec == g_started.tv_sec && st.st_mtim.tv_nsec <= g_started.tv_nsec);
}

// The home refuses new files of ours: read-only, not ours, or mounted so.
bool not_writable(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// In a restricted session only what the PC kept counts: its copy when it
// wrote one (the own copy, or the home's file where it has none), whose
// every read is held to what was written (handover_kept.h); an own copy it
// did not write is forged. The home's file from before, the marks and the
// start time play no part.
Handover seen_kept_handover(const std::string& dir, const std::string& name, std::string& own_path,
                            std::optional<std::string>& entry) {
    std::string own = own_copy_path(dir, name);
    own_path = own.empty() ? "" : through_state_folder(own);
    std::string mine = own_path;
    if (mine.empty()) {
        if (!entry) entry = directory_entry(dir, name);
        mine = entry->empty() ? join_host_path(dir, new_host_name(name)) : *entry;
    }
    if (kept_handover_path(name) == mine) {
        own_path = mine;
        return Handover::own_copy;
    }
    if (!own.empty() && own_exists(own)) forged_handover(own_path);
    return Handover::deleted;
}

}  // namespace

bool is_handover_name(const std::string& name) {
    for (const char* h : kHandoverNames)
        if (strcasecmp(name.c_str(), h) == 0) return true;
    return false;
}

void keep_own_copies_in(int folder) {
    g_own_fd = folder;
    struct stat st;
    bool marked = folder >= 0 && fstatat(folder, kStartedMark, &st, AT_SYMLINK_NOFOLLOW) == 0;
    g_started = marked ? st.st_mtim : timespec{-1, 0};
}

std::string own_copy_to_write(const std::string& dir, const std::string& name) {
    std::string own = own_copy_path(dir, name);
    if (own.empty() || !make_folder(folder_of(own))) return "";
    unlinkat(g_own_fd, (own + kDeletedMark).c_str(), 0);
    return through_state_folder(own);
}

Handover seen_handover(const std::string& dir, const std::string& name, std::string& own_path,
                       std::optional<std::string>& entry) {
    if (keeping_handovers()) return seen_kept_handover(dir, name, own_path, entry);
    std::string own = own_copy_path(dir, name);
    bool own_copies = !own.empty();
    own_path = own_copies ? through_state_folder(own) : "";
    struct stat st;
    if (own_copies && fstatat(g_own_fd, own.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
        return Handover::own_copy;
    if (own_copies && own_exists(own + kDeletedMark)) return Handover::deleted;
    if (!entry) entry = directory_entry(dir, name);
    bool another_pcs = own_copies && g_started.tv_sec >= 0 && !entry->empty() && lstat(entry->c_str(), &st) == 0 &&
                       !made_before_start(st);
    return another_pcs ? Handover::deleted : Handover::directory;
}

bool delete_handover(const std::string& dir, const std::string& name) {
    std::string seen_path;
    std::optional<std::string> found = directory_entry(dir, name);
    Handover seen = seen_handover(dir, name, seen_path, found);
    const std::string& entry = *found;
    if (keeping_handovers()) forget_handover(name);
    bool in_directory = !entry.empty() && !is_directory_entry(entry);
    std::string own = own_copy_path(dir, name);
    if (own.empty()) return in_directory && unlink(entry.c_str()) == 0;
    bool existed = seen == Handover::own_copy || (seen == Handover::directory && in_directory);
    if (seen == Handover::own_copy) unlinkat(g_own_fd, own.c_str(), 0);
    // The home's file goes too where it can; where it cannot (a read-only
    // home) the mark below hides it from this PC all the same. Another PC's
    // file, which this one does not see, stays.
    if (in_directory && seen != Handover::deleted) unlink(entry.c_str());
    if (make_folder(folder_of(own))) {
        int fd = openat(g_own_fd, (own + kDeletedMark).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) close(fd);
    }
    return existed;
}

HandoverWriter::~HandoverWriter() { abandon(); }

bool HandoverWriter::open(const std::string& dir, const std::string& name) {
    name_ = name;
    std::string entry = directory_entry(dir, name);
    if (!entry.empty() && is_directory_entry(entry)) return false;
    home_.path = entry.empty() ? join_host_path(dir, new_host_name(name)) : entry;
    own_.path = own_copy_path(dir, name);
    own_.at = g_own_fd;
    if (!own_.path.empty()) {
        if (!make_folder(folder_of(own_.path)) || (own_.fd = new_file_beside(own_.at, own_.path, own_.temp)) < 0) {
            abandon();
            return false;
        }
    }
    home_.fd = new_file_beside(home_.at, home_.path, home_.temp);
    // A home that refuses new files gets the own copy alone.
    if (home_.fd < 0 && (own_.fd < 0 || !not_writable(errno))) {
        abandon();
        return false;
    }
    if (home_.fd >= 0) fchmod(home_.fd, created_mode());
    return true;
}

bool HandoverWriter::write(std::string_view bytes) {
    if (keeping_handovers()) {
        kept_ += bytes;
        if (kept_.size() > kept_handover_limit()) failed_ = true;
    }
    pending_ += bytes;
    written_ += long(bytes.size());
    if (pending_.size() >= kWriteBuffer) flush();
    return !failed_;
}

void HandoverWriter::flush() {
    for (Target* t : {&home_, &own_})
        if (t->fd >= 0 && !write_all(t->fd, pending_)) failed_ = true;
    pending_.clear();
}

// The own copy goes into place first. Its folder is this PC's alone, so what
// it held can be kept aside, and put back when the home's file then cannot
// take the new text. The home's rename, which nothing could undo, comes last.
bool HandoverWriter::commit() {
    flush();
    for (Target* t : {&home_, &own_}) {
        if (t->fd >= 0 && close(t->fd) != 0) failed_ = true;
        t->fd = -1;
    }
    const int own = own_.at;
    std::string kept;  // the own copy from before, linked aside
    bool own_in_place = false;
    if (!failed_ && !own_.temp.empty()) {
        kept = own_.path + kKeptMark;
        unlinkat(own, kept.c_str(), 0);
        if (linkat(own, own_.path.c_str(), own, kept.c_str(), 0) != 0) kept.clear();
        own_in_place = renameat(own, own_.temp.c_str(), own, own_.path.c_str()) == 0;
        if (own_in_place) own_.temp.clear();
        else failed_ = true;
    }
    if (!failed_ && !home_.temp.empty()) {
        if (rename(home_.temp.c_str(), home_.path.c_str()) == 0) home_.temp.clear();
        else if (!own_in_place || !not_writable(errno)) failed_ = true;  // a refusing home gets the own copy alone
    }
    // What a restricted session reads back is what was written, kept first.
    if (!failed_ && keeping_handovers() &&
        !keep_handover(name_, own_in_place ? through_state_folder(own_.path) : home_.path, kept_))
        failed_ = true;
    if (own_in_place && !failed_) unlinkat(own, (own_.path + kDeletedMark).c_str(), 0);
    if (own_in_place && failed_ && (kept.empty() || renameat(own, kept.c_str(), own, own_.path.c_str()) != 0))
        unlinkat(own, own_.path.c_str(), 0);
    if (!kept.empty()) unlinkat(own, kept.c_str(), 0);
    bool done = !failed_;
    abandon();
    return done;
}

void HandoverWriter::abandon() {
    for (Target* t : {&home_, &own_}) {
        if (t->fd >= 0) close(t->fd);
        t->fd = -1;
        if (!t->temp.empty()) unlinkat(t->at, t->temp.c_str(), 0);
        t->temp.clear();
    }
}

}  // namespace pc
