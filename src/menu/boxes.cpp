/*
 * Draws frames by writing whole cells, character and attribute together, without touching the
 * cursor. The corner coordinates belong to the frame itself; the edges run between them, and
 * fillbox blanks only what lies inside.
 */
#include "menu/boxes.h"

#include "h/screen.h"

namespace {

struct FramePieces {
    BYTE top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};

constexpr FramePieces kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};
constexpr FramePieces kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};

}  // namespace

void putca(int16_t x, int16_t y, BYTE ch, int16_t farbe) {
    // The low byte comes first in memory, so farbe 1Fh and ch DAh make 1FDAh, stored as character
    // DAh, then attribute 1Fh.
    dos::poke(videoseg(), celloffset(y, x), uint16_t((farbe << 8) | ch));
}

void drawbox(int16_t y1, int16_t x1, int16_t y2, int16_t x2, int16_t rahmen, int16_t farbe) {
    const FramePieces& p = rahmen == 1 ? kSingle : kDouble;
    putca(x1, y1, p.top_left, farbe);
    putca(x1, y2, p.bottom_left, farbe);
    for (int16_t c = int16_t(x1 + 1); c < x2; ++c) {
        putca(c, y1, p.horizontal, farbe);
        putca(c, y2, p.horizontal, farbe);
    }
    putca(x2, y1, p.top_right, farbe);
    putca(x2, y2, p.bottom_right, farbe);
    for (int16_t r = int16_t(y1 + 1); r < y2; ++r) {
        putca(x1, r, p.vertical, farbe);
        putca(x2, r, p.vertical, farbe);
    }
}

void fillbox(int16_t y1, int16_t x1, int16_t y2, int16_t x2, int16_t rahmen, int16_t farbe,
             int16_t fuellfarbe) {
    drawbox(y1, x1, y2, x2, rahmen, farbe);
    // A frame on rows 2 and 5 leaves rows 3 and 4 to blank; one only two rows high has no inside.
    for (int16_t r = int16_t(y1 + 1); r < y2; ++r)
        for (int16_t c = int16_t(x1 + 1); c < x2; ++c) cpcyx(r, c, ' ', fuellfarbe);
}
