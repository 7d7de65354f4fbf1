// The emulated PC's state that outlives one program: one plain structure, so
// that every program started from the same terminal can map the same copy.
#pragma once
#include <cstdint>

namespace pc {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPageBytes = kRows * kCols * 2;  // page 0 of a text segment
constexpr int kKeyBufferSize = 64;

// A BIOS key. A character the terminal sent that code page 437 lacks (or
// holds only on a control code, which a key would make a control key) is the
// key FEh, and `original` keeps what was sent; otherwise `original` is 0.
struct KeyCode {
    uint8_t ch;
    uint8_t scan;
    char32_t original = 0;
};

struct VideoState {
    uint8_t mono[kPageBytes];    // B000:0000, the monochrome adapter
    uint8_t colour[kPageBytes];  // B800:0000, the colour adapter
    uint8_t mode;                // BIOS data area 0040:0049
    uint8_t cursor_col;          // 0040:0050
    uint8_t cursor_row;          // 0040:0051
    uint8_t cursor_end;          // 0040:0060, end scan line
    uint8_t cursor_start;        // 0040:0061, start scan line
};

struct KeyboardState {
    KeyCode keys[kKeyBufferSize];
    uint16_t head;  // next key to read
    uint16_t count;
};

struct PointerState {
    int16_t x;  // pixels
    int16_t y;
    uint8_t buttons;  // bit 0 left, bit 1 right, bit 2 middle
};

// DOS keeps one current directory for the whole machine: a "cd" run by one
// program holds for the program that started it.
constexpr int kHostPathMax = 4096;
struct DosState {
    char current_dir[kHostPathMax];  // host path, zero-terminated; empty = none recorded
};

// Mouse events that come while the program that installed the driver's event
// routine waits for a child (system()). On DOS the driver calls that routine
// whatever program runs, until a program resets the driver. Here the child
// keeps them for it, and the routine gets them when the child has ended.
struct KeptMouseEvent {
    uint16_t conditions;  // within the routine's call mask
    uint16_t buttons;
    int16_t x, y;  // pixels
};
constexpr int kKeptMouseEvents = 128;
struct KeptMouseState {
    int32_t owner;  // process whose routine the events are for; 0 = none
    uint16_t call_mask;
    uint16_t count;
    KeptMouseEvent events[kKeptMouseEvents];
};

// Lines the PC's programs handed on (wrote to a file, gave to system()) whose
// FEh bytes stand for characters code page 437 lacks: for each FEh of the
// text, in order, a length byte and that many bytes of the character as the
// line was read or typed (length 0: the FEh is a real small square, or no one
// knows). A slot whose serial is 0 is free; the lowest serial goes first.
constexpr int kKeptLines = 32;
constexpr int kKeptLineText = 128;        // the menu's lines and typed options are at most 80
constexpr int kKeptOriginalBytes = 640;   // 128 FEh of 4 bytes and their length bytes
struct KeptLineState {
    uint64_t serial;
    uint16_t length;          // of text
    uint16_t original_bytes;  // used in originals
    char text[kKeptLineText];
    uint8_t originals[kKeptOriginalBytes];
};
// Lines handed on that were read from a UTF-8 text and hold a byte from 80h
// on: their code page 437 text stands for the UTF-8 the user wrote. Each is
// told by its text's length and hash, blanks and '@' at its ends aside. A
// slot whose serial is 0 is free; the lowest serial goes first.
constexpr int kUtf8Lines = 256;
struct Utf8LineState {
    uint64_t serial;
    uint64_t hash;
    uint64_t length;
};
struct KeptCharactersState {
    uint64_t last_serial;  // the serial given last, to kept lines here and in any program
    KeptLineState lines[kKeptLines];
    Utf8LineState utf8_lines[kUtf8Lines];
};

// A process told apart from any later one that gets its pid. It is the pid,
// when it started (clock ticks after boot) and its pid namespace. What the
// host does not tell is 0.
struct ProcessIdentity {
    int32_t pid;
    uint32_t unused;
    uint64_t start_ticks;
    uint64_t pid_namespace;
};

// The start of every version of the state, in the same place: a program of
// any version can tell a state, its size and who made it. The state folder
// keeps a copy as the record of its creator, who removes the folder when it
// ends. A folder whose creator has gone without (killed outright) is removed
// by the next PC that starts. The front-ends' block has a size and a version
// of its own, which the front-ends set.
struct StateHeader {
    uint32_t magic;
    uint32_t version;
    uint32_t size;
    uint16_t frontend_size;     // bytes of the front-ends' block in use; 0 = none laid out yet
    uint16_t frontend_version;  // the version of the front-ends' layout of it
    ProcessIdentity creator;
};

// A restricted session (the menu as an account's login shell): what the
// machine keeps of it for every program of the PC. The state is reached only
// through the descriptors the PC's own programs hold, so no program of the
// account can change what is kept here, unlike the files it can write.
constexpr int kKeptHandoverBytes = 32768;
constexpr int kKeptEntryBytes = 32;  // an entry's name, up to 17 characters of code page 437
struct KeptHandover {
    char path[kHostPathMax];         // the copy this PC reads back, zero-terminated; empty: none written
    uint32_t size;                   // bytes of `text`
    char entry[kKeptEntryBytes];     // the entry whose lines it holds (MENU2.BAT)
    uint8_t text[kKeptHandoverBytes];  // what the program wrote, byte for byte
};
struct RestrictedState {
    uint8_t ended;  // a program ended the session: every program waiting for one ends too
    int32_t end_status;
    uint64_t home_device, home_inode;  // the session's home: the first program's directory
    char entry[kKeptEntryBytes];       // the entry the menu runs now, zero-terminated
    KeptHandover kept[2];              // MENU2.BAT and MENU_OPT.DAT, as kHandoverNames orders them
};

// Room for the part of the state the front-ends keep (the terminal's modes
// and shown cells, what host programs printed, the replay's position). The
// machine maps it with the rest and hands it to them; it never reads it. Its
// size is counted in 16 bits (StateHeader::frontend_size).
constexpr int kFrontendBlockBytes = 56 * 1024;

struct State {
    StateHeader header;
    VideoState video;
    KeyboardState keyboard;
    PointerState pointer;
    DosState dos;
    KeptMouseState kept_mouse;
    KeptCharactersState kept;
    int32_t depth;  // programs running, one inside the other
    int32_t batch_depth;  // batch files open in the running interpreters (call nests them)
    RestrictedState restricted;
    alignas(8) uint8_t frontend[kFrontendBlockBytes];
};

constexpr uint32_t kStateMagic = 0x43503850;  // "P8PC"
constexpr uint32_t kStateVersion = 11;
constexpr uint32_t kFirstVersionWithCreator = 5;

// Nesting counts (programs one inside the other, batch files) can never pass
// the number of processes a host can hold (Linux's largest pid space).
constexpr int32_t kMaxNesting = 1 << 22;

// The environment variable that hands the state down to the programs a
// program of the PC starts (pc/session/state_file.h).
constexpr const char* kStateVariable = "PC_STATE";

// The State this program works on; using it before the machine is switched
// on is a programming error.
State& state();
void use_state(State* s);

}  // namespace pc
