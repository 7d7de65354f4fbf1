/*
 * Stops the program without its exit handlers. fault logs the event, lets the front-end give back
 * what it took, and only then prints, so that the message comes after the hand-back; it ends in
 * stop_program, which leaves through _Exit.
 */
#include "pc/core/fault.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "pc/core/frontend.h"
#include "pc/core/restricted.h"

namespace pc {
namespace {

void (*volatile g_at_stop)() = nullptr;
std::string g_state_name = "this PC";

}  // namespace

void fault(const char* fmt, ...) {
    log_event("logout", {{"reason", "fault"}});
    // A fault while the front-end is being made finds none to give back.
    if (has_frontend()) frontend().abandon();
    std::fputs("emulated PC: programming error: ", stderr);
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(stderr, fmt, ap);
    va_end(ap);
    std::fputc('\n', stderr);
    stop_program(kExitMachineFault);
}

void stop_program(int status) {
    // _Exit writes out no stdio buffers, so pending output would be lost without this flush.
    std::fflush(nullptr);
    if (void (*cleanup)() = g_at_stop) cleanup();
    std::_Exit(status);
}

void at_stop(void (*cleanup)()) { g_at_stop = cleanup; }

void name_state(const std::string& name) { g_state_name = name; }

void say_state_unusable(const std::string& why) {
    std::fprintf(stderr, "emulated PC: the machine state of %s cannot be used: %s\n", g_state_name.c_str(), why.c_str());
}

}  // namespace pc
