// The C library side of the seam on the emulated PC. Software interrupts go
// to the video BIOS, DOS and the mouse driver. Here is the program's life
// (system, atexit, exit), memory, the C-string subset and the programs' texts
// in the user's language. The console is the
// hardware's (hardware/console.cpp), the text streams DOS's (dos/streams.cpp).
#include "pc/session/runtime.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "language/texts.h"
#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/restricted.h"
#include "pc/dos/directories.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/streams.h"
#include "pc/dos/text.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/video.h"
#include "pc/seam.h"
#include "pc/session/children.h"
#include "pc/session/multiplex.h"
#include "pc/session/session.h"

namespace pc {
namespace {

constexpr int kMaxExitRoutines = 32;
void (*g_exit_routines[kMaxExitRoutines])(void);
int g_exit_count = 0;

}  // namespace

void run_exit_routines() {
    while (g_exit_count > 0) g_exit_routines[--g_exit_count]();
}

}  // namespace pc

namespace dos {

uint16_t int86(int intno, const REGS* in, REGS* out) { return int86routine(intno, in, out, nullptr); }

uint16_t int86buf(int intno, const REGS* in, REGS* out, void* buffer) {
    REGS r = *in;
    if (intno == 0x2F) pc::multiplex_int2f(r, buffer);
    else if (intno == 0x21) pc::dos_int21(r, buffer);
    else pc::fault("INT %02Xh takes no buffer", intno);
    *out = r;
    return r.x.ax;
}

uint16_t int86routine(int intno, const REGS* in, REGS* out, MOUHAPTR routine) {
    REGS r = *in;
    switch (intno) {
        case 0x10: pc::video_int10(r); break;
        case 0x21: pc::dos_int21(r, nullptr); break;
        case 0x2F: pc::multiplex_int2f(r, nullptr); break;
        case 0x33:
            pc::mouse_int33(r, routine);
            break;
        default: pc::fault("INT %02Xh is not emulated", intno);
    }
    *out = r;
    return r.x.ax;
}

int system(const char* line) {
    const char* comspec = std::getenv("COMSPEC");
    if (!comspec || !*comspec) return -1;
    pc::hand_on(line);
    std::string entry;
    bool logged = pc::next_line_is_the_entrys(entry);
    if (logged) pc::log_event("run", {{"entry", entry}, {"line", pc::logged_line(line)}});
    int status = pc::run_child({comspec, "/C", line});
    if (logged) pc::log_event("done", {{"entry", entry}, {"status", std::to_string(status)}});
    return status;
}

int atexit(void (*routine)(void)) {
    if (pc::g_exit_count >= pc::kMaxExitRoutines) return -1;
    pc::g_exit_routines[pc::g_exit_count++] = routine;
    return 0;
}

void exit(int code) {
    pc::run_exit_routines();
    pc::close_all_streams();
    pc::frontend().finish(code);
    pc::end_session();
    std::fflush(nullptr);
    std::_Exit(code & 0xFF);
}

const char* usertext(const char* original) { return language::program_text(original); }

void* malloc(size_t size) { return std::malloc(size); }
void free(void* block) { std::free(block); }

size_t strlen(const char* s) { return std::strlen(s); }
char* strcpy(char* dst, const char* src) { return std::strcpy(dst, src); }
char* strcat(char* dst, const char* src) { return std::strcat(dst, src); }
int strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int strncmp(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
void* memcpy(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }
void* memset(void* dst, int value, size_t n) { return std::memset(dst, value, n); }
int atoi(const char* s) { return std::atoi(s); }

char* itoa(int value, char* buf, int radix) {
    // As a DOS library does: a sign in decimal only; other radixes show the bits.
    char* end = buf + 34;  // 32 binary digits, a sign, the terminator
    std::to_chars_result r = radix == 10 ? std::to_chars(buf, end, value)
                                         : std::to_chars(buf, end, static_cast<unsigned>(value), radix);
    *r.ptr = 0;
    return buf;
}

}  // namespace dos
