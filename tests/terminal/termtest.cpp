// A small program of the PC for the terminal front-end's end-to-end tests and
// benchmarks: a framed list with a highlight bar (Up and Down move it, Enter
// or a left click opens a box beside it), the mouse pointer, the colours and
// every code page 437 character, and an echo of each key and mouse event on
// the bottom row. The key b paints runs of coloured blanks. Esc clears the
// screen and ends it.
//
// Arguments: "poll" only polls kbhit until a key comes; "fatal" writes a
// message and ends with 1 without clearing; "picture" leaves a picture whose
// rows end in coloured blanks, the cursor in the middle of its last row, and
// ends with 0; "/C LINE" is the child that the
// key c starts through the command interpreter (COMSPEC names this program):
// it draws a box of its own and ends on Esc. The key r starts the same child
// with its output redirected, through an interpreter that COMSPEC names.
#include "h/h.h"
#include "mouse/mousec.h"

PTRVIEW stdptr = 0x500000FF;

namespace {

constexpr int16_t kListTop = 2, kListLeft = 0, kListRight = 19, kEntries = 5;
constexpr int16_t kSubLeft = 20, kSubRight = 39;
constexpr int16_t kColourRow = 10, kCharRow = 14, kEchoRow = 24;
constexpr uint8_t kFrame = 0x06, kNormal = 0x07, kBar = 0x20, kTitle = 0x1E;
constexpr int16_t kKeyUp = 0x4800, kKeyDown = 0x5000, kKeyF5 = 0x3F00;

const char* const kEntryText[kEntries] = {"Eins", "Zwei", "Drei", "Vier", "F\x81nf"};

int16_t bar = 0;
bool cursor_on = false;

void box(int16_t y1, int16_t x1, int16_t y2, int16_t x2, uint8_t attr) {
    cpcyx(y1, x1, 0xC9, attr);
    cpcyx(y1, x2, 0xBB, attr);
    cpcyx(y2, x1, 0xC8, attr);
    cpcyx(y2, x2, 0xBC, attr);
    for (int16_t x = int16_t(x1 + 1); x < x2; ++x) {
        cpcyx(y1, x, 0xCD, attr);
        cpcyx(y2, x, 0xCD, attr);
    }
    for (int16_t y = int16_t(y1 + 1); y < y2; ++y) {
        cpcyx(y, x1, 0xBA, attr);
        cpcyx(y, x2, 0xBA, attr);
        for (int16_t x = int16_t(x1 + 1); x < x2; ++x) cpcyx(y, x, ' ', kNormal);
    }
}

void paint_attr(int16_t row, int16_t x1, int16_t x2, uint8_t attr) {
    uint16_t seg = videoseg();
    for (int16_t x = x1; x <= x2; ++x) dos::pokeb(seg, uint16_t(row * 160 + x * 2 + 1), attr);
}

void set_bar(int16_t entry) {
    if (entry < 0 || entry >= kEntries) return;
    paint_attr(int16_t(kListTop + 1 + bar), kListLeft + 1, kListRight - 1, kNormal);
    bar = entry;
    paint_attr(int16_t(kListTop + 1 + bar), kListLeft + 1, kListRight - 1, kBar);
}

void open_sub(int16_t entry) {
    box(int16_t(kListTop + 1 + entry), kSubLeft, int16_t(kListTop + 5 + entry), kSubRight, kFrame);
    char text[] = "Untermen\x81 0";
    text[sizeof text - 2] = char('1' + entry);
    cps(int16_t(kListTop + 2 + entry), kSubLeft + 2, text, kNormal);
}

void hex4(char* out, uint16_t v) {
    const char digits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, v = uint16_t(v >> 4)) out[i] = digits[v & 15];
    out[4] = 0;
}

void echo(const char* what, uint16_t a, int16_t row, int16_t col) {
    char line[40];
    dos::strcpy(line, what);
    char num[8];
    hex4(num, a);
    dos::strcat(line, num);
    if (row >= 0) {
        dos::strcat(line, " ");
        dos::itoa(row, num, 10);
        dos::strcat(line, num);
        dos::strcat(line, " ");
        dos::itoa(col, num, 10);
        dos::strcat(line, num);
    }
    while (dos::strlen(line) < 30) dos::strcat(line, " ");
    cps(kEchoRow, 0, line, kNormal);
}

void cursor_shape(bool visible) {
    dos::REGS r{};
    r.h.ah = 0x01;
    r.h.ch = visible ? 6 : 1;
    r.h.cl = visible ? 7 : 0;
    dos::int86(0x10, &r, &r);
}

void draw_tables() {
    cps(kColourRow, 0, "Farben:", kNormal);
    for (int16_t i = 0; i < 16; ++i) cpcyx(kColourRow, int16_t(8 + i), 0xDB, uint8_t(i));
    for (int16_t i = 0; i < 8; ++i) cpcyx(int16_t(kColourRow + 1), int16_t(8 + i), ' ', uint8_t(i << 4));
    cpcyx(int16_t(kColourRow + 2), 8, 'B', 0x8F);
    for (int16_t i = 0; i < 256; ++i) cpcyx(int16_t(kCharRow + i / 64), int16_t(8 + i % 64), BYTE(i), kNormal);
}

void draw() {
    dos::clrscr();
    cursor_shape(false);
    cps(0, 0, " Terminal-Test ", kTitle);
    box(kListTop, kListLeft, kListTop + kEntries + 1, kListRight, kFrame);
    for (int16_t i = 0; i < kEntries; ++i) cps(int16_t(kListTop + 1 + i), kListLeft + 2, kEntryText[i], kNormal);
    set_bar(0);
    draw_tables();
}

int child() {
    box(18, 30, 21, 49, 0x4F);
    cps(19, 32, "Kind", 0x4F);
    while (keyb() != 27) {
    }
    return 0;
}

void click(int16_t row, int16_t col) {
    if (col < kListLeft || col > kListRight) return;
    int16_t entry = int16_t(row - kListTop - 1);
    if (entry < 0 || entry >= kEntries) return;
    set_bar(entry);
    open_sub(entry);
}

bool key(int16_t k) {
    echo("Taste ", uint16_t(k), -1, 0);
    switch (k) {
        case 27: return false;
        case kKeyDown: set_bar(int16_t(bar + 1)); break;
        case kKeyUp: set_bar(int16_t(bar - 1)); break;
        case 13: open_sub(bar); break;
        case 'k':
            cursor_on = !cursor_on;
            cursor_shape(cursor_on);
            cup(22, 5);
            break;
        case 'b':  // blanks in colours: to a row's end, in the middle, a short run
            for (int16_t x = 25; x < 80; ++x) cpcyx(6, x, ' ', 0x1F);
            for (int16_t x = 25; x < 61; ++x) cpcyx(7, x, ' ', 0x4F);
            for (int16_t x = 70; x < 73; ++x) cpcyx(7, x, ' ', 0x2F);
            break;
        case 'c':
        case 'r':
            hidemouse();
            dos::system(k == 'c' ? "child" : "pc_termtest /C kind >KIND.TXT");
            mounewinit();
            showmouse();
            break;
        case kKeyF5: {
            dos::REGS r{};
            dos::int86(0x16, &r, &r);  // not emulated: the machine stops the program
            break;
        }
        default: break;
    }
    return true;
}

}  // namespace

int dosmain(int argc, char** argv) {
    if (argc > 1 && dos::strcmp(argv[1], "poll") == 0) {
        while (!dos::kbhit()) {
        }
        keyb();
        return 0;
    }
    if (argc > 2 && dos::strcmp(argv[1], "/C") == 0) return child();
    if (argc > 1 && dos::strcmp(argv[1], "fatal") == 0) {
        dos::clrscr();
        psyx("MENU.DAT fehlt!\n\r");
        return 1;
    }
    if (argc > 1 && dos::strcmp(argv[1], "picture") == 0) {
        dos::clrscr();
        cps(0, 0, "Titel", kTitle);
        for (int16_t x = 5; x < 30; ++x) cpcyx(0, x, ' ', kTitle);
        for (int16_t x = 0; x < 10; ++x) cpcyx(1, x, ' ', 0x40);
        cps(2, 0, "halbe Zeile", kNormal);
        cup(2, 11);
        return 0;
    }
    draw();
    if (!mouinit(25, 80)) {
        cps(kEchoRow, 0, "Kein Maustreiber", kNormal);
    } else {
        setdefaultptr(stdptr);
        showmouse();
    }
    int16_t last = mouevent;
    BYTE last_row = mourow, last_col = moucol;
    for (;;) {
        if (dos::kbhit() && !key(keyb())) break;
        int16_t ev = mouevent;
        BYTE row = mourow, col = moucol;
        if (ev == last && row == last_row && col == last_col) continue;
        echo("Maus ", uint16_t(ev), row, col);
        if ((last & kMouLeftDown) && (ev & kMouLeftUp)) click(row, col);
        last = ev;
        last_row = row;
        last_col = col;
    }
    cursor_shape(true);
    dos::clrscr();
    return 0;
}
