#include "pc/hardware/power_on.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "pc/core/fault.h"
#include "pc/core/whole_files.h"
#include "pc/hardware/bios.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/mouse_pixels.h"
#include "pc/hardware/typed_text.h"
#include "pc/hardware/video.h"

namespace pc {
namespace {

// Writes a text file onto the page of the adapter's mode as a command's output
// would stand there. It goes line by line from the top left corner, what
// does not fit left out, the cursor behind the text. The other page stays blank, so a
// program reading the wrong segment sees nothing.
void preload_screen(State& s, const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "emulated PC: cannot read the screen file %s\n", path.c_str());
        stop_program(kExitMachineFault);
    }
    std::string text;
    read_all(fd, text);
    close(fd);
    uint8_t* page = s.video.mode == kModeMono ? s.video.mono : s.video.colour;
    int row = 0, col = 0;
    for (size_t i = 0; i < text.size() && row < kRows;) {
        char32_t c;
        size_t used = pc::decode_utf8(text, i, c);
        if (used == 0) break;
        i += used;
        if (c == '\r') continue;
        if (c == '\n') {
            ++row;
            col = 0;
            continue;
        }
        if (col >= kCols) continue;
        int code = pc::unicode_to_cp437(c);
        page[(row * kCols + col++) * 2] = uint8_t(code < 0 ? '?' : code);
    }
    if (col >= kCols) {  // a full row: the teletype would go on in the next one
        ++row;
        col = 0;
    }
    if (row >= kRows) {  // the text filled the screen: the cursor on the last row
        row = kRows - 1;
        col = 0;
    }
    s.video.cursor_row = uint8_t(row);
    s.video.cursor_col = uint8_t(col);
}

}  // namespace

void power_on(State& s, const Options& opts) {
    std::memset(static_cast<void*>(&s), 0, sizeof s);  // a plain structure: every field zero
    s.header.magic = kStateMagic;
    s.header.version = kStateVersion;
    s.header.size = sizeof(State);
    for (int i = 0; i < kPageBytes; i += 2) {
        s.video.mono[i] = s.video.colour[i] = ' ';
        s.video.mono[i + 1] = s.video.colour[i + 1] = 0x07;
    }
    s.video.mode = opts.mono ? kModeMono : kModeColour;
    s.video.cursor_start = normal_cursor_shape(opts.mono).start;
    s.video.cursor_end = normal_cursor_shape(opts.mono).end;
    s.pointer.x = kCentreX;
    s.pointer.y = kCentreY;
    if (!opts.screen.empty()) preload_screen(s, opts.screen);
}

void attach_state(State* s, const Options& opts) {
    use_state(s);
    use_options(opts);
    mouse_reset_process();
    forget_typed_text();
}

void reset_machine(const Options& opts) {
    static State local;
    power_on(local, opts);
    attach_state(&local, opts);
}

}  // namespace pc
