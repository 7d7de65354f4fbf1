// What the menu asks and tells through INT 2Fh, DOS's multiplex interrupt
// (function D5h). On DOS no resident program answers it, and the menu goes
// on as ever. The emulated PC answers in a restricted session: there the
// options dialog stays shut, and the entry that runs and the way the menu
// was left go into the session log.
#pragma once
#include "menu/state.h"

// True when the options dialog may not open for `entry`.
bool optionsrefused(const char* entry);
// The entry `entry` runs now; this program runs `lines` of its lines itself.
void tellentry(const char* entry, int16_t lines);
// How the menu was left, just before it ends.
enum { kLeftByEsc = 1, kLeftByAltX = 2, kLeftByRightClick = 3 };
void tellleaving(int16_t how);
