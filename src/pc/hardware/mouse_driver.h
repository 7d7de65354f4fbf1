// The mouse driver (INT 33h) and the mouse input a front-end hands it, in text
// cells; queued, one event delivered per pump.
#pragma once
#include <cstdint>

#include "pc/seam.h"

namespace pc {

enum class Button : uint8_t { left = 0, right = 1, middle = 2 };
void mouse_move_to_cell(int row, int col);
void mouse_button(Button b, bool down);
bool mouse_event_pending();
bool mouse_deliver_one();  // false when the queue held no event

// The register block of the driver's current call of the event routine.
const dos::REGS& mouse_event_regs();
bool mouse_pointer_shown();
uint8_t mouse_buttons();  // bit 0 left, bit 1 right, bit 2 middle
uint16_t mouse_screen_mask();
uint16_t mouse_cursor_mask();
int mouse_cell_row();
int mouse_cell_col();

uint16_t mouse_int33(dos::REGS& r, dos::MOUHAPTR routine);
// For tests: the text-cursor definitions (INT 33h 0Ah) taken since the machine
// was switched on; driver resets do not clear it.
int mouse_text_cursor_definitions();
// A new program on the machine: no routine, no pointer shown, nothing queued.
void mouse_reset_process();

// Around a child program: events that come meanwhile are kept for the event
// routine this program installed. They are handed to it, in order, when the
// child has ended. A child that reset the driver removed the routine instead.
void mouse_before_child();
void mouse_after_child();
// A child uses the mouse in a way of its own: a host command that asked for
// mouse reports. As a reset would, that ends what is kept for the waiting
// routine.
void mouse_taken_by_child();

// The wheel, which the PC's driver has not. A host command on the PC screen
// that asked for mouse reports says so here; while it does, the front-end
// hands it the wheel's notches (true: turned up), which the command takes.
// Otherwise the wheel is the front-end's own.
void set_host_mouse_reports(bool on);
bool host_mouse_reports();
void mouse_wheel(bool up);
bool take_wheel_notch(bool& up);

}  // namespace pc
