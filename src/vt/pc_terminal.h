// A terminal of 80 x 25 whose screen is the PC's text screen. What a host
// command writes is interpreted by libvterm's terminal state and drawn
// straight into video memory. The terminal's cursor is the BIOS cursor. The terminal
// starts on the screen as it is, at the BIOS cursor, as DOS output continues
// below what a previous program left. Video memory gets the DOS view of what
// the command prints; its own characters and renditions go to the front-end's
// record of the screen (front/host_text.h), which the terminal shows.
#pragma once
#include <vterm.h>

#include <cstdint>
#include <string>

#include "front/host_text.h"
#include "pc/core/state.h"
#include "vt/cga_attr.h"
#include "vt/control_watch.h"

namespace vt {

class PcTerminal {
public:
    PcTerminal();
    ~PcTerminal();
    PcTerminal(const PcTerminal&) = delete;
    PcTerminal& operator=(const PcTerminal&) = delete;

    // Output of the command.
    void feed(const char* bytes, size_t n);
    // Input for the command: a BIOS key, and the PC's mouse (cell, buttons as
    // the driver keeps them), reported only while the command asks for it.
    void key(pc::KeyCode k);
    void mouse(int row, int col, uint8_t buttons);
    // A notch of the wheel (true: turned up), reported while the command asks for reports.
    void wheel(bool up);
    bool wants_mouse() const { return mouse_mode_ != VTERM_PROP_MOUSE_NONE; }
    // The bytes the command is to read: keys, mouse reports, answers to its
    // queries. Taking them empties the buffer.
    std::string take_input();
    bool has_input() const { return !to_command_.empty(); }

private:
    static const VTermStateCallbacks kCallbacks;
    static int on_putglyph(VTermGlyphInfo* info, VTermPos pos, void* self);
    static int on_movecursor(VTermPos pos, VTermPos old, int visible, void* self);
    static int on_moverect(VTermRect dest, VTermRect src, void* self);
    static int on_erase(VTermRect rect, int selective, void* self);
    static int on_initpen(void* self);
    static int on_setpenattr(VTermAttr attr, VTermValue* val, void* self);
    static int on_settermprop(VTermProp prop, VTermValue* val, void* self);
    static int on_bell(void*) { return 1; }
    static void on_output(const char* s, size_t len, void* self);

    uint8_t* cell(int row, int col) { return page_ + (row * pc::kCols + col) * 2; }
    front::HostCell& host(int row, int col) { return host_->at(row, col); }
    void put(int row, int col, char32_t ch, char32_t mark, uint8_t dos, uint16_t wide);
    void pen_changed();
    void after_sequence(unsigned actions);
    void reverse_screen(bool on);
    void shift_columns(int count, bool left);
    void blank(int row, int col);
    void switch_screen(bool alternate);
    void show_cursor(bool visible);
    void shape_cursor(int shape);

    VTerm* vt_;
    VTermState* state_;
    uint8_t* page_;
    front::HostScreen* host_;
    bool mono_;
    Pen pen_;
    uint8_t attr_ = 0x07, erase_attr_ = 0x07;
    uint8_t colours_ = 0x07;       // the pen's colours, for the host record
    uint16_t rendition_ = 0;       // the pen's renditions (front::HostRendition)
    bool screen_reversed_ = false; // DECSCNM
    bool after_move_ = false;      // the next erase is of the cells a move left behind
    ControlWatch watch_;
    std::string held_;  // the start of a sequence the output cut off
    int mouse_mode_ = VTERM_PROP_MOUSE_NONE;
    int mouse_row_ = -1, mouse_col_ = -1;
    uint8_t mouse_buttons_ = 0;
    uint8_t saved_page_[pc::kPageBytes];  // the main screen while the alternate one is shown
    front::HostScreen saved_host_;
    bool alternate_ = false;
    bool starting_ = false;
    std::string to_command_;
};

}  // namespace vt
