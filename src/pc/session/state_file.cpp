#include "pc/session/state_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/core/fault.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/handover_files.h"
#include "pc/dos/memo_files.h"
#include "pc/hardware/power_on.h"
#include "pc/session/process_identity.h"
#include "pc/session/state_folder.h"

namespace pc {
namespace {

// The state folder and the state, open in every program of the PC. Host
// commands get neither; a program of the PC gets both (hand_state_down).
int g_folder = -1;
int g_state = -1;
bool g_created = false;

// A state whose size can change under its programs would end them with a
// bus error at their next use of a page beyond its end.
constexpr int kSizeSeals = F_SEAL_SHRINK | F_SEAL_GROW;

[[noreturn]] void refuse(const std::string& why) {
    say_state_unusable(why);
    std::_Exit(kExitBadState);
}

State* map_fd(int fd) {
    void* p = mmap(nullptr, sizeof(State), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return p == MAP_FAILED ? nullptr : static_cast<State*>(p);
}

// Why the open file `fd` is not a state of this machine and these
// front-ends; empty when it is.
std::string state_file_fault(int fd, const FrontendLayout& layout) {
    struct stat st;
    std::string why = ownership_fault(fd, st);
    if (!why.empty()) return why;
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "others can write it";
    if (st.st_size != off_t(sizeof(State)))
        return "it holds " + std::to_string(st.st_size) + " bytes, a machine state has " +
               std::to_string(sizeof(State));
    StateHeader head;
    why = header_fault(fd, head);
    if (!why.empty()) return why;
    if (head.version != kStateVersion)
        return "it was written by another version of the machine (version " + std::to_string(head.version) +
               ", this machine has " + std::to_string(kStateVersion) + ")";
    if (head.size != sizeof(State)) return "its header gives a different size";
    if (head.frontend_size != layout.size || head.frontend_version != layout.version)
        return "its front-ends' block is laid out by another version (version " +
               std::to_string(head.frontend_version) + " of " + std::to_string(head.frontend_size) +
               " bytes, these front-ends have version " + std::to_string(layout.version) + " of " +
               std::to_string(layout.size) + ")";
    return "";
}

std::string seal_fault(int fd) {
    int seals = fcntl(fd, F_GET_SEALS);
    if (seals < 0 || (seals & kSizeSeals) != kSizeSeals) return "it can be shrunk under the PC (it is not sealed)";
    return "";
}

State* join(const char* value, const FrontendLayout& layout) {
    HandedDown h;
    if (!parse_state_variable(value, h)) {
        name_state(value);
        refuse("it names no descriptors of a state handed down");
    }
    name_state(h.folder_path);
    std::string why = state_file_fault(h.state, layout);
    if (why.empty()) why = state_folder_fault(h.folder);
    if (why.empty()) why = seal_fault(h.state);
    if (!why.empty()) refuse(why);
    State* s = map_fd(h.state);
    if (!s) refuse(std::string("it cannot be mapped (") + std::strerror(errno) + ")");
    why = state_bounds_fault(*s);
    if (!why.empty()) refuse(why);
    fcntl(h.folder, F_SETFD, FD_CLOEXEC);
    fcntl(h.state, F_SETFD, FD_CLOEXEC);
    g_folder = h.folder;
    g_state = h.state;
    keep_own_copies_in(g_folder);
    keep_memos_in(g_folder);
    return s;
}

// Ends a start whose state could not be made in `where` (`what` failed with
// `err`), removing what was made of it: a full disk says where room is missing.
[[noreturn]] void stop_creating(const std::string& where, const std::string& what, int err) {
    remove_created_state();
    if (err == ENOSPC || err == EDQUOT)
        std::fprintf(stderr,
                     "emulated PC: there is no room for the machine state in %s (%s); free some space there or "
                     "name another directory in XDG_RUNTIME_DIR\n",
                     where.c_str(), std::strerror(err));
    else
        std::fprintf(stderr, "emulated PC: the machine state cannot be made in %s: %s (%s)\n", where.c_str(),
                     what.c_str(), std::strerror(err));
    std::_Exit(kExitBadState);
}

// The state lives in memory, sealed: no program can shrink or grow it.
State* create_sealed_state(const Options& opts, const FrontendLayout& layout) {
    const std::string memory = "memory";
    g_state = above_standard(memfd_create("pc-state", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (g_state < 0) stop_creating(memory, "no memory file can be made", errno);
    if (fchmod(g_state, 0600) != 0) stop_creating(memory, "it cannot be made private", errno);
    // The pages are taken now: a mapping of pages the host cannot give
    // would end the program with a bus error at its first write.
    if (int err = posix_fallocate(g_state, 0, sizeof(State))) stop_creating(memory, "it cannot be sized", err);
    if (fcntl(g_state, F_ADD_SEALS, kSizeSeals | F_SEAL_SEAL) != 0) stop_creating(memory, "it cannot be sealed", errno);
    State* s = map_fd(g_state);
    if (!s) stop_creating(memory, "it cannot be mapped", errno);
    power_on(*s, opts);
    s->header.frontend_size = layout.size;
    s->header.frontend_version = layout.version;
    s->header.creator = this_process();
    return s;
}

State* create(const Options& opts, const FrontendLayout& layout) {
    std::string parent_path, why;
    int parent = open_state_parent(parent_path, why);
    if (parent < 0) {
        std::fprintf(stderr,
                     "emulated PC: there is no safe directory for the machine state: %s; name one of your own that "
                     "no one else can write in XDG_RUNTIME_DIR\n",
                     why.c_str());
        std::_Exit(kExitBadState);
    }
    remove_stale_states(parent);
    std::string name;
    int folder = make_state_folder(parent, name);
    int err = errno;
    close(parent);
    g_created = true;
    if (folder < 0) stop_creating(parent_path, "its folder cannot be made", err);
    g_folder = folder;
    const std::string folder_path = (parent_path == "/" ? "" : parent_path) + "/" + name;
    name_state(folder_path);
    int started = openat(folder, kStartedMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (started >= 0) close(started);
    State* s = create_sealed_state(opts, layout);
    if (!record_creator(folder, s->header)) stop_creating(parent_path, "its creator cannot be recorded", errno);
    setenv(kStateVariable,
           (std::to_string(g_folder) + ":" + std::to_string(g_state) + ":" + folder_path).c_str(), 1);
    keep_own_copies_in(folder);
    keep_memos_in(folder);
    return s;
}

}  // namespace

bool parse_state_variable(const char* value, HandedDown& out) {
    char* end = nullptr;
    long folder = std::strtol(value, &end, 10);
    if (end == value || *end != ':') return false;
    const char* second = end + 1;
    long state = std::strtol(second, &end, 10);
    if (end == second || *end != ':') return false;
    if (folder < 3 || state < 3 || folder > 65535 || state > 65535 || folder == state) return false;
    out.folder = int(folder);
    out.state = int(state);
    out.folder_path = end + 1;
    return true;
}

State* map_shared_state(const Options& opts, const FrontendLayout& layout) {
    const char* named = std::getenv(kStateVariable);
    return named && *named ? join(named, layout) : create(opts, layout);
}

void hand_state_down() {
    for (int fd : {g_folder, g_state})
        if (fd >= 0) fcntl(fd, F_SETFD, 0);
}

int state_folder() { return g_folder; }

bool created_shared_state() { return g_created; }

void remove_created_state() { remove_created_folder(); }

}  // namespace pc
