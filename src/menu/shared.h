// Routines every part of the menu calls: the highlight bar, the wait for a key
// or click, the cursor shape, reading an entry back from the screen, the exit
// routine, and the screen cells the column logic reads.
#pragma once
#include "menu/state.h"

// Moves the highlight bar to `row` of the column whose left frame is `col`;
// a negative row only removes it.
void markrow(int16_t row, int16_t col);
// The bar on `row` of screen column `column`, and the hidden pointer on that
// row too, so that mouse and keyboard agree on the entry.
void movebar(int16_t row, int16_t column);
// A key code (>= 0), or a mouse click: -1 left, -2 right, -3 middle,
// -4 right and middle.
int16_t getinput(void);
// form < 0 hides the text cursor, form >= 0 shows the underline.
void cursorform(int16_t form);
// The entry text of `row` in the column whose left frame is x1, trailing
// blanks cut; `text` holds 18 characters.
char* entrytext(int16_t row, int16_t x1, char* text);
// An entry opens a submenu when its character at index 15 is '>'.
bool submenuentry(const char* text);
// The exit routine: MENU.DAT closed, normal cursor, screen cleared.
void menuend(void);
// The end when the mouse driver does not answer: its message stays readable,
// as menuend then leaves the screen as it is.
[[noreturn]] void nomouseend(void);

// The character in a cell of the menu's video segment.
BYTE cellchar(int16_t row, int16_t col);
// The first row from `first` to `last` whose cell in `col` holds the open
// marker '>', or -1.
int16_t findmarker(int16_t col, int16_t first, int16_t last);
// "Fehler bei > Suche" on the message row, then a wait for a key or click.
void markerfehler(void);
