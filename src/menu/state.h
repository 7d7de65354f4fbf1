// The menu's state: the path of open levels, the four screen columns (which
// are also the mouse areas), the anchor rows of hidden levels, the home
// directory, the one open MENU.DAT stream, the video segment and the bar.
// Shared by both editions.
#pragma once
#include "h/h.h"
#include "menu/layout.h"
#include "mouse/mousec.h"

constexpr int16_t kMaxLevels = 10;        // levels 0 to 9
constexpr int16_t kNameMax = kTextField;  // characters of an entry text or section name
constexpr int16_t kNameSize = kNameMax + 1;
constexpr int16_t kHiddenRows = 6;        // anchor rows kept for levels 1 to 6
constexpr int16_t kHomeSize = 70;
constexpr int16_t kLineSize = 82;         // a MENU.DAT line buffer
constexpr int16_t kLineRead = 81;         // readline takes at most 80 characters

constexpr int16_t kAttrNormal = 0x07;
constexpr int16_t kAttrFrame = 0x06;
constexpr int16_t kAttrBar = 0x20;
constexpr int16_t kFrameDouble = 2;
constexpr int16_t kFrameSingle = 1;

constexpr PTRVIEW kMenuPointer = 0x500000FFul;  // character kept, black on magenta

extern const char kRootName[];      // "hauptmenu"
extern const char kBackEntry[];     // what the back entry reads back as
extern const char kColumnBlanks[];  // one column's row of blanks

extern int16_t ebene;
extern char pfad[kMaxLevels][kNameSize];
extern BEREICH menuber[kColumns + 1];
extern int16_t startzeile[kHiddenRows];
extern char heimverz[kHomeSize];
extern dos::FILE* menudat;
extern int32_t datlaenge;
extern uint16_t bildseg;
extern int16_t markzeile;
extern int16_t markspalte;
// Set just before an exit whose message must stay readable: menuend then
// leaves the screen as it is.
extern uint8_t bildlassen;

// The first steps of startup: the menu's pointer masks as the standard, the
// video segment, the root's name, the four columns' frame columns.
void setupstate(void);

// With level e the deepest open one: the screen column it stands in, and how
// many levels are hidden to the left of column 0.
inline int16_t deepestcolumnof(int16_t e) { return e < kLastColumn ? e : kLastColumn; }
inline int16_t hiddenlevelsof(int16_t e) { return e > kLastColumn ? int16_t(e - kLastColumn) : 0; }
inline int16_t deepestcolumn() { return deepestcolumnof(ebene); }
inline int16_t hiddenlevels() { return hiddenlevelsof(ebene); }
