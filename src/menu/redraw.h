// Draws the open path again on a cleared screen from the columns' top rows.
#pragma once

// The picture after the screen was cleared: the leftmost visible level at
// menuber[0].y1, the others through openlevel at their y1, ebene as before.
void redrawpath(void);
