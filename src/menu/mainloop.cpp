// The menu's main: the startup and the one polling loop that turns mouse and
// keyboard input into actions on the columns. Inside a column the pointer is
// hidden and the highlight bar stands in for it; the keyboard moves the bar by
// moving the hidden pointer, so mouse and keyboard agree on the entry.
#include "h/h.h"
#include "menu/columns.h"
#include "menu/datfile.h"
#include "menu/edition.h"
#include "menu/help.h"
#include "menu/launch.h"
#include "menu/levels.h"
#include "menu/multiplex.h"
#include "menu/options.h"
#include "menu/shared.h"
#include "menu/startup.h"
#include "menu/state.h"

namespace {

constexpr int16_t kNone = kNoArea;
constexpr int16_t kBackspace = 8, kCtrlEnter = 10, kEnter = 13, kEsc = 27, kSpace = 32, kDiagnose = 'z';
constexpr int16_t kAltX = 0x2D00, kF1 = 0x3B00, kUp = 0x4800, kLeft = 0x4B00, kRight = 0x4D00, kDown = 0x5000;

// The loop's variables: this pass's view of the mouse, the previous pass's,
// the start of a click, and which of pointer and bar is shown.
struct Loop {
    int16_t mber = kNone, mzeile = 0;
    int16_t altber = -1, altzeile = -1;
    int16_t ev = 0, altev = 0;
    int16_t druckber = kNone, druckzeile = 17;
    int16_t mausan = 1;
    int16_t nochmal = 0;
    char text[kNameSize];
};

const BEREICH& column(const Loop& l) { return menuber[l.mber]; }
bool no_bar(const Loop& l) { return l.mber == kNone; }
bool held(int16_t ev) { return (ev & kMouHeld) != 0; }


// The restore of the saved path, or hauptmenu with the pointer shown.
void first_picture(Loop& l, int argc) {
    if (edition == Edition::restarting && argc > 1 && restorestate(&l.altzeile, &l.altber) != 1) {
        l.mausan = 0;
        return;
    }
    showsection(0, kRootName);
    showmouse();
}

void start_move(Loop& l) {
    l.mber = 0;
    l.mzeile = int16_t(menuber[0].y1 + 1);
    if (l.mausan) {
        hidemouse();
        l.mausan = 0;
    }
    movebar(l.mzeile, l.mber);
}

void open_move(Loop& l) {
    int16_t k = deepestcolumn();
    if (k != l.mber) closelevels(int16_t(k - l.mber), l.mzeile);
    openlevel(int16_t(l.mzeile - 1), l.text, 0);
    l.mber = deepestcolumn();
    l.mzeile = int16_t(column(l).y1 + 1);
    movebar(l.mzeile, l.mber);
}

void left_move(Loop& l) {
    --l.mber;
    const BEREICH& c = column(l);
    int16_t r = findmarker(c.x2, int16_t(c.y1 + 1), int16_t(c.y2 - 1));
    if (r < 0) {
        markerfehler();
        r = c.y2;
    }
    l.mzeile = r;
    movebar(l.mzeile, l.mber);
    closelevels(int16_t(deepestcolumn() - l.mber), l.mzeile);
}

// Up and Down go from the previous pass's row and wrap within the column; a
// row that is not one of the column's entries starts again at its far end.
void up(Loop& l) {
    const BEREICH& c = column(l);
    l.mzeile = int16_t(l.altzeile - 1);
    if (l.mzeile <= c.y1 || l.mzeile >= c.y2) l.mzeile = int16_t(c.y2 - 1);
    movemouse(l.mzeile, moucol);
    markrow(l.mzeile, c.x1);
}

void down(Loop& l) {
    const BEREICH& c = column(l);
    l.mzeile = int16_t(l.altzeile + 1);
    if (l.mzeile >= c.y2 || l.mzeile <= c.y1) l.mzeile = int16_t(c.y1 + 1);
    movemouse(l.mzeile, moucol);
    markrow(l.mzeile, c.x1);
}

void read_entry(Loop& l) { entrytext(l.mzeile, column(l).x1, l.text); }

void diagnose() {
    cup(kMessageRow, 0);
    for (int16_t i = 0; i < hiddenlevels(); ++i) put_intf(startzeile[i], 3);
}

void options_key(Loop& l) {
    if (no_bar(l)) return;
    read_entry(l);
    if (!submenuentry(l.text)) askoptions(l.text, l.mzeile, l.mber);
}

void help_key(Loop& l) {
    if (l.mausan) {
        hidemouse();
        l.mausan = 0;
    } else {
        markrow(-1, 0);
        l.mber = kNone;
    }
    showhelp();
    l.nochmal = 1;
}

void restarting_key(Loop& l, int16_t key) {
    switch (key) {
        case kEnter:
            if (no_bar(l)) return start_move(l);
            read_entry(l);
            if (submenuentry(l.text)) return open_move(l);
            return runentry(l.text, l.mzeile, l.mber, "");
        case kUp: return no_bar(l) ? start_move(l) : up(l);
        case kDown:
        case kSpace: return no_bar(l) ? start_move(l) : down(l);
        case kLeft:
        case kBackspace:
            if (no_bar(l)) return start_move(l);
            if (l.mber > 0) left_move(l);
            return;
        case kRight:
            if (no_bar(l)) return start_move(l);
            read_entry(l);
            if (submenuentry(l.text)) open_move(l);
            return;
        case kEsc:
        case kAltX:
            tellleaving(key == kEsc ? kLeftByEsc : kLeftByAltX);
            dos::exit(0);
        case kCtrlEnter: return options_key(l);
        case kDiagnose: return diagnose();
        case kF1: return help_key(l);
    }
}

// The resident edition's keys act only on a highlighted entry, except Space,
// which also puts the bar on column 0.
void resident_key(Loop& l, int16_t key) {
    switch (key) {
        case kEnter:
            if (no_bar(l)) return;
            read_entry(l);
            if (!submenuentry(l.text)) runresident(l.text, l.mzeile, l.mber, "");
            return;
        case kUp:
            if (!no_bar(l)) up(l);
            return;
        case kDown:
            if (!no_bar(l)) down(l);
            return;
        case kSpace:
            if (no_bar(l)) start_move(l);
            return;
        case kLeft:
            if (!no_bar(l) && l.mber > 0) left_move(l);
            return;
        case kRight:
            if (no_bar(l)) return;
            read_entry(l);
            if (submenuentry(l.text)) open_move(l);
            return;
        case kEsc:
            tellleaving(kLeftByEsc);
            dos::exit(0);
        case kCtrlEnter: return options_key(l);
        case kDiagnose: return diagnose();
        case kF1: return help_key(l);
    }
}

// A click on a submenu entry opens it, closes it when its section is the one
// open to the right, or replaces that section; on a leaf entry the right
// button asks for options, the others run it.
void click(Loop& l) {
    read_entry(l);
    if (submenuentry(l.text)) {
        int16_t k = deepestcolumn();
        if (k == l.mber) return openlevel(int16_t(l.mzeile - 1), l.text, 0);
        bool other = dos::strcmp(l.text, pfad[hiddenlevels() + l.mber + 1]) != 0;
        closelevels(int16_t(k - l.mber), l.mzeile);
        if (other) openlevel(int16_t(l.mzeile - 1), l.text, 0);
        return;
    }
    if (l.altev & kMouRightDown) return askoptions(l.text, l.mzeile, l.mber);
    runchosen(l.text, l.mzeile, l.mber, "");
}

// The area under the pointer and its entry row; the frame rows count as the
// first and the last entry row. Until the next mouse event the area can still
// name a column just closed, which is no column any more.
void look_at_pointer(Loop& l) {
    BYTE area = mouber;
    l.mber = area <= deepestcolumn() ? int16_t(area) : kNone;
    l.mzeile = mourow;
    if (no_bar(l)) return;
    if (l.mzeile == column(l).y1) ++l.mzeile;
    if (l.mzeile == column(l).y2) --l.mzeile;
}

void press_or_quit(Loop& l) {
    if (held(l.ev) && (l.ev & kMouHeld) != (l.altev & kMouHeld)) {
        l.druckber = l.mber;
        l.druckzeile = l.mzeile;
    } else if (no_bar(l) && (l.altev & kMouRightDown) && !(l.ev & kMouRightDown) && l.druckber == kNone) {
        tellleaving(kLeftByRightClick);
        dos::exit(0);
    }
}

void pointer_or_bar(Loop& l) {
    if (no_bar(l)) {
        if (!l.mausan) {
            markrow(-1, 0);
            showmouse();
            l.mausan = 1;
        }
    } else if (l.mber != l.altber) {
        if (l.mausan) {
            hidemouse();
            l.mausan = 0;
        }
        markrow(l.mzeile, column(l).x1);
    } else if (l.mzeile != l.altzeile) {
        markrow(l.mzeile, column(l).x1);
    } else if (held(l.altev) && !held(l.ev) && l.druckber == l.mber && l.druckzeile == l.mzeile) {
        click(l);
    }
}

// kbhit is a pump point: it may bring in the next mouse event after ev was
// taken, and wait for input where nothing is pending. So a pass that runs
// anyway (nochmal) asks it nothing: it runs at once, on the ev it took, and
// the event that comes next is the next pass's.
void pass(Loop& l) {
    l.ev = mouevent;
    if (!l.nochmal && l.ev == l.altev && !(l.ev & kMouMoved) && !dos::kbhit()) return;
    l.nochmal = 0;
    look_at_pointer(l);
    press_or_quit(l);
    pointer_or_bar(l);
    if (dos::kbhit()) {
        int16_t key = keyb();
        if (edition == Edition::restarting) restarting_key(l, key);
        else resident_key(l, key);
    }
    l.altzeile = l.mzeile;
    l.altber = l.mber;
    l.altev = l.ev;
}

}  // namespace

int dosmain(int argc, char** argv) {
    (void)argv;
    startmenu();
    Loop l;
    first_picture(l, argc);
    for (;;) pass(l);
}
