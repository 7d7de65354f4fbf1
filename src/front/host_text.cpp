/*
 * Flattens the ring of host cells into screen order, and clears those cells that video memory has
 * since replaced.
 */
#include "front/host_text.h"

namespace front {

void HostScreen::copy_to(HostCell (&out)[kCells]) const {
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) out[r * pc::kCols + c] = at(r, c);
}

void drop_replaced(HostScreen& host, const uint8_t* page) {
    for (int r = 0; r < pc::kRows; ++r) {
        HostCell* c = &host.at(r, 0);  // a row's cells lie one after the other
        const uint8_t* dos = page + r * pc::kCols * 2;
        for (int i = 0; i < pc::kCols; ++i)
            if (c[i].ch && !stands_for(c[i], dos + i * 2)) c[i] = HostCell{};
        // A second pass, because the first may have cleared just one half of a wide character; a
        // kHostWide cell in the last column has no room for its partner.
        for (int i = 0; i < pc::kCols; ++i) {
            if ((c[i].rendition & kHostWide) && (i == pc::kCols - 1 || !(c[i + 1].rendition & kHostWideRight)))
                c[i] = HostCell{};
            if ((c[i].rendition & kHostWideRight) && (i == 0 || !(c[i - 1].rendition & kHostWide))) c[i] = HostCell{};
        }
    }
}

}  // namespace front
