#include "menu/launch.h"

#include "h/pause.h"
#include "menu/datfile.h"
#include "menu/edition.h"
#include "menu/levels.h"
#include "menu/multiplex.h"
#include "menu/redraw.h"
#include "menu/shared.h"
#include "menu/state.h"

namespace {

const char kBatchName[] = "menu2.bat";
const char kSavedName[] = "menu_opt.dat";
constexpr int16_t kSavedNumbers = 14;  // row, ebene, column, five y1, six startzeile
constexpr int16_t kLineLimit = 80;

[[noreturn]] void file_error(const char* message) {
    dos::clrscr();
    psyx(message);
    psyx(dos::usertext("\n\rProgramm beendet."));
    keyb();
    dos::exit(1);
}

// The back entry stands only in column 0, on its last entry row, while levels
// are hidden; an entry of MENU.DAT with the same text anywhere else is an
// ordinary leaf entry.
bool is_back_entry(const char* text, int16_t row, int16_t col) {
    return dos::strcmp(text, kBackEntry) == 0 && ebene >= 4 && col == 0 && row == menuber[0].y2 - 1;
}

// Closes the levels below level 3, so that hauptmenu and levels 1 to 3 are
// shown, and puts the bar on hauptmenu's first entry.
void back_entry() {
    // With ebene 7 to 9 level 3 has no column; the row is overridden at once.
    int16_t r = ebene <= 6 ? int16_t(menuber[6 - ebene].y1 + 1) : 1;
    closelevels(int16_t(ebene - 3), r);
    movebar(1, 0);
}

// A hand-over file that was not written whole is deleted, so that no later
// program reads what is left of it, and the program ends with its message.
[[noreturn]] void unwritten(const char* name, const char* message) {
    dos::remove(name);
    file_error(message);
}

// Notes whether a line could not be written.
struct LineWriter {
    dos::FILE* f;
    bool failed;
    void line(const char* text) {
        if (writeline(text, f) < 0) failed = true;
    }
    void number(int16_t value) {
        char buffer[kLineSize];
        dos::itoa(value, buffer, 10);
        line(buffer);
    }
    // Closes the file `name`; one not written or not closed whole is deleted
    // and the program ends with the message for what went wrong.
    void finish(const char* name, const char* not_written, const char* not_closed) {
        bool closed = dos::fclose(f) == 0;
        if (failed) unwritten(name, not_written);
        if (!closed) unwritten(name, not_closed);
    }
};

void write_saved_path(int16_t row, int16_t col) {
    dos::FILE* f = dos::fopen(kSavedName, "w");
    if (!f) file_error(dos::usertext("Die Datei MENU_OPT.DAT konnte nicht ge\x94" "ffnet werden."));
    LineWriter out{f, false};
    out.number(row);
    out.number(ebene);
    out.number(col);
    for (int16_t i = 0; i <= kColumns; ++i) out.number(menuber[i].y1);
    for (int16_t i = 0; i < kHiddenRows; ++i) out.number(startzeile[i]);
    for (int16_t i = 0; i <= ebene; ++i) out.line(pfad[i]);
    out.finish(kSavedName, dos::usertext("Die Datei MENU_OPT.DAT konnte nicht geschrieben werden."),
               dos::usertext("Die Datei MENU_OPT.DAT konnte nicht geschlossen werden."));
}

void run_commands(int16_t count, const char* optionen) {
    char line[kLineSize];
    for (int16_t i = 0; i < count; ++i) {
        readline(line, kLineRead, menudat);
        optionsrule(line, optionen);
        dos::system(line);
    }
}

// Decimal as the C library reads it: leading blanks, a sign, digits up to the
// first other character; no digits give 0. Values beyond any screen row are
// kept out of range instead of wrapping round.
int16_t decimal(const char* s) {
    while (*s == ' ' || *s == '\t') ++s;
    bool minus = *s == '-';
    if (*s == '-' || *s == '+') ++s;
    int32_t v = 0;
    for (; *s >= '0' && *s <= '9'; ++s) {
        v = v * 10 + (*s - '0');
        if (v > 9999) v = 9999;
    }
    return int16_t(minus ? -v : v);
}

bool screen_row(int16_t v) { return v >= 0 && v <= kLastRow; }
bool anchor_row(int16_t v) { return v >= 0 && v <= kLastAnchorRow; }

class SavedReader {
public:
    explicit SavedReader(dos::FILE* f) : f_(f), size_(filesize(f)) {}
    // The next line, false when the file has ended before it.
    bool next(char* line) {
        if (dos::ftell(f_) >= size_) return false;
        readline(line, kLineRead, f_);
        return true;
    }

private:
    dos::FILE* f_;
    int32_t size_;
};

void take_saved_path(const SavedPath& s) {
    for (int16_t i = 0; i <= kColumns; ++i) menuber[i].y1 = BYTE(s.tops[i]);
    for (int16_t i = 0; i < kHiddenRows; ++i) startzeile[i] = s.anchors[i];
    for (int16_t i = 0; i <= s.level; ++i) dos::strcpy(pfad[i], s.names[i]);
    ebene = s.level;
}

}  // namespace

bool readsavedpath(dos::FILE* f, SavedPath& s) {
    SavedReader in(f);
    char line[kLineSize];
    int16_t numbers[kSavedNumbers];
    for (int16_t i = 0; i < kSavedNumbers; ++i) {
        if (!in.next(line)) return false;
        numbers[i] = decimal(line);
    }
    s.row = numbers[0];
    s.level = numbers[1];
    s.col = numbers[2];
    if (!screen_row(s.row) || s.level < 0 || s.level >= kMaxLevels) return false;
    if (s.col < 0 || s.col > deepestcolumnof(s.level)) return false;
    for (int16_t i = 0; i <= kColumns; ++i) s.tops[i] = numbers[3 + i];
    for (int16_t i = 0; i < kHiddenRows; ++i) s.anchors[i] = numbers[8 + i];
    for (int16_t i = 3; i < kSavedNumbers; ++i)
        if (!anchor_row(numbers[i])) return false;
    for (int16_t i = 0; i <= s.level; ++i) {
        if (!in.next(line)) return false;
        size_t len = dos::strlen(line);
        if (len == 0 || len > size_t(kNameMax)) return false;
        dos::strcpy(s.names[i], line);
    }
    return dos::strcmp(s.names[0], kRootName) == 0;
}

int writeline(const char* text, dos::FILE* stream) {
    int result = dos::fputs(text, stream);
    int line_break = dos::fputs("\n", stream);
    return result < 0 ? result : line_break;
}

void optionsrule(char* line, const char* optionen) {
    if (line[0] == 'c' && line[1] == 'd' && (line[2] == ' ' || line[2] == '\\')) return;
    size_t len = dos::strlen(line), extra = dos::strlen(optionen);
    if (len + extra >= size_t(kLineLimit)) return;
    line[len] = ' ';
    dos::strcpy(line + len + 1, optionen);
}

// From the deepest column leftwards: a parent column is searched while its y1
// is still its top frame row. A parent that was pushed up itself gets its
// anchor row (lower down) only afterwards, so a marker standing above that
// anchor row is still found.
void recoveranchors(void) {
    int16_t last = deepestcolumn();
    for (int16_t i = last; i >= 1; --i) {
        if (menuber[i].y2 < kColumnBottom) continue;
        const BEREICH& parent = menuber[i - 1];
        int16_t r = findmarker(parent.x2, int16_t(parent.y1 + 1), int16_t(parent.y2 - 1));
        if (r >= 0) menuber[i].y1 = BYTE(r - 1);
        else markerfehler();
    }
}

void startbatch(int16_t row, int16_t col, const char* optionen, int16_t n) {
    setpath(heimverz);
    dos::FILE* f = dos::fopen(kBatchName, "w");
    if (!f) file_error(dos::usertext("Die Datei MENU2.BAT konnte nicht ge\x94" "ffnet werden."));
    LineWriter out{f, false};
    out.line("@echo off");
    markrow(-1, 0);
    cursorform(0);
    char line[kLineSize];
    for (int16_t i = 0; i < n; ++i) {
        readline(line, kLineRead, menudat);
        optionsrule(line, optionen);
        out.line(line);
    }
    dos::strcpy(line, "cd");
    dos::strcat(line, heimverz);
    out.line(line);
    out.line("halteda");
    out.line(edition == Edition::restarting ? "menu option" : "menu");
    out.finish(kBatchName, dos::usertext("Die Datei MENU2.BAT konnte nicht geschrieben werden."),
               dos::usertext("Die Datei MENU2.BAT konnte nicht geschlossen werden."));
    if (edition == Edition::restarting) write_saved_path(row, col);
    dos::exit(0);
}

void runentry(const char* text, int16_t row, int16_t col, const char* optionen) {
    if (is_back_entry(text, row, col)) {
        back_entry();
        return;
    }
    recoveranchors();
    int16_t n = findsection(text);
    tellentry(text, 0);
    startbatch(row, col, optionen, n < 0 ? int16_t(-n) : n);
}

void runresident(const char* text, int16_t row, int16_t col, const char* optionen) {
    int16_t e = ebene;
    if (is_back_entry(text, row, col)) {
        back_entry();
        return;
    }
    int16_t c = findsection(text);
    tellentry(text, c < 0 ? int16_t(0) : c);
    if (c < 0) startbatch(row, col, optionen, int16_t(-c));
    recoveranchors();
    markrow(-1, 0);
    ebene = 0;
    cursorform(0);
    dos::clrscr();
    run_commands(c, optionen);
    if (!mounewinit()) nomouseend();
    if (outputtest(bildseg)) {
        psyx(dos::usertext(kPauseText));
        getinput();
    }
    dos::fclose(menudat);
    menudat = nullptr;
    cursorform(-1);
    opendat();
    dos::clrscr();
    ebene = e;
    redrawpath();
    movebar(row, col);
}

void runchosen(const char* text, int16_t row, int16_t col, const char* optionen) {
    if (edition == Edition::resident) runresident(text, row, col, optionen);
    else runentry(text, row, col, optionen);
}

int16_t restorestate(int16_t* row, int16_t* col) {
    dos::FILE* f = dos::fopen(kSavedName, "r");
    if (!f) return 1;
    SavedPath s;
    bool sound = readsavedpath(f, s);
    dos::fclose(f);
    dos::system("del menu_opt.dat");
    if (!sound) return 1;
    take_saved_path(s);
    *row = s.row;
    *col = s.col;
    dos::clrscr();
    redrawpath();
    movebar(s.row, s.col);
    return 0;
}
