// Frames: the bytes that bring the terminal from what it shows to what the PC
// shows. Only cells that differ are sent, the pen changes only when the
// attribute does, and the whole frame is one string for one write.
#pragma once
#include <string>
#include <string_view>

#include "front/shared.h"
#include "front/terminal_caps.h"
#include "pc/core/state.h"

namespace front {

// What the PC shows: the cells with the pointer's masks applied, the video
// mode the attributes mean something in, and the hardware cursor; and what
// host programs printed (a cell shows its host character and renditions while
// it still holds the DOS view that stood for them).
struct PcPicture {
    const uint8_t* cells = nullptr;  // kPageBytes
    const HostCell* host = nullptr;  // kCells, or none
    bool mono = false;
    int cursor_row = 0, cursor_col = 0;
    bool cursor_visible = false;
    bool cursor_underline = true;  // else a block
};

struct TermSize {
    int rows = 0, cols = 0;
    bool fits() const { return rows >= pc::kRows && cols >= pc::kCols; }
};

// Where the terminal's cursor stands in `TerminalState` when no one knows.
constexpr uint8_t kCursorUnknown = 0xFF;

// Appends the frame to `out` and records in `t` what the terminal shows after
// it. When `t.valid` is clear everything is sent and the terminal's cells
// beyond the PC screen are cleared.
void render_frame(const TermCaps& caps, const PcPicture& pc, TermSize size, TerminalState& t,
                  std::string& out);

// One row (kCols cells and their host cells, or null) drawn from the
// cursor on as frames draw its cells, up to its last cell that is not
// blank: a row that goes into the terminal's own scrollback. The pen is the
// terminal's default before and after it, and the PC's plain text (07h, or
// a host cell in those colours without renditions) keeps it, as in the
// final picture.
void render_row(const TermCaps& caps, const uint8_t* cells, const HostCell* host, bool mono, std::string& out);

// A UTF-8 text as code page 437, a character a cell, so that each reaches the
// terminal as the charset sends it (a locale without ö gets its stand-in);
// a character the code page lacks is a question mark.
std::string as_cp437(std::string_view utf8);

// The notice for a terminal too small for the PC screen; `t` is left invalid,
// so that the next frame sends everything.
void render_notice(const TermCaps& caps, TermSize size, TerminalState& t, std::string& out);

// What brings the pen, cursor shape and visibility back to the terminal's
// defaults (the cells stay as they are); the shape's reset only where a shape
// was set.
std::string reset_strings(const TermCaps& caps, bool shape_set);

// sgr0 and what then sets the pen for `attr`.
std::string pen_from_defaults(const TermCaps& caps, uint8_t attr, bool mono);

}  // namespace front
