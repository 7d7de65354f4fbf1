// The emulated PC as the front-ends, the command interpreter and the tests see
// it. The programs never include this header: they see only the seam.
#pragma once
#include <cstdint>
#include <string>

#include "pc/seam.h"
#include "pc/state.h"

namespace pc {

// Exit status after a programming error caught by the machine.
constexpr int kExitMachineFault = 70;

constexpr uint16_t kSegBios = 0x0040;
constexpr uint16_t kSegMono = 0xB000;
constexpr uint16_t kSegColour = 0xB800;
constexpr uint16_t kBiosVideoMode = 0x49;
constexpr uint16_t kBiosColumns = 0x4A;
constexpr uint16_t kBiosCursorPos = 0x50;    // column, then row, of page 0
constexpr uint16_t kBiosCursorShape = 0x60;  // end line, then start line
constexpr uint8_t kModeMono = 7;
constexpr uint8_t kModeColour = 3;

// Options of the machine, read from the environment when a program starts.
struct Options {
    bool mono = false;        // PC_MONO=1: start as a monochrome adapter
    bool no_mouse = false;    // PC_NOMOUSE=1: no mouse driver installed
    std::string root = "/";   // PC_ROOT: host directory shown as the drive's root
    std::string screen;       // PC_SCREEN: text file the screen shows at power-on
    bool no_utf8 = false;     // PC_NOUTF8=1: every text file reads byte for byte
};
const Options& options();
Options options_from_environment();

State& state();
// Puts the machine into its power-on state (a fresh State), for tests.
void reset_machine(const Options& opts);
// A fresh State as after power-on, and the State this process works on.
void power_on(State& s, const Options& opts);
void attach_state(State* s, const Options& opts);

[[noreturn]] void fault(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Text screen.
uint16_t active_segment();
uint8_t* active_page();
uint8_t* page_of(uint16_t seg);
void teletype(uint8_t ch);
bool mono_adapter();  // video mode 7, the B000h page
void set_cursor(int row, int col);
int cursor_row();
int cursor_col();
// The BIOS cursor shape: its start and end scan lines as INT 10h 01h sets them.
struct CursorShape {
    uint8_t start, end;
};
CursorShape cursor_shape();
// The adapter's underline cursor, as the BIOS sets it at power-on.
constexpr CursorShape normal_cursor_shape(bool mono) { return mono ? CursorShape{11, 12} : CursorShape{6, 7}; }
void set_cursor_shape(CursorShape shape);
bool cursor_visible();
void clear_screen();
// The shown screen: the active page with the mouse pointer's masks applied.
void compose_screen(uint8_t out[kPageBytes]);

// Keyboard buffer of (character, scan code) pairs.
bool key_push(uint8_t ch, uint8_t scan);
bool key_waiting();
KeyCode key_pop();

// Mouse input from a front-end, in text cells; queued, one delivered per pump.
enum class Button : uint8_t { left = 0, right = 1, middle = 2 };
void mouse_move_to_cell(int row, int col);
void mouse_button(Button b, bool down);
bool mouse_event_pending();
// The register block of the driver's current call of the event routine.
const dos::REGS& mouse_event_regs();
bool mouse_pointer_shown();
uint8_t mouse_buttons();  // bit 0 left, bit 1 right, bit 2 middle
uint16_t mouse_screen_mask();
uint16_t mouse_cursor_mask();
bool mouse_deliver_one();  // false when the queue held no event
int mouse_cell_row();
int mouse_cell_col();
uint16_t mouse_int33(dos::REGS& r, dos::MOUHAPTR routine);
// For tests: the text-cursor definitions (INT 33h 0Ah) taken since the machine
// was switched on; driver resets do not clear it.
int mouse_text_cursor_definitions();
void mouse_reset_process();
// Around a child program: events that come meanwhile are kept for the event
// routine this program installed and handed to it, in order, when the child
// has ended; a child that reset the driver removed the routine instead.
void mouse_before_child();
void mouse_after_child();
// A child uses the mouse in a way of its own (a host command that asked for
// mouse reports): as a reset would, it ends what is kept for the waiting routine.
void mouse_taken_by_child();

// DOS.
uint16_t video_int10(dos::REGS& r);
uint16_t dos_int21(dos::REGS& r, void* buffer);
// A DOS path (no drive letter needed, '\' separators, case-insensitive) as a
// host path; empty when it cannot be resolved. `create` allows the last
// component to be missing, which then gets the upper-case name.
std::string host_path(const std::string& dos_path, bool create);
// Entry `name` of host directory `dir` as a host path.
std::string join_host_path(const std::string& dir, const std::string& name);
// The last component of host path `path` (all of it without a '/').
std::string host_base_name(const std::string& path);
// A DOS path split at its last separator: "\texte\*.tmp" gives "\texte" and
// "*.tmp", "\x" gives "\" and "x", "c:x" gives "" and "x".
void split_dos_path(const std::string& path, std::string& dir, std::string& name);
// The host directory a DOS path's last component lies in, and that component
// (a path without one names the current directory's "" entry); false when
// the directory cannot be resolved.
bool split_host_target(const std::string& dos_path, std::string& host_dir, std::string& name);
// What host_path gives for a path whose last component `name` lies in host
// directory `host_dir`, without walking the path again.
std::string host_entry_path(const std::string& host_dir, const std::string& name, bool create);
// DOS's delete of the file at `host_path` in host directory `host_dir`, as
// resolved through host_path (a hand-over file as pc/handover_files.h says).
bool delete_dos_file(const std::string& host_dir, const std::string& host_path);
// The host entry of host directory `dir` called `name` regardless of case
// (the exact name first), by its host name; empty when there is none.
std::string find_entry_nocase(const std::string& dir, const std::string& name);
// The current host directory in DOS form ("\" for the root); false when it lies
// outside the drive's root or does not fit DOS's 64 bytes.
bool dos_current_dir(std::string& out);
// Host directory `host_dir` in DOS form below the drive's root (without the
// leading backslash), however long; false when it lies outside the root.
bool dos_form_of(const std::string& host_dir, std::string& out);

// Input pump: the points at which input reaches the PC.
void pump(bool may_idle);

// Program life.
void run_exit_routines();
void close_all_streams();

}  // namespace pc
