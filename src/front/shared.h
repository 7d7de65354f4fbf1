// The front-ends' block of the shared state: what they keep for every program
// started from the same terminal. The machine maps it and hands it over
// without knowing its layout, which is this file's alone (its size and
// version go into the state's header).
#pragma once
#include <cstdint>

#include "front/host_text.h"
#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"

namespace front {

// Keys read from the terminal that the BIOS buffer has no room for yet.
constexpr size_t kHeldKeys = 512;
constexpr pc::Bound kHeldHeadBound{"the head of the keys the terminal holds", 0, kHeldKeys - 1};
constexpr pc::Bound kHeldCountBound{"the count of keys the terminal holds", 0, kHeldKeys};

// What the terminal front-end has made of the terminal. Every program started
// from the same terminal shares it. The first to take the terminal saves its
// modes, and the last to leave gives them back. A program taking over sends
// only what differs from what is already shown.
struct TerminalState {
    uint8_t owners;          // programs at this terminal that have taken it
    uint8_t valid;           // shown, pen and cursor describe the terminal
    uint8_t shown_mode;      // the video mode the shown cells were drawn for
    uint8_t pen;             // attribute the terminal draws with now
    uint8_t pen_valid;
    uint8_t cursor_row, cursor_col, cursor_visible, cursor_underline;
    uint8_t shape_set;       // a cursor shape was sent: reset it at the end
    uint8_t alternate;       // the terminal shows its alternate screen: the last owner leaves it
    uint32_t takeovers;      // programs that have taken the terminal so far
    uint8_t shown[pc::kPageBytes];  // cells as last sent, pointer overlay included
    HostCell shown_host[kCells];    // the host character each was sent as; ch 0 where its DOS view was
    uint8_t saved_modes[256];       // the terminal's modes as the first owner found them
    uint16_t saved_modes_size;
    // Keys read and not yet in the BIOS buffer, in arrival order, for
    // whichever program reads next: a paste outlasts the program that read
    // it from the terminal.
    uint16_t held_head;
    uint16_t held_count;
    pc::KeyCode held[kHeldKeys];
    // The terminal shows the view over the rows kept above the screen this
    // many rows up (front/terminal_view.h); 0: the live screen.
    uint32_t view_back;
};

// Where the programs of the PC stand in the one replay script they share.
struct ReplayState {
    uint32_t position;       // index of the next step in the script
    uint32_t pending_polls;  // polls still to idle for a "wait" step
    uint8_t exhausted;       // the script ran out: every program stops
    uint32_t dumps;          // screens written so far
};

struct SharedBlock {
    TerminalState terminal;
    ReplayState replay;
    HostScreen host;
};

// A change to SharedBlock's layout takes a new version.
constexpr uint16_t kSharedVersion = 5;
static_assert(sizeof(SharedBlock) <= pc::kFrontendBlockBytes, "the state has no room for the front-ends' block");
static_assert(alignof(SharedBlock) <= 8);
static_assert(pc::kFrontendBlockBytes <= 0xFFFF, "the state counts the block's size in 16 bits");
constexpr pc::FrontendLayout kSharedLayout{uint16_t(sizeof(SharedBlock)), kSharedVersion};

// The block of the state this program works on.
SharedBlock& shared();

}  // namespace front
