// A mouse driver with the Microsoft interface (INT 33h). Host input arrives as
// queued events; each pump delivers one, calling the installed event routine
// with the register block a real driver passes.
#include "pc/hardware/mouse_driver.h"

#include <unistd.h>

#include <algorithm>
#include <deque>

#include "pc/core/fault.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"
#include "pc/hardware/mouse_pixels.h"
#include "pc/hardware/typed_text.h"

namespace pc {
namespace {

enum Condition : uint16_t {
    moved = 0x01,
    left_down = 0x02,
    left_up = 0x04,
    right_down = 0x08,
    right_up = 0x10,
    middle_down = 0x20,
    middle_up = 0x40,
};
constexpr uint16_t kPresses = left_down | right_down | middle_down;

struct HostEvent {
    bool is_move;
    int16_t x, y;  // pixels, for a move
    Button button;
    bool down;
};

constexpr int16_t kMaxX = kScreenPixelsX - 1;
constexpr int16_t kMaxY = kScreenPixelsY - 1;

struct Driver {
    bool reset_done = false;
    int show_counter = -1;  // the pointer is shown while this is 0
    int16_t min_x = 0, max_x = kMaxX, min_y = 0, max_y = kMaxY;
    uint16_t screen_mask = 0x77FF, cursor_mask = 0x7700;
    uint16_t call_mask = 0;
    dos::MOUHAPTR routine = nullptr;
    uint16_t mickeys_x = 8, mickeys_y = 16;
    std::deque<HostEvent> queue;
    dos::REGS event_regs{};
    bool in_routine = false;
};

Driver g_driver;
int g_text_cursor_definitions = 0;

// The host command and the front-end that hands it the wheel run in the same program.
bool g_host_reports = false;
std::deque<bool> g_wheel;
constexpr size_t kMaxNotches = 64;

void clamp_pointer() {
    PointerState& p = state().pointer;
    p.x = std::clamp(p.x, g_driver.min_x, g_driver.max_x);
    p.y = std::clamp(p.y, g_driver.min_y, g_driver.max_y);
}

// The routine of a program waiting for its child is no longer called.
void forget_waiting_routine() {
    state().kept_mouse.owner = 0;
    state().kept_mouse.count = 0;
}

void reset_driver() {
    forget_waiting_routine();
    std::deque<HostEvent> pending = std::move(g_driver.queue);
    g_driver = Driver{};
    g_driver.queue = std::move(pending);
    g_driver.reset_done = true;
    state().pointer.x = kCentreX;
    state().pointer.y = kCentreY;
    // The buttons the user holds stay held: a reset does not release them.
}

void set_limits(int16_t& lo, int16_t& hi, uint16_t a, uint16_t b) {
    int16_t x = int16_t(a), y = int16_t(b);
    lo = x < y ? x : y;
    hi = x < y ? y : x;
    clamp_pointer();
}

uint16_t apply(const HostEvent& e) {
    PointerState& p = state().pointer;
    if (e.is_move) {
        int16_t x = std::clamp(e.x, g_driver.min_x, g_driver.max_x);
        int16_t y = std::clamp(e.y, g_driver.min_y, g_driver.max_y);
        if (x == p.x && y == p.y) return 0;
        p.x = x;
        p.y = y;
        return moved;
    }
    uint8_t bit = uint8_t(1u << int(e.button));
    bool held = p.buttons & bit;
    if (held == e.down) return 0;
    p.buttons = uint8_t(e.down ? p.buttons | bit : p.buttons & ~bit);
    return uint16_t(1u << (1 + 2 * int(e.button) + (e.down ? 0 : 1)));
}

void run_routine(uint16_t conditions, uint16_t buttons, int16_t x, int16_t y) {
    if (g_driver.in_routine) return;
    dos::REGS& r = g_driver.event_regs;
    r = dos::REGS{};
    r.x.ax = conditions;
    r.x.bx = buttons;
    r.x.cx = uint16_t(x);
    r.x.dx = uint16_t(y);
    g_driver.in_routine = true;
    g_driver.routine();
    g_driver.in_routine = false;
}

// In a child of the program whose routine the driver would call: the event
// waits for that routine. A run of movements keeps only its last position,
// which is all a routine can make of it, so a long wait fills nothing.
void keep_for_waiting_routine(uint16_t conditions) {
    KeptMouseState& k = state().kept_mouse;
    if (k.owner == 0 || k.owner == getpid()) return;
    uint16_t mine = conditions & k.call_mask;
    if (!mine) return;
    const PointerState& p = state().pointer;
    KeptMouseEvent e{mine, p.buttons, p.x, p.y};
    uint16_t count = within(k.count, kKeptMouseCountBound);
    if (count > 0 && mine == moved && k.events[count - 1].conditions == moved) {
        k.events[count - 1] = e;
    } else if (count < kKeptMouseEvents) {
        k.events[count] = e;
        k.count = uint16_t(count + 1);
    }
}

void call_routine(uint16_t conditions) {
    if (!g_driver.routine) return keep_for_waiting_routine(conditions);
    uint16_t mine = conditions & g_driver.call_mask;
    if (mine) run_routine(mine, state().pointer.buttons, state().pointer.x, state().pointer.y);
}

}  // namespace

void mouse_reset_process() {
    g_driver = Driver{};
    g_text_cursor_definitions = 0;
}

int mouse_text_cursor_definitions() { return g_text_cursor_definitions; }

void mouse_before_child() {
    if (!g_driver.routine) return;
    KeptMouseState& k = state().kept_mouse;
    k.owner = getpid();
    k.call_mask = g_driver.call_mask;
    k.count = 0;
}

void mouse_after_child() {
    if (!g_driver.routine) return;
    KeptMouseState& k = state().kept_mouse;
    if (k.owner != getpid()) {  // a child reset the driver, which dropped this routine
        g_driver.routine = nullptr;
        g_driver.call_mask = 0;
        return;
    }
    KeptMouseState kept = k;
    k.owner = 0;
    k.count = 0;
    const int count = within(kept.count, kKeptMouseCountBound);
    for (int i = 0; i < count; ++i) {
        const KeptMouseEvent& e = kept.events[i];
        if (e.conditions & kPresses) note_mouse_press();
        run_routine(e.conditions, e.buttons, e.x, e.y);
    }
}

void mouse_taken_by_child() { forget_waiting_routine(); }

void set_host_mouse_reports(bool on) {
    g_host_reports = on;
    if (!on) g_wheel.clear();
}

bool host_mouse_reports() { return g_host_reports; }

void mouse_wheel(bool up) {
    if (g_host_reports && g_wheel.size() < kMaxNotches) g_wheel.push_back(up);
}

bool take_wheel_notch(bool& up) {
    if (g_wheel.empty()) return false;
    up = g_wheel.front();
    g_wheel.pop_front();
    return true;
}

// The host's pointer is on the screen: a cell beyond it is held to the edge.
void mouse_move_to_cell(int row, int col) {
    row = std::clamp(row, 0, kRows - 1);
    col = std::clamp(col, 0, kCols - 1);
    g_driver.queue.push_back(HostEvent{true, pixel_of_cell(col), pixel_of_cell(row), Button::left, false});
}

void mouse_button(Button b, bool down) {
    g_driver.queue.push_back(HostEvent{false, 0, 0, b, down});
}

bool mouse_event_pending() { return !g_driver.queue.empty(); }

bool mouse_deliver_one() {
    while (!g_driver.queue.empty()) {
        HostEvent e = g_driver.queue.front();
        g_driver.queue.pop_front();
        uint16_t conditions = apply(e);
        if (!conditions) continue;  // nothing changed: no event, try the next
        if (!e.is_move && e.down) note_mouse_press();
        call_routine(conditions);
        return true;
    }
    return false;
}

const dos::REGS& mouse_event_regs() { return g_driver.event_regs; }
uint8_t mouse_buttons() { return state().pointer.buttons; }
bool mouse_pointer_shown() { return !options().no_mouse && g_driver.show_counter >= 0; }
int mouse_cell_row() { return cell_of_pixel(state().pointer.y); }
int mouse_cell_col() { return cell_of_pixel(state().pointer.x); }
uint16_t mouse_screen_mask() { return g_driver.screen_mask; }
uint16_t mouse_cursor_mask() { return g_driver.cursor_mask; }

uint16_t mouse_int33(dos::REGS& r, dos::MOUHAPTR routine) {
    if (options().no_mouse) return r.x.ax;  // no driver: INT 33h changes nothing
    switch (r.x.ax) {
        case 0x00:  // reset and status
            reset_driver();
            r.x.ax = 0xFFFF;
            r.x.bx = 3;
            break;
        case 0x01:  // show pointer
            if (g_driver.show_counter < 0) ++g_driver.show_counter;
            break;
        case 0x02:  // hide pointer
            --g_driver.show_counter;
            break;
        case 0x03:  // position and buttons
            r.x.bx = state().pointer.buttons;
            r.x.cx = uint16_t(state().pointer.x);
            r.x.dx = uint16_t(state().pointer.y);
            break;
        case 0x04:  // set position
            state().pointer.x = int16_t(r.x.cx);
            state().pointer.y = int16_t(r.x.dx);
            clamp_pointer();
            break;
        case 0x07: set_limits(g_driver.min_x, g_driver.max_x, r.x.cx, r.x.dx); break;
        case 0x08: set_limits(g_driver.min_y, g_driver.max_y, r.x.cx, r.x.dx); break;
        case 0x0A:  // text cursor: BX 0 software cursor, CX screen mask, DX cursor mask
            ++g_text_cursor_definitions;
            if (r.x.bx == 0) {
                g_driver.screen_mask = r.x.cx;
                g_driver.cursor_mask = r.x.dx;
            }
            break;
        case 0x0C:  // event routine: CX call mask, ES:DX the routine
            g_driver.call_mask = r.x.cx;
            g_driver.routine = routine;
            break;
        case 0x0F:  // mickeys per 8 pixels
            g_driver.mickeys_x = r.x.cx;
            g_driver.mickeys_y = r.x.dx;
            break;
        default:
            fault("mouse driver function %04Xh is not emulated", r.x.ax);
    }
    return r.x.ax;
}

}  // namespace pc
