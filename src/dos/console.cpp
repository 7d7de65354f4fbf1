// The console through the BIOS. Keys come from the BIOS keyboard buffer
// (INT 16h), so that DOS never acts on Ctrl-C or Ctrl-Break typed into it.
// The video BIOS clears the screen and places the cursor.
#include "dos/runtime.h"

namespace {

constexpr int kKeyboardInt = 0x16, kVideoInt = 0x10;
constexpr uint8_t kReadKey = 0x00, kKeyWaiting = 0x01;
constexpr uint8_t kSetCursor = 0x02, kScrollUp = 0x06;
constexpr uint8_t kNormalAttr = 0x07;
constexpr int kCols = 80, kRows = 25;

int pending_scan = -1;  // second byte of an extended key, for the next getch

void set_cursor(uint8_t row, uint8_t col) {
    dos::REGS r{};
    r.h.ah = kSetCursor;
    r.h.bh = 0;
    r.h.dh = row;
    r.h.dl = col;
    dos::int86(kVideoInt, &r, &r);
}

}  // namespace

namespace dos {

int kbhit(void) {
    if (pending_scan >= 0) return 1;
    REGS r{};
    r.h.ah = kKeyWaiting;
    int86(kKeyboardInt, &r, &r);
    return (r.x.flags & rt::kZero) ? 0 : 1;
}

int getch(void) {
    if (pending_scan >= 0) {
        int s = pending_scan;
        pending_scan = -1;
        return s;
    }
    REGS r{};
    r.h.ah = kReadKey;
    int86(kKeyboardInt, &r, &r);
    if (r.h.al == 0 || r.h.al == 0xE0) {
        pending_scan = r.h.ah;
        return 0;
    }
    return r.h.al;
}

void clrscr(void) {
    REGS r{};
    r.h.ah = kScrollUp;
    r.h.al = 0;  // the whole window
    r.h.bh = kNormalAttr;
    r.x.cx = 0;
    r.h.dh = kRows - 1;
    r.h.dl = kCols - 1;
    int86(kVideoInt, &r, &r);
    set_cursor(0, 0);
}

void gotoxy(int x, int y) {
    if (x < 1 || x > kCols || y < 1 || y > kRows) return;
    set_cursor(uint8_t(y - 1), uint8_t(x - 1));
}

}  // namespace dos
