/*
 * Renders the active video page, where each cell is a character byte followed by its attribute
 * byte: row 0, column 3 has its character at offset 6 and its attribute at 7. screen_dump puts
 * screen_text's characters first, then the attributes from the same page, then cursor and pointer.
 */
#include "front/screen_dump.h"

#include <cstdio>

#include "pc/core/state.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/video.h"

namespace front {

std::string screen_text() {
    const uint8_t* page = pc::active_page();
    std::string out;
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kCols; ++c) out += pc::cp437_to_utf8(page[(r * pc::kCols + c) * 2]);
        out += '\n';
    }
    return out;
}

std::string screen_dump(const std::string& label) {
    const uint8_t* page = pc::active_page();
    std::string out = "=== screen " + label + " ===\n" + screen_text() + "--- attributes ---\n";
    // Room for two hex digits and the terminating zero; an attribute is one byte, at most FF.
    char hex[4];
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kCols; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", page[(r * pc::kCols + c) * 2 + 1]);
            out += hex;
        }
        out += '\n';
    }
    const pc::VideoState& v = pc::state().video;
    char tail[160];
    std::snprintf(tail, sizeof tail, "cursor %d %d %s %d-%d\npointer %d %d %s\n", v.cursor_row,
                  v.cursor_col, pc::cursor_visible() ? "shown" : "hidden", v.cursor_start,
                  v.cursor_end, pc::mouse_cell_row(), pc::mouse_cell_col(),
                  pc::mouse_pointer_shown() ? "shown" : "hidden");
    return out + tail;
}

}  // namespace front
