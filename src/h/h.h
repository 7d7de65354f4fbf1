// Screen and keyboard primitives shared by all programs: output through the
// video BIOS (the cursor moves, attributes stay) or straight into video memory
// (character and attribute, the cursor stays). Rows come first, then columns.
#pragma once
#include "pc/seam.h"

typedef uint8_t BYTE;

// One key without echo: the character code, or for an extended key a value
// from its scan code (scan x 256 in the menu, 1000 + scan in the others; the
// program links the variant it needs).
int16_t keyb(void);

void cup(int16_t y, int16_t x);
void pcyx(int16_t y, int16_t x, BYTE ch);
void pyx(BYTE ch);
void psyx(const char* field);
void ps(int16_t y, int16_t x, const char* field);
void cpcyx(int16_t y, int16_t x, BYTE ch, int16_t farbe);
void cps(int16_t y, int16_t x, const char* field, int16_t farbe);
void put_intf(int16_t zahl, int16_t stellen);

// The text segment of the current video mode: B000h in mode 7, else B800h.
uint16_t videoseg(void);
