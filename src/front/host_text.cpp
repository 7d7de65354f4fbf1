#include "front/host_text.h"

namespace front {

void drop_replaced(HostScreen& host, const uint8_t* page) {
    HostCell* c = host.cells;
    for (int i = 0; i < kCells; ++i)
        if (c[i].ch && !stands_for(c[i], page + i * 2)) c[i] = HostCell{};
    for (int i = 0; i < kCells; ++i) {
        bool last_col = i % pc::kCols == pc::kCols - 1;
        if ((c[i].rendition & kHostWide) && (last_col || !(c[i + 1].rendition & kHostWideRight))) c[i] = HostCell{};
        if ((c[i].rendition & kHostWideRight) && (i % pc::kCols == 0 || !(c[i - 1].rendition & kHostWide)))
            c[i] = HostCell{};
    }
}

}  // namespace front
