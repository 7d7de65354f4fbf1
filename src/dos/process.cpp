// The program's life: the start after the start-up code, the exit routines and
// static destructors at the end, and command lines run through the command
// interpreter named by COMSPEC.
#include "dos/runtime.h"

extern "C" {
typedef void (*Routine)(void);
extern Routine __init_array_start[], __init_array_end[];
extern Routine __fini_array_start[], __fini_array_end[];
}

namespace {

constexpr uint16_t kPspEnvSegment = 0x2C, kPspTail = 0x80;
constexpr uint8_t kExec = 0x4B, kChildExitCode = 0x4D, kTerminate = 0x4C;
constexpr int kMaxExitRoutines = 32;
constexpr int kMaxArgs = 16;
constexpr size_t kTailMax = 126;  // characters a command tail holds before its CR

Routine exit_routines[kMaxExitRoutines];
int exit_count = 0;

char arg_text[kTailMax + 2];
char program_name[80];
char* args[kMaxArgs + 1];

uint16_t env_segment() { return dos::peek(dos::rt::own_segment(), kPspEnvSegment); }

// Copies the value of an environment variable ("NAME=") into `out`; false when
// it is missing or does not fit.
bool getenv_far(const char* name_eq, char* out, size_t size) {
    uint16_t seg = env_segment(), off = 0;
    size_t len = dos::strlen(name_eq);
    while (dos::peekb(seg, off) != 0) {
        size_t i = 0;
        while (i < len && dos::peekb(seg, uint16_t(off + i)) == uint8_t(name_eq[i])) ++i;
        uint16_t at = uint16_t(off + i);
        if (i == len) {
            size_t n = 0;
            for (; dos::peekb(seg, at) != 0; ++at) {
                if (n + 1 >= size) return false;
                out[n++] = char(dos::peekb(seg, at));
            }
            out[n] = 0;
            return n > 0;
        }
        while (dos::peekb(seg, off) != 0) ++off;
        ++off;
    }
    return false;
}

// DOS 3 and later put the program's own path behind the environment strings.
void read_program_name() {
    uint16_t seg = env_segment(), off = 0;
    while (dos::peekb(seg, off) != 0 || dos::peekb(seg, uint16_t(off + 1)) != 0) ++off;
    off = uint16_t(off + 2);
    if (dos::peek(seg, off) == 0) return;
    off = uint16_t(off + 2);
    for (size_t n = 0; n + 1 < sizeof program_name; ++n, ++off) {
        program_name[n] = char(dos::peekb(seg, off));
        if (!program_name[n]) return;
    }
}

int split_arguments() {
    uint16_t psp = dos::rt::own_segment();
    size_t n = dos::peekb(psp, kPspTail);
    if (n > kTailMax + 1) n = kTailMax + 1;
    for (size_t i = 0; i < n; ++i) arg_text[i] = char(dos::peekb(psp, uint16_t(kPspTail + 1 + i)));
    arg_text[n] = 0;
    read_program_name();
    int argc = 0;
    args[argc++] = program_name;
    for (char* p = arg_text; *p && argc < kMaxArgs;) {
        while (*p == ' ' || *p == '\t' || *p == '\r') *p++ = 0;
        if (!*p) break;
        args[argc++] = p;
        while (*p && *p != ' ' && *p != '\t' && *p != '\r') ++p;
    }
    args[argc] = nullptr;
    return argc;
}

struct ExecBlock {
    uint16_t environment;  // 0: the child gets a copy of ours
    uint16_t tail_off, tail_seg;
    uint16_t fcb1_off, fcb1_seg;
    uint16_t fcb2_off, fcb2_seg;
} __attribute__((packed));

struct Fcb {
    uint8_t drive;
    char name[11];
    uint8_t rest[25];
};

uint16_t saved_ss;
uint32_t saved_esp;

// EXEC may leave every register changed, SS:SP included (DOS 2): the stack is
// restored from variables the code segment reaches, since CS is the program's
// segment.
bool exec(const char* path, ExecBlock* block) {
    bool failed;
    uint32_t ax = uint32_t(kExec) << 8, dx = uint32_t(reinterpret_cast<uintptr_t>(path)),
             bx = uint32_t(reinterpret_cast<uintptr_t>(block));
    asm volatile(
        "pushl  %%ebp\n\t"
        "pushw  %%ds\n\t"
        "pushw  %%es\n\t"
        "movw   %%ss, %%cs:%[ss]\n\t"
        "movl   %%esp, %%cs:%[sp]\n\t"
        "int    $0x21\n\t"
        "movw   %%cs:%[ss], %%ss\n\t"
        "movl   %%cs:%[sp], %%esp\n\t"
        "popw   %%es\n\t"
        "popw   %%ds\n\t"
        "popl   %%ebp"
        : "=@ccc"(failed), "+a"(ax), "+b"(bx), "+d"(dx), [ss] "=m"(saved_ss), [sp] "=m"(saved_esp)
        :
        : "ecx", "esi", "edi", "memory");
    return !failed;
}

}  // namespace

extern "C" int atexit(void (*routine)(void)) { return dos::atexit(routine); }

extern "C" [[noreturn]] void dos_start(void) {
    for (Routine* r = __init_array_start; r < __init_array_end; ++r) (*r)();
    int argc = split_arguments();
    dos::exit(dosmain(argc, args));
}

namespace dos {

int atexit(void (*routine)(void)) {
    if (exit_count >= kMaxExitRoutines) return -1;
    exit_routines[exit_count++] = routine;
    return 0;
}

void exit(int code) {
    while (exit_count > 0) exit_routines[--exit_count]();
    // Kept across calls, so that an exit from a destructor goes on with the next one.
    static Routine* fini = __fini_array_end;
    while (fini > __fini_array_start) (*--fini)();
    rt::close_all_streams();
    REGS r{};
    r.h.ah = kTerminate;
    r.h.al = uint8_t(code);
    int86(rt::kDosInt, &r, &r);
    for (;;) {
    }
}

int system(const char* line) {
    char comspec[80];
    if (!getenv_far("COMSPEC=", comspec, sizeof comspec)) return -1;
    static const char kSwitch[] = " /C ";
    size_t n = strlen(kSwitch) + strlen(line);
    if (n > kTailMax) return -1;
    char tail[kTailMax + 2];
    tail[0] = char(n);
    strcpy(tail + 1, kSwitch);
    strcat(tail + 1, line);
    tail[n + 1] = '\r';
    static Fcb blank;
    blank.drive = 0;
    memset(blank.name, ' ', sizeof blank.name);
    uint16_t seg = rt::own_segment();
    ExecBlock block = {0, uint16_t(reinterpret_cast<uintptr_t>(tail)), seg,
                       uint16_t(reinterpret_cast<uintptr_t>(&blank)), seg,
                       uint16_t(reinterpret_cast<uintptr_t>(&blank)), seg};
    rt::flush_all_streams();
    if (!exec(comspec, &block)) return -1;
    REGS r{};
    r.h.ah = kChildExitCode;
    int86(rt::kDosInt, &r, &r);
    return r.h.al;
}

}  // namespace dos
