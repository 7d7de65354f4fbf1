/*
 * Works out the look back over rows that have scrolled away, without keeping any state: the caller
 * holds the offset `back` and passes it in each time. view_after_step turns a step into a new
 * offset within the kept rows, and compose_view builds the whole picture for that offset from the
 * scrollback and the live screen, with the text of view_line in its top row.
 */
#include "front/terminal_view.h"

#include <algorithm>
#include <cstring>

#include "front/terminal_frame.h"
#include "language/texts.h"

namespace front {

// With 15 rows kept and a step of 12, going up from 10 gives 15, not 22, and going down from 10
// gives 0, the live screen.
uint32_t view_after_step(uint32_t back, uint32_t step, bool towards_older, uint32_t kept) {
    back = std::min(back, kept);
    if (towards_older) return std::min(kept, back + step);
    // Compared before subtracting, because the numbers are unsigned and 10 - 12 would wrap to a
    // huge offset.
    return back > step ? std::min(kept, back - step) : 0;
}

std::string view_line(uint32_t back, uint32_t kept) {
    // The German text is the key into the host catalogue, so a change here needs the same change
    // there. The conversion comes before the resize, which counts bytes: in UTF-8 the ü alone
    // takes two.
    std::string line = as_cp437(language::tr(
        " Rückblick {1} von {2} Zeilen: Umschalt+Bild↑/↓, Mausrad; andere Taste: zurück",
        {std::to_string(back), std::to_string(kept)}));
    // Pads or cuts to the screen's width, so that compose_view can index every column without a
    // length check.
    line.resize(pc::kCols, ' ');
    return line;
}

// Fills every cell of `out`, so nothing of an earlier picture shows through. With back = 3, screen
// rows 1 to 3 show the kept rows 3, 2 and 1 (1 being the newest), row 4 shows live row 0, and row
// 24 live row 20. From back = 24 on, no live row is left in the picture.
void compose_view(Scrollback& kept, const uint8_t* live, const HostCell* live_host, uint32_t back, ViewPicture& out) {
    std::string line = view_line(back, kept.count());
    for (int c = 0; c < pc::kCols; ++c) {
        out.cells[c * 2] = uint8_t(line[size_t(c)]);
        out.cells[c * 2 + 1] = kViewLineAttr;
        out.host[c] = HostCell{};
    }
    constexpr size_t kRowBytes = pc::kCols * 2;
    for (int r = 1; r < pc::kRows; ++r) {
        uint8_t* to = out.cells + size_t(r) * kRowBytes;
        HostCell* to_host = out.host + r * pc::kCols;
        // Screen row r shows the kept row back - r + 1 rows above the live
        // screen's top, or once that is reached, the live row r - 1 - back.
        if (uint32_t(r) <= back) {
            KeptRow row;
            // A row the scrollback cannot supply becomes blanks in light grey on black, with empty
            // host cells.
            if (kept.row(back - uint32_t(r) + 1, row)) {
                std::memcpy(to, row.cells, kRowBytes);
                std::copy(row.host, row.host + pc::kCols, to_host);
            } else {
                for (size_t i = 0; i < kRowBytes; i += 2) {
                    to[i] = ' ';
                    to[i + 1] = 0x07;
                }
                std::fill(to_host, to_host + pc::kCols, HostCell{});
            }
        } else {
            // Not negative here, since r is greater than `back`: the first row past the kept ones
            // gives 0.
            size_t from = size_t(uint32_t(r) - 1 - back);
            std::memcpy(to, live + from * kRowBytes, kRowBytes);
            // `live_host` may be null, meaning that no host program's text lies on the live
            // screen.
            if (live_host) std::copy(live_host + from * pc::kCols, live_host + (from + 1) * pc::kCols, to_host);
            else std::fill(to_host, to_host + pc::kCols, HostCell{});
        }
    }
}

}  // namespace front
