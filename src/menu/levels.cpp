#include "menu/levels.h"

#include "menu/boxes.h"
#include "menu/columns.h"
#include "menu/shared.h"
#include "menu/state.h"

namespace {

void frame(int16_t column, int16_t rahmen) {
    const BEREICH& c = menuber[column];
    drawbox(c.y1, c.x1, c.y2, c.x2, rahmen, kAttrFrame);
}

// Copies a section name, at most 17 characters; src may be dst itself.
void copy_name(char* dst, const char* src) {
    int16_t i = 0;
    for (; i < kNameMax && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
}

void blank_columns(int16_t from, int16_t to) {
    for (int16_t k = from; k <= to; ++k)
        for (int16_t r = menuber[k].y1; r <= menuber[k].y2; ++r) cps(r, menuber[k].x1, kColumnBlanks, kAttrNormal);
}

void close_visible(int16_t m) {
    blank_columns(int16_t(m + 1), ebene);
    ebene = m;
    frame(m, kFrameDouble);
    defmoubereich(BYTE(m + 1), menuber);
}

// The anchor row of a level visible now in screen column p whose column the
// bottom limit pushed up: one row above its parent's open marker.
void anchor_from_marker(int16_t s, int16_t p) {
    const BEREICH& parent = menuber[p - 1];
    int16_t last = int16_t(parent.y2 - 1);
    int16_t r = findmarker(parent.x2, int16_t(parent.y1 + 1), last);
    if (r >= 0) {
        menuber[s].y1 = BYTE(r - 1);
        return;
    }
    ps(kMessageRow, 0, dos::usertext("Fehler bei > Suche; "));
    put_intf(s, 2);
    put_intf(parent.y2, 3);
    put_intf(p, 3);
    getinput();
}

// Puts the anchor row of every level that will be visible into the y1 of the
// screen column it will stand in. Sources that are visible columns always have
// a smaller index than their target, so the loop runs downwards.
void recover_rows(int16_t e, int16_t m, int16_t b) {
    int16_t top = deepestcolumnof(m);
    for (int16_t s = top; s >= 0; --s) {
        int16_t p = int16_t((b + 4 + s) % (e + 1));
        if (p > 4) menuber[s].y1 = BYTE(startzeile[p - 5]);
        else if (p == 4) menuber[0].y1 = 0;
        else if (menuber[p].y2 < kColumnBottom) menuber[s].y1 = menuber[p].y1;
        else if (p == 0) menuber[s].y1 = BYTE(startzeile[e - 4]);
        else anchor_from_marker(s, p);
    }
}

void rebuild(int16_t e, int16_t m, int16_t row, int16_t c) {
    int16_t b = hiddenlevelsof(m);
    markrow(-1, 0);
    recover_rows(e, m, b);
    ebene = 0;
    dos::clrscr();
    dos::rewind(menudat);
    showsection(menuber[0].y1, pfad[b]);
    int16_t top = deepestcolumnof(m);
    for (int16_t s = 1; s <= top; ++s) openlevel(menuber[s].y1, pfad[b + s], b);
    ebene = m;
    markrow(row, menuber[top].x1);
    movemouse(row, int16_t(menuber[top].x1 + c));
}

}  // namespace

void openlevel(int16_t row, const char* name, int16_t base) {
    frame(deepestcolumn(), kFrameSingle);
    if (ebene + 1 >= kMaxLevels) {
        ps(kMessageRow, 1, dos::usertext("Das war eine Ebene zuviel"));
        getinput();
        return;
    }
    if (ebene + 1 + base >= kMaxLevels) return;  // a path never holds more than ten names
    ++ebene;
    copy_name(pfad[ebene + base], name);
    showsection(row, pfad[ebene + base]);
}

void closelevels(int16_t n, int16_t row) {
    int16_t e = ebene;
    if (n < 1 || n > e) return;
    int16_t m = int16_t(e - n);
    int16_t c = int16_t(moucol % kColumnWidth);
    if (e < 4) close_visible(m);
    else rebuild(e, m, row, c);
}
