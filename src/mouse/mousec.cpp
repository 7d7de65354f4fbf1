/*
 * Keeps a picture of the mouse in globals that the driver's event routine updates and the program
 * polls. mouinit allocates the area map, resets the driver and installs the routine; defmoubereich
 * then paints a table of areas into the map, one index per cell. From there an event turns the
 * pointer's cell into an area and switches the text-cursor masks when the area changes. movemouse
 * makes the same update from the program's side without waiting for an event.
 */
#include "mouse/mousec.h"

#include "h/screen.h"
#include "mouse/mouseca.h"

// Left and right button start as released (0x04 + 0x10), so a first poll finds nothing held.
volatile int16_t mouevent = 0x0014;
volatile BYTE moucol = 0;
volatile BYTE mourow = 0;
volatile BYTE mouber = kNoArea;
BYTE ev_col = 0, ev_row = 0, ev_ber = 0;

BYTE tline = 0, tcol = 0, mouse = 0;
BYTE* bpuf = nullptr;
int16_t blen = 0;
BEREICH* akt_bereich = nullptr;
BYTE anz_bereich = 0;

namespace {

constexpr int kMouseInt = 0x33;
constexpr uint16_t kReset = 0x00, kShow = 0x01, kHide = 0x02, kPosition = 0x03, kSetPosition = 0x04;
constexpr uint16_t kLimitsX = 0x07, kLimitsY = 0x08, kTextCursor = 0x0A, kEventRoutine = 0x0C,
                   kSpeed = 0x0F;
constexpr uint16_t kDriverPresent = 0xFFFF;
constexpr uint16_t kAllConditions = 0x7F;
constexpr PTRVIEW kAllOnes = 0xFFFFFFFFul;

PTRVIEW altercursor = 0;
// Set while defmoubereich rebuilds the map: the handler then leaves the area
// and the masks alone, so it never hands out masks of a table half replaced.
volatile BYTE rebuilding = 0;

uint16_t driver(uint16_t function, uint16_t cx = 0, uint16_t dx = 0, uint16_t bx = 0) {
    dos::REGS r{};
    r.x.ax = function;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    dos::int86(kMouseInt, &r, &r);
    return r.x.ax;
}

// The driver's coordinate of a cell's first pixel.
uint16_t pixels(BYTE cells) { return uint16_t(cells * kPixelsPerCell); }

// The map byte of a cell; a cell outside the map, or no map at all, is no area.
BYTE area_at(BYTE row, BYTE col) {
    if (!bpuf || row >= tline || col >= tcol) return kNoArea;
    return bpuf[row * tcol + col];
}

PTRVIEW masks_of(BYTE area) { return area == kNoArea ? stdptr : akt_bereich[area].ptr_mask; }

void reset_and_limit() {
    // The position is read before the routine is installed, so that no event's newer cell is
    // overwritten by an older reading.
    setmouarea(0, 0, BYTE(tline - 1), BYTE(tcol - 1));
    moucol = getmoucol();
    mourow = getmourow();
    inst_mou_eventhandler(kAllConditions, AssHand);
}

}  // namespace

void fillmoubuf(BYTE y1, BYTE x1, BYTE y2, BYTE x2, BYTE code) {
    if (!bpuf) return;
    BYTE width = BYTE(x2 - x1 + 1);
    for (int row = y1; row <= y2; ++row) {
        for (int i = 0; i < width; ++i) {
            int at = row * tcol + x1 + i;
            if (at >= blen) return;  // never past the end of the map
            bpuf[at] = code;
        }
    }
}

BYTE mouinit(BYTE zeilen, BYTE spalten) {
    tline = zeilen;
    tcol = spalten;
    // Registered before the reset, so the map is freed at exit even when no driver answers.
    dos::atexit(mouend);
    uint16_t bytes = uint16_t(unsigned(tline) * unsigned(tcol));
    blen = int16_t(bytes);
    // A map too large for its 16-bit size is not allocated: without a map the
    // library neither marks nor looks up cells, and every cell is no area.
    bpuf = bytes <= 0x7FFF ? static_cast<BYTE*>(dos::malloc(bytes)) : nullptr;
    fillmoubuf(0, 0, BYTE(tline - 1), BYTE(tcol - 1), kNoArea);
    if (driver(kReset) != kDriverPresent) return 0;
    reset_and_limit();
    mouse = 1;
    return 1;
}

BYTE mounewinit(void) {
    if (driver(kReset) != kDriverPresent) return 0;
    reset_and_limit();
    // The reset loses the driver's masks while altercursor still holds the last ones sent; the
    // detour makes definemouptr send stdptr again instead of skipping it.
    definemouptr(kAllOnes);
    definemouptr(stdptr);
    return 1;
}

void mouend(void) {
    hidemouse();
    // The reset also takes the event routine out, so it has to come before the map that routine
    // reads is freed.
    driver(kReset);
    dos::free(bpuf);
    bpuf = nullptr;
}

void showmouse(void) { driver(kShow); }
void hidemouse(void) { driver(kHide); }

void setmouarea(BYTE y1, BYTE x1, BYTE y2, BYTE x2) {
    driver(kLimitsY, pixels(y1), pixels(y2));
    driver(kLimitsX, pixels(x1), pixels(x2));
}

void setmouspeed(int16_t xspeed, int16_t yspeed) { driver(kSpeed, uint16_t(xspeed), uint16_t(yspeed)); }

void movemouse(int16_t row, int16_t col) {
    moucol = BYTE(col);
    mourow = BYTE(row);
    driver(kSetPosition, pixels(moucol), pixels(mourow));
    BYTE neuber = area_at(mourow, moucol);
    if (neuber != mouber) definemouptr(masks_of(neuber));
    mouber = neuber;
}

void definemouptr(PTRVIEW mask) {
    if (mask == altercursor) return;
    // For 0x500000FF the driver gets screen mask 0x00FF and cursor mask 0x5000; BX 0 selects the
    // software cursor.
    driver(kTextCursor, uint16_t(mask & 0xFFFF), uint16_t(mask >> 16), 0);
    altercursor = mask;
}

void setdefaultptr(PTRVIEW standard) {
    stdptr = standard;
    if (mouber == kNoArea) definemouptr(standard);
}

// The table is kept by pointer, so it must outlive its use here. Where areas overlap, the later
// index wins. mouber keeps its value until the next event or movemouse.
void defmoubereich(BYTE anzahl, BEREICH* ptr) {
    rebuilding = 1;
    akt_bereich = ptr;
    anz_bereich = anzahl;
    fillmoubuf(0, 0, BYTE(tline - 1), BYTE(tcol - 1), kNoArea);
    for (BYTE i = 0; i < anzahl; ++i) fillmoubuf(ptr[i].y1, ptr[i].x1, ptr[i].y2, ptr[i].x2, i);
    rebuilding = 0;
    definemouptr(masks_of(area_at(mourow, moucol)));
}

void MouEventHandler(int16_t EvFlags, int16_t ButState, int16_t x, int16_t y) {
    (void)ButState;
    int16_t ev = mouevent;
    // The movement bit is fresh with each event, while a button's pair changes only when that
    // button does: from 0x14 a left press gives 0x12, a following move 0x13, the release 0x14.
    ev = int16_t((ev & ~kMouMoved) | (EvFlags & kMouMoved));
    const int16_t pairs[3] = {kMouLeftDown | kMouLeftUp, kMouRightDown | kMouRightUp,
                              kMouMiddleDown | kMouMiddleUp};
    for (int16_t pair : pairs)
        if (EvFlags & pair) ev = int16_t((ev & ~pair) | (EvFlags & pair));
    mouevent = ev;
    moucol = BYTE(x);
    mourow = BYTE(y);
    if (rebuilding) return;
    BYTE neuber = area_at(mourow, moucol);
    if (neuber != mouber) {
        definemouptr(masks_of(neuber));
        mouber = neuber;
    }
}

// typ 0 waits for exactly wait_event, another typ for any of its bits. Movement counts only while
// the pointer is in another cell than at the call: with typ 1, wait_event 0x03, flags 0x13 and the
// same cell, the result is 0x02.
int16_t wait_mouevent(BYTE typ, int16_t wait_event) {
    BYTE col = moucol, row = mourow;
    for (;;) {
        int16_t now = mouevent;
        bool done = typ == 0 ? now == wait_event : (now & wait_event) != 0;
        if (!done) {
            dos::kbhit();  // lets the emulated PC's interrupts in; changes nothing on DOS
            continue;
        }
        int16_t akt_event = int16_t(now & wait_event);
        if ((wait_event & kMouMoved) && moucol == col && mourow == row) {
            akt_event = int16_t(akt_event & ~kMouMoved);
            if (!akt_event) {
                dos::kbhit();
                continue;
            }
        }
        ev_col = moucol;
        ev_row = mourow;
        ev_ber = mouber;
        return akt_event;
    }
}

BYTE getmoucol(void) {
    dos::REGS r{};
    r.x.ax = kPosition;
    dos::int86(kMouseInt, &r, &r);
    return BYTE(r.x.cx / kPixelsPerCell);
}

BYTE getmourow(void) {
    dos::REGS r{};
    r.x.ax = kPosition;
    dos::int86(kMouseInt, &r, &r);
    return BYTE(r.x.dx / kPixelsPerCell);
}

void inst_mou_eventhandler(uint16_t event, MOUHAPTR ptr) {
    dos::REGS r{};
    r.x.ax = kEventRoutine;
    r.x.cx = event;
    dos::int86routine(kMouseInt, &r, &r, ptr);
}
