// A test program for the column display and the level navigation: it starts
// like the menu, shows hauptmenu, then works through the steps on its command
// line, and waits for one key or click at the end so that a script can take
// the screen. Steps:
//   open ROW            open the submenu entry on ROW of the deepest column
//   section ANCHOR NAME open section NAME as the next level at ANCHOR
//   close N ROW         close the N deepest levels
//   pointer ROW COL     move the mouse pointer
//   wait                wait for a key or click
#include "h/h.h"
#include "menu/columns.h"
#include "menu/datfile.h"
#include "menu/levels.h"
#include "menu/shared.h"
#include "menu/startup.h"
#include "menu/state.h"

namespace {

void start() {
    startmenu();
    showsection(0, kRootName);
}

int16_t number(const char* s) { return int16_t(dos::atoi(s)); }

void open_entry(int16_t row) {
    char text[kNameSize];
    entrytext(row, menuber[deepestcolumn()].x1, text);
    openlevel(int16_t(row - 1), text, 0);
}

bool has(int argc, int i, int needed) { return i + needed < argc; }

}  // namespace

int dosmain(int argc, char** argv) {
    start();
    for (int i = 1; i < argc; ++i) {
        const char* step = argv[i];
        if (dos::strcmp(step, "open") == 0 && has(argc, i, 1)) {
            open_entry(number(argv[++i]));
        } else if (dos::strcmp(step, "section") == 0 && has(argc, i, 2)) {
            int16_t anchor = number(argv[++i]);
            openlevel(anchor, argv[++i], 0);
        } else if (dos::strcmp(step, "close") == 0 && has(argc, i, 2)) {
            int16_t n = number(argv[++i]);
            closelevels(n, number(argv[++i]));
        } else if (dos::strcmp(step, "pointer") == 0 && has(argc, i, 2)) {
            int16_t row = number(argv[++i]);
            movemouse(row, number(argv[++i]));
        } else if (dos::strcmp(step, "wait") == 0) {
            getinput();
        } else {
            ps(kMessageRow, 0, "unknown step");
            getinput();
            return 2;
        }
    }
    getinput();
    return 0;
}
