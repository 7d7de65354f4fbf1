// The menu's startup up to its first picture: state and geometry, the home
// directory, MENU.DAT, the exit routine, the mouse, the hidden cursor.
#pragma once

// Ends the program with "Kein Maustreiber!" and exit code 1 without a driver.
void startmenu(void);
