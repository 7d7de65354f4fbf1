// The emulated PC's state that outlives one program: one plain structure, so
// that every program started from the same terminal can map the same copy.
#pragma once
#include <cstdint>

namespace pc {

constexpr int kRows = 25;
constexpr int kCols = 80;
constexpr int kPageBytes = kRows * kCols * 2;  // page 0 of a text segment
constexpr int kKeyBufferSize = 64;

struct KeyCode {
    uint8_t ch;
    uint8_t scan;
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

// What the terminal front-end currently shows, so that a program taking over
// the terminal does not redraw what is already there.
struct TerminalState {
    uint8_t valid;  // the fields below describe the terminal
    uint8_t owners;  // programs at this terminal that have taken it
    uint8_t shown[kPageBytes];  // cells as last sent, pointer overlay included
    uint8_t cursor_row, cursor_col, cursor_visible;
    uint8_t saved_modes[512];  // the terminal's modes as found by the first owner
    uint16_t saved_modes_size;
};

struct ReplayState {
    uint32_t position;   // byte offset of the next step in the script
    uint32_t pending_polls;  // polls still to idle for a "wait" step
    uint8_t exhausted;   // the script ran out: every program stops
    uint32_t dumps;      // screens written so far
};

struct State {
    uint32_t magic;
    uint32_t version;
    uint32_t size;
    VideoState video;
    KeyboardState keyboard;
    PointerState pointer;
    TerminalState terminal;
    ReplayState replay;
    int32_t depth;  // programs running, one inside the other
};

constexpr uint32_t kStateMagic = 0x43503850;  // "P8PC"
constexpr uint32_t kStateVersion = 1;

}  // namespace pc
