// The C library side of the seam: interrupts, console, process, memory and the
// C-string subset, on the emulated PC.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/frontend.h"
#include "pc/machine.h"
#include "pc/session.h"

namespace pc {
namespace {

constexpr int kMaxExitRoutines = 32;
void (*g_exit_routines[kMaxExitRoutines])(void);
int g_exit_count = 0;
int g_pending_scan = -1;  // second byte of an extended key, for the next getch
bool g_pumping = false;
bool g_quiet = false;  // the last pump brought neither a key nor a mouse event

}  // namespace

void pump(bool may_idle) {
    if (g_pumping) return;  // an event routine that polls does not nest pumps
    // Cleared however the pump ends: a test's front-end throws when its input runs out.
    struct Pumping {
        Pumping() { g_pumping = true; }
        ~Pumping() { g_pumping = false; }
    } pumping;
    // A program is idle once it polls again after a poll that brought nothing.
    // The poll right after input comes in the middle of the pass that acts on
    // it (the menu's loop asks kbhit after it moved the bar), so the front-end
    // may wait there only briefly: input that came during a wait would land in
    // that pass, against what it read before, never on DOS.
    bool idle = may_idle && g_quiet && !key_waiting();
    if (!mouse_event_pending()) frontend().pump(idle);
    bool delivered = mouse_deliver_one();
    g_quiet = !delivered && !key_waiting();
}

void run_exit_routines() {
    while (g_exit_count > 0) g_exit_routines[--g_exit_count]();
}

}  // namespace pc

namespace dos {

uint16_t int86(int intno, const REGS* in, REGS* out) { return int86routine(intno, in, out, nullptr); }

uint16_t int86buf(int intno, const REGS* in, REGS* out, void* buffer) {
    REGS r = *in;
    if (intno != 0x21) pc::fault("INT %02Xh takes no buffer", intno);
    pc::dos_int21(r, buffer);
    *out = r;
    return r.x.ax;
}

uint16_t int86routine(int intno, const REGS* in, REGS* out, MOUHAPTR routine) {
    REGS r = *in;
    switch (intno) {
        case 0x10: pc::video_int10(r); break;
        case 0x21: pc::dos_int21(r, nullptr); break;
        case 0x33:
            pc::mouse_int33(r, routine);
            break;
        default: pc::fault("INT %02Xh is not emulated", intno);
    }
    *out = r;
    return r.x.ax;
}

int kbhit(void) {
    // A key waiting in the buffer does not hold mouse events back (a program
    // may poll without reading keys); only the second half of an extended key
    // is read before more input comes in.
    if (pc::g_pending_scan < 0) pc::pump(true);
    return pc::key_waiting() || pc::g_pending_scan >= 0;
}

int getch(void) {
    if (pc::g_pending_scan >= 0) {
        int s = pc::g_pending_scan;
        pc::g_pending_scan = -1;
        return s;
    }
    while (!pc::key_waiting()) pc::pump(true);
    pc::KeyCode k = pc::key_pop();
    // E0h with a scan code is the prefix of a grey key; without one it is the
    // character E0h itself (typed as Alt plus digits).
    if (k.ch == 0 || (k.ch == 0xE0 && k.scan != 0)) {
        pc::g_pending_scan = k.scan;
        return 0;
    }
    return k.ch;
}

void clrscr(void) { pc::clear_screen(); }

void gotoxy(int x, int y) {
    if (x < 1 || x > pc::kCols || y < 1 || y > pc::kRows) return;
    pc::set_cursor(y - 1, x - 1);
}

int system(const char* line) {
    const char* comspec = std::getenv("COMSPEC");
    if (!comspec || !*comspec) return -1;
    return pc::run_child({comspec, "/C", line});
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
