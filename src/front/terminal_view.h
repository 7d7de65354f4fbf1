// The terminal front-end's view back over the rows that scrolled off the top
// of the PC screen: the kept rows and the live screen below them, one run of
// rows, with a line at the top that says how far back the view is. No
// program of the PC sees it: video memory stays as it is.
#pragma once
#include <cstdint>
#include <string>

#include "front/terminal_scrollback.h"
#include "pc/core/state.h"

namespace front {

// Rows a Shift+PgUp or Shift+PgDn moves the view (half a screen, as on the
// Linux console), and a notch of the wheel.
constexpr uint32_t kPageStep = 12, kWheelStep = 3;
// The view line's attribute: black on light grey.
constexpr uint8_t kViewLineAttr = 0x70;

// Where the view lies after a step from `back` (0: the live screen) towards
// older rows or back down, with `kept` rows to look at: the view's top row
// is at most the oldest kept row, and a step down past the newest one is the
// live screen again. A view further up than the rows kept (fewer are kept
// now) steps from the oldest one.
uint32_t view_after_step(uint32_t back, uint32_t step, bool towards_older, uint32_t kept);

// The view line for a view `back` rows up of `kept`, in the user's
// language and code page 437, kCols characters.
std::string view_line(uint32_t back, uint32_t kept);

// The picture of the view: row 0 the view line, below it the kept row `back`
// rows above the screen's top and what follows it, down into the live screen
// (`live`, video memory, kPageBytes, and `live_host`, what host programs
// printed there). `back` lies within 1 and kept.count().
struct ViewPicture {
    uint8_t cells[pc::kPageBytes];
    HostCell host[kCells];
};
void compose_view(Scrollback& kept, const uint8_t* live, const HostCell* live_host, uint32_t back, ViewPicture& out);

}  // namespace front
