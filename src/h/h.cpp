/*
 * Output takes two ways to the screen. Text sent through interrupt 10h appears where the cursor
 * stands, so cup comes before pyx or psyx unless the writing is to go on from there. Cells poked
 * into video memory need no cursor and carry their own attribute.
 */
#include "h/h.h"

#include "h/screen.h"

namespace {

constexpr int kVideoInt = 0x10;
constexpr uint8_t kSetCursor = 0x02, kWriteChar = 0x0A, kTeletype = 0x0E;
constexpr uint16_t kBiosSeg = 0x0040, kModeByte = 0x0049;
constexpr uint8_t kMonoMode = 7;

void bios(uint8_t function, dos::REGS& r) {
    r.h.ah = function;
    dos::int86(kVideoInt, &r, &r);
}

}  // namespace

uint16_t videoseg(void) { return dos::peekb(kBiosSeg, kModeByte) == kMonoMode ? 0xB000 : 0xB800; }

void cup(int16_t y, int16_t x) {
    dos::REGS r{};
    r.h.bh = 0;
    r.h.dh = uint8_t(y);
    r.h.dl = uint8_t(x);
    bios(kSetCursor, r);
}

void pcyx(int16_t y, int16_t x, BYTE ch) {
    cup(y, x);
    dos::REGS r{};
    r.h.al = ch;
    r.h.bh = 0;
    r.x.cx = 1;
    bios(kWriteChar, r);
}

void pyx(BYTE ch) {
    dos::REGS r{};
    r.h.al = ch;
    r.h.bh = 0;
    r.x.cx = 1;
    bios(kTeletype, r);
}

void psyx(const char* field) {
    for (const char* p = field; *p; ++p) pyx(BYTE(*p));
}

void ps(int16_t y, int16_t x, const char* field) {
    cup(y, x);
    psyx(field);
}

void cpcyx(int16_t y, int16_t x, BYTE ch, int16_t farbe) {
    uint16_t seg = videoseg(), off = celloffset(y, x);
    dos::pokeb(seg, off, ch);
    dos::pokeb(seg, uint16_t(off + 1), BYTE(farbe));
}

void cps(int16_t y, int16_t x, const char* field, int16_t farbe) {
    for (const char* p = field; *p; ++p, ++x) cpcyx(y, x, BYTE(*p), farbe);
    // x has run one past the last character here, and gotoxy counts from 1, hence both increments.
    dos::gotoxy(x + 1, y + 1);
}

void put_intf(int16_t zahl, int16_t stellen) {
    if (stellen == 0) return;
    if (zahl == 0) {
        for (int16_t i = 1; i < stellen; ++i) pyx(' ');
        pyx('0');
        return;
    }
    // The magnitude in 32 bits, so that -32768 prints as 32768.
    int32_t m = zahl < 0 ? -int32_t(zahl) : zahl;
    // The digit for place i is m divided by 10 i-1 times, then taken modulo 10: 42 in 4 places
    // gives two blanks, 4 and 2. Too few places drop the leading digits, and the sign is not
    // printed.
    for (int16_t i = stellen; i >= 1; --i) {
        int32_t q = m;
        for (int16_t k = 1; k < i; ++k) q /= 10;
        pyx(q == 0 ? BYTE(' ') : BYTE('0' + q % 10));
    }
}
