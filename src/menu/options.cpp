#include "menu/options.h"

#include "menu/boxes.h"
#include "menu/editline.h"
#include "menu/launch.h"
#include "menu/multiplex.h"
#include "menu/redraw.h"
#include "menu/shared.h"

namespace {

constexpr int16_t kBoxTop = 10, kBoxLeft = 18, kBoxBottom = 13, kBoxRight = 61;
constexpr int16_t kPromptRow = 11, kFieldRow = 12, kFieldCol = 20, kFieldLength = 40;
constexpr int16_t kBoxRows = kBoxBottom - kBoxTop + 1, kBoxCols = kBoxRight - kBoxLeft + 1;

// The cells under the box, so that the open markers it covers are back on the
// screen before the chosen entry's anchor rows are read from them.
struct Covered {
    uint16_t cells[kBoxRows][kBoxCols];
    uint8_t top[kColumns];
};

void save(Covered& c) {
    for (int16_t r = 0; r < kBoxRows; ++r)
        for (int16_t k = 0; k < kBoxCols; ++k)
            c.cells[r][k] = dos::peek(bildseg, celloffset(int16_t(kBoxTop + r), int16_t(kBoxLeft + k)));
    for (int16_t i = 0; i < kColumns; ++i) c.top[i] = menuber[i].y1;
}

void restore(const Covered& c) {
    for (int16_t r = 0; r < kBoxRows; ++r)
        for (int16_t k = 0; k < kBoxCols; ++k)
            dos::poke(bildseg, celloffset(int16_t(kBoxTop + r), int16_t(kBoxLeft + k)), c.cells[r][k]);
    for (int16_t i = 0; i < kColumns; ++i) menuber[i].y1 = c.top[i];
}

void drawdialog(const char* text) {
    fillbox(kBoxTop, kBoxLeft, kBoxBottom, kBoxRight, kFrameDouble, kAttrFrame, kAttrNormal);
    ps(kPromptRow, kFieldCol, dos::usertext("Optionen f\x81r "));
    psyx(text);
    psyx(dos::usertext(" eingeben:"));
}

}  // namespace

void askoptions(const char* text, int16_t row, int16_t col) {
    // Where the options are off, every way in opens nothing and runs nothing.
    if (optionsrefused(text)) return;
    char buffer[kFieldLength + 2];
    buffer[0] = 0;
    const BEREICH& deepest = menuber[deepestcolumn()];
    drawbox(deepest.y1, deepest.x1, deepest.y2, deepest.x2, kFrameSingle, kAttrFrame);
    Covered covered;
    save(covered);
    // Taken while every open marker is still visible: a cancel draws every
    // column, a pushed-up one too, with its marker beside its parent entry.
    recoveranchors();
    drawdialog(text);
    cursorform(1);
    if (editline(buffer, kFieldRow, kFieldCol, kFieldLength)) {
        restore(covered);
        runchosen(text, row, col, buffer);
        return;
    }
    cursorform(-1);
    markrow(-1, 0);
    dos::clrscr();
    redrawpath();
    movebar(row, col);
}
