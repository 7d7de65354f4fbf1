// The terminal device: its modes, its size, writing to it, and the signals
// that must not leave it behind in raw mode.
#pragma once
#include <cstddef>

#include "front/terminal_frame.h"
#include "front/shared.h"

namespace front::tty {

// Standard input and output when both are the terminal; otherwise, when
// `controlling_terminal_will_do`, the process's controlling terminal.
bool open_terminal(bool controlling_terminal_will_do);
TermSize size();

// Stores the device's modes as found into `t.saved_modes`.
bool save_modes(TerminalState& t);
// True when the device is in the raw mode this front-end sets (not line by line).
bool in_raw_mode();
// Raw input: no echo, no line editing, no signals from keys (Ctrl+C is the key
// 03h, as on the PC); output processing stays, so stray messages stay readable.
void enter_raw_mode();
// The device sends a line feed written to it as CR LF (OPOST and ONLCR, which
// raw mode leaves as they were).
bool line_feed_returns();
// Gives the device back the modes in `t.saved_modes`, dropping unread input.
// It leaves them alone when someone else has set modes of its own meanwhile
// (a shell that took the terminal back from a program whose parent is gone). Safe in a signal
// handler.
void restore_modes(const TerminalState& t);
// A program that ends gives the terminal back even from a background process
// group, where a parent that is gone left it. It is not stopped for writing
// or for setting the modes. Safe in a signal handler.
void ignore_background_stops();

// Writes all of it; safe in a signal handler.
void write_all(const char* data, size_t n);
// What ended a wait for input.
struct Woken {
    bool input = false;         // input is there
    bool also_hung_up = false;  // the extra descriptor hung up
};
// Waits up to `timeout_ms` (-1: as long as it takes) for input, a wake-up or
// something on `also` (-1: nothing else), blocked in the kernel.
Woken wait_for_input(int timeout_ms, int also = -1);
// Reads what is there without waiting; 0 when nothing, -1 when the terminal is gone.
long read_some(char* buf, size_t n);
// Reads and drops input until none has come for `quiet_ms` (at most `max_ms`).
void drain_input(int quiet_ms, int max_ms);

// Signals. `give_back` runs in the handler of a signal that ends the program:
// INT, TERM, HUP, QUIT and the crashes SEGV, ABRT, BUS, FPE, ILL. The signal
// is then raised again with the action it had before.
// `give_back_while_stopped` runs when the program is stopped (TSTP), before
// its process group stops. A signal that was ignored when the program started stays ignored.
void install_signal_handlers(void (*give_back)(), void (*give_back_while_stopped)());
// Window size changes and continuing after a stop wake up wait_for_input;
// these say whether one came since the last call.
bool take_resize();
bool take_continue();

}  // namespace front::tty
