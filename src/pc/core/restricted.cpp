/*
 * Takes the session's settings out of the environment into process-wide variables, sends log
 * messages, and ends the session through the shared state. take_restricted_settings has to run
 * first: until then restricted() is false and log_event sends nothing. end_restricted_session
 * publishes the end in the state, where other programs find it through restricted_session_ended.
 */
#include "pc/core/restricted.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "pc/core/fault.h"

namespace pc {
namespace {

constexpr char kRestrictedVariable[] = "PC_RESTRICTED";
constexpr char kIdleVariable[] = "PC_IDLE_LOGOUT";
constexpr char kLogVariable[] = "PC_LOG_FD";
constexpr long kMaxIdleSeconds = 7L * 24 * 3600;

bool g_restricted = false;
long g_idle_ms = 0;
int g_log_fd = -1;
void (*g_end)(int) = nullptr;

// A socket of this process, above the standard three: what the launcher
// hands over. Anything else is left alone.
int taken_log_descriptor(const char* value) {
    if (!value || !*value) return -1;
    char* end = nullptr;
    long fd = std::strtol(value, &end, 10);
    struct stat st;
    if (*end || fd < 3 || fd > 65535 || fstat(int(fd), &st) != 0 || !S_ISSOCK(st.st_mode)) return -1;
    fcntl(int(fd), F_SETFD, FD_CLOEXEC);
    return int(fd);
}

// An exec normally makes a process dumpable again, so each program has to do this at its own
// start.
void closed_to_the_account() { prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

}  // namespace

long parse_idle_logout(const char* value) {
    if (!value || !*value) return 0;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    if (end == value || n <= 0) return 0;
    // Minutes are bounded before the multiplication so that it cannot overflow: "15" gives 900
    // seconds and so 900000 ms, "30s" gives 30000 ms, and "20000", above the 10080 minutes
    // allowed, gives 0.
    long seconds = std::strcmp(end, "s") == 0 ? n : *end == 0 && n <= kMaxIdleSeconds / 60 ? n * 60 : 0;
    return seconds > kMaxIdleSeconds ? 0 : seconds * 1000;
}

void take_restricted_settings() {
    const char* on = std::getenv(kRestrictedVariable);
    g_restricted = on && std::strcmp(on, "1") == 0;
    g_idle_ms = parse_idle_logout(std::getenv(kIdleVariable));
    g_log_fd = taken_log_descriptor(std::getenv(kLogVariable));
    unsetenv(kLogVariable);
    if (g_restricted) closed_to_the_account();
}

void join_restricted_state(State& s, bool created) {
    RestrictedState& r = s.restricted;
    struct stat st;
    // Only the program that created the state records the directory; one that joins later may be
    // running in another.
    if (created && g_restricted && stat(".", &st) == 0) {
        r.home_device = st.st_dev;
        r.home_inode = st.st_ino;
    }
}

bool is_session_home(const std::string& dir) {
    const RestrictedState& r = state().restricted;
    struct stat st;
    return stat(dir.c_str(), &st) == 0 && uint64_t(st.st_dev) == r.home_device && uint64_t(st.st_ino) == r.home_inode;
}

bool restricted() { return g_restricted; }
long idle_logout_ms() { return g_restricted ? g_idle_ms : 0; }

void hand_log_down() {
    if (g_log_fd < 0) return;
    int inherited = dup(g_log_fd);  // without close-on-exec
    if (inherited >= 0) setenv(kLogVariable, std::to_string(inherited).c_str(), 1);
}

void log_event(const char* event, LogFields fields) {
    if (g_log_fd < 0) return;
    std::string message(event);
    message += '\0';
    for (const auto& [name, value] : fields) {
        message += name;
        message += '\0';
        message += value;
        message += '\0';
    }
    // One send carries the whole message, such as "logout", "reason" and "idle", each closed by a
    // zero byte. Only an interrupted call is repeated; after another error the message is dropped.
    while (send(g_log_fd, message.data(), message.size(), MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

void end_restricted_session(const char* reason, int status) {
    if (reason) log_event("logout", {{"reason", reason}});
    State& s = state();
    // The status is stored before the flag, so a reader that finds the flag set also finds this
    // status.
    __atomic_store_n(&s.restricted.end_status, status, __ATOMIC_RELAXED);
    __atomic_store_n(&s.restricted.ended, uint8_t(1), __ATOMIC_SEQ_CST);
    if (g_end) g_end(status);
    stop_program(status);
}

void on_session_end(void (*end)(int)) { g_end = end; }

bool restricted_session_ended(int& status) {
    if (!g_restricted) return false;
    State& s = state();
    if (!__atomic_load_n(&s.restricted.ended, __ATOMIC_SEQ_CST)) return false;
    status = __atomic_load_n(&s.restricted.end_status, __ATOMIC_RELAXED);
    return true;
}

}  // namespace pc
