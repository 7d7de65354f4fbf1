// What happens to a chosen leaf entry: the back entry, the anchor recovery,
// the hand-over through MENU2.BAT and MENU_OPT.DAT (restarting edition), the
// command lines run in place (resident edition), and the restore at startup.
#pragma once
#include "menu/state.h"

// Every visible column that the bottom limit pushed up gets its anchor row
// back in y1, read from the open marker beside its parent entry.
void recoveranchors(void);
// The restarting edition: returns only after the back entry.
void runentry(const char* text, int16_t row, int16_t col, const char* optionen);
// The resident edition: returns after the commands have run or after the back
// entry; a batch section ends the program in startbatch.
void runresident(const char* text, int16_t row, int16_t col, const char* optionen);
// runentry or runresident, whichever the edition runs a leaf entry with.
void runchosen(const char* text, int16_t row, int16_t col, const char* optionen);
// Writes MENU2.BAT (and MENU_OPT.DAT in the restarting edition) with the n
// command lines at menudat's read position, and ends the program.
[[noreturn]] void startbatch(int16_t row, int16_t col, const char* optionen, int16_t n);
// Restores the path saved in MENU_OPT.DAT and deletes the file; 1 when there
// is none (or it cannot be trusted), and then nothing has changed.
int16_t restorestate(int16_t* row, int16_t* col);
// A saved path as MENU_OPT.DAT holds it.
struct SavedPath {
    int16_t row, level, col;
    int16_t tops[kColumns + 1];
    int16_t anchors[kHiddenRows];
    char names[kMaxLevels][kNameSize];
};
// Reads MENU_OPT.DAT. A file startbatch wrote always passes; false for one
// that is short, or would put a value outside pfad, menuber or startzeile or
// a row off the screen.
bool readsavedpath(dos::FILE* f, SavedPath& s);
// The text and a line break; negative when either could not be written.
int writeline(const char* text, dos::FILE* stream);
// Appends a blank and the options to a command line (a buffer of 82) unless
// it is a "cd" line or the two together reach 80 characters.
void optionsrule(char* line, const char* optionen);
