// The menu's own cell and frame routines, straight into video memory.
// Columns come first for putca, rows first for the boxes.
#pragma once
#include "h/h.h"

// Stores farbe x 256 + ch into the cell at column x, row y in one word.
void putca(int16_t x, int16_t y, BYTE ch, int16_t farbe);
// rahmen 1: single lines, any other value: double lines.
void drawbox(int16_t y1, int16_t x1, int16_t y2, int16_t x2, int16_t rahmen, int16_t farbe);
// drawbox, then the interior blanked with fuellfarbe.
void fillbox(int16_t y1, int16_t x1, int16_t y2, int16_t x2, int16_t rahmen, int16_t farbe,
             int16_t fuellfarbe);
