#include "menu/shared.h"

#include "h/pause.h"

namespace {

void set_bar_attribute(int16_t row, int16_t col, BYTE farbe) {
    for (int16_t i = 1; i <= kInsideCells; ++i)
        dos::pokeb(bildseg, uint16_t(celloffset(row, int16_t(col + i)) + 1), farbe);
}

}  // namespace

void markrow(int16_t row, int16_t col) {
    if (markzeile >= 0) set_bar_attribute(markzeile, markspalte, kAttrNormal);
    if (row < 0) {
        markzeile = -1;
        return;
    }
    set_bar_attribute(row, col, kAttrBar);
    markzeile = row;
    markspalte = col;
}

void movebar(int16_t row, int16_t column) {
    markrow(row, menuber[column].x1);
    movemouse(row, int16_t(menuber[column].x1 + kPointerOffset));
}

// A click counts at its release, when the last held button goes up; a key code below 0 is dropped,
// as negative results mean clicks.
int16_t getinput(void) {
    int16_t now = mouevent, before = 0;
    for (;;) {
        if (!(now & kMouHeld) && (before & kMouHeld)) return clickcode(before);
        if (dos::kbhit()) {
            int16_t k = keyb();
            if (k >= 0) return k;
        }
        before = now;
        now = mouevent;
    }
}

void cursorform(int16_t form) {
    dos::REGS r{};
    r.h.ah = 0x01;
    r.h.ch = form < 0 ? 1 : 6;
    r.h.cl = form < 0 ? 0 : 7;
    dos::int86(0x10, &r, &r);
}

// Runs from right to left so that a blank is cut only when a zero already follows it; blanks
// inside the text stay.
char* entrytext(int16_t row, int16_t x1, char* text) {
    text[kNameMax] = 0;
    for (int16_t i = kNameMax - 1; i >= 0; --i) {
        text[i] = char(cellchar(row, int16_t(x1 + kFieldOffset + i)));
        if (text[i] == ' ' && text[i + 1] == 0) text[i] = 0;
    }
    return text;
}

bool submenuentry(const char* text) { return dos::strlen(text) > 15 && text[15] == '>'; }

void menuend(void) {
    if (menudat) dos::fclose(menudat);
    menudat = nullptr;
    cursorform(0);
    if (!bildlassen) dos::clrscr();
}

void nomouseend(void) {
    bildlassen = 1;
    nomousedriver();
}

BYTE cellchar(int16_t row, int16_t col) { return dos::peekb(bildseg, celloffset(row, col)); }

int16_t findmarker(int16_t col, int16_t first, int16_t last) {
    if (first < 0) first = 0;
    if (last > kLastRow) last = kLastRow;
    for (int16_t r = first; r <= last; ++r)
        if (cellchar(r, col) == '>') return r;
    return -1;
}

void markerfehler(void) {
    ps(kMessageRow, 0, dos::usertext("Fehler bei > Suche"));
    getinput();
}
