// The mouse library: the driver in text-cell units, screen areas with their own
// text-cursor masks kept in a one-byte-per-cell area map, and the event state
// the interrupt-time handler keeps current.
#pragma once
#include "pc/seam.h"

typedef uint8_t BYTE;
// Text-cursor masks as the driver takes them: low word screen (AND) mask, high
// word cursor (XOR) mask.
typedef uint32_t PTRVIEW;
typedef dos::MOUHAPTR MOUHAPTR;

struct BEREICH {
    BYTE x1, y1, x2, y2;  // inclusive bounds in cells
    PTRVIEW ptr_mask;      // the masks while the pointer is inside
};

constexpr BYTE kNoArea = 255;

// Event flags: bit 0 movement; bits 1/2, 3/4, 5/6 the latest press/release of
// the left, right and middle button.
constexpr int16_t kMouMoved = 0x01;
constexpr int16_t kMouLeftDown = 0x02, kMouLeftUp = 0x04;
constexpr int16_t kMouRightDown = 0x08, kMouRightUp = 0x10;
constexpr int16_t kMouMiddleDown = 0x20, kMouMiddleUp = 0x40;
constexpr int16_t kMouHeld = kMouLeftDown | kMouRightDown | kMouMiddleDown;

// The code of a click from the flags of the last poll before every button was
// up: -1 left alone, -2 right, -3 middle, -4 right and middle (the left
// button changes nothing when another was held too).
constexpr int16_t clickcode(int16_t held) {
    return int16_t(-1 - ((held & kMouRightDown) ? 1 : 0) - ((held & kMouMiddleDown) ? 2 : 0));
}

// Written at interrupt time; read afresh on every access.
extern volatile int16_t mouevent;
extern volatile BYTE moucol;
extern volatile BYTE mourow;
extern volatile BYTE mouber;
extern BYTE ev_col, ev_row, ev_ber;

extern BYTE tline, tcol, mouse;
extern BYTE* bpuf;
extern int16_t blen;
extern BEREICH* akt_bereich;
extern BYTE anz_bereich;
// The standard masks, for cells of no area. Each program defines its initial value.
extern PTRVIEW stdptr;

BYTE mouinit(BYTE zeilen, BYTE spalten);
BYTE mounewinit(void);
void mouend(void);
void showmouse(void);
void hidemouse(void);
void setmouarea(BYTE y1, BYTE x1, BYTE y2, BYTE x2);
void setmouspeed(int16_t xspeed, int16_t yspeed);
void movemouse(int16_t row, int16_t col);
void definemouptr(PTRVIEW mask);
void setdefaultptr(PTRVIEW standard);
void defmoubereich(BYTE anzahl, BEREICH* ptr);
int16_t wait_mouevent(BYTE typ, int16_t wait_event);

// Called by the entry routine with the event's condition bits, the button
// state and the pointer's cell.
void MouEventHandler(int16_t EvFlags, int16_t ButState, int16_t x, int16_t y);

// The library's own pieces, visible for its tests.
void fillmoubuf(BYTE y1, BYTE x1, BYTE y2, BYTE x2, BYTE code);
void inst_mou_eventhandler(uint16_t event, MOUHAPTR ptr);
BYTE getmoucol(void);
BYTE getmourow(void);
