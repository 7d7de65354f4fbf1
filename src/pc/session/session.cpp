/*
 * Brings the program onto the shared state and takes it off again, with helpers that settle paths
 * in the environment. start_session maps and attaches the state before it makes the front-end and
 * counts the program in; end_session records the directory, counts it out and removes a state this
 * program created.
 */
#include "pc/session/session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/core/fault.h"
#include "pc/core/restricted.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/directories.h"
#include "pc/dos/listing_memo.h"
#include "pc/hardware/power_on.h"
#include "pc/seam.h"
#include "pc/session/children.h"
#include "pc/session/ending_signals.h"
#include "pc/session/state_file.h"

namespace pc {
namespace {

// Set only after the program is counted in, so end_session neither counts out a program that never
// joined nor does so twice.
bool g_joined = false;

void name_interpreter() {
    const char* comspec = std::getenv("COMSPEC");
    if (comspec && *comspec) return;
    std::string command = program_dir() + "/command";
    // Without an executable there COMSPEC stays as it was, and dos::system returns -1.
    if (access(command.c_str(), X_OK) == 0) setenv("COMSPEC", command.c_str(), 1);
}

}  // namespace

std::string program_dir() {
    char buf[kHostPathMax];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "";
    // readlink writes no terminator, so the length comes from its result.
    std::string exe(buf, size_t(n));
    size_t slash = exe.rfind('/');
    // "/opt/pc/bin/menu" gives "/opt/pc/bin", and "/menu" gives "/".
    return slash == std::string::npos || slash == 0 ? "/" : exe.substr(0, slash);
}

void put_programs_on_path(const std::string& bin_dir) {
    if (bin_dir.empty()) return;
    const char* old = std::getenv("PATH");
    std::string path = old ? old : "";
    // The colons on both sides let only whole entries match: "/opt/bin" is not found in
    // "/opt/bin2".
    if ((":" + path + ":").find(":" + bin_dir + ":") != std::string::npos) return;
    // An empty PATH gets no colon, as an empty entry would mean the current directory.
    setenv("PATH", (path.empty() ? bin_dir : bin_dir + ":" + path).c_str(), 1);
}

void anchor_path_variable(const char* variable) {
    const char* v = std::getenv(variable);
    char cwd[kHostPathMax];
    if (!v || !*v || v[0] == '/' || !getcwd(cwd, sizeof cwd)) return;
    setenv(variable, (std::string(cwd) + "/" + v).c_str(), 1);
}

void start_session(const FrontendLayout& layout, Frontend* (*make_frontend)()) {
    at_stop(remove_created_state);
    anchor_path_variable("PC_SCREEN");
    take_parent_watch();
    take_restricted_settings();
    Options opts = options_from_environment();
    State* s = map_shared_state(opts, layout);
    attach_state(s, opts);
    join_restricted_state(*s, created_shared_state());
    on_session_end(dos::exit);
    if (created_shared_state()) on_ending_signal(remove_created_state);
    set_frontend(make_frontend());
    count_in(s->depth, kDepthBound);
    g_joined = true;
    name_interpreter();
}

void end_session() {
    if (!g_joined) return;
    State& s = state();
    record_current_dir();
    share_listings();
    count_out(s.depth, kDepthBound);
    g_joined = false;
    remove_created_state();
}

}  // namespace pc
