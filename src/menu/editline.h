// One line of text typed at a fixed place on the screen, with insert and
// overwrite mode; accepted by Enter or a left click, cancelled by Esc or a
// right click.
#pragma once
#include <stdint.h>

// The buffer must hold length + 2 characters. Returns the buffer when the user
// accepts, a null pointer when the user cancels (or for a null buffer).
char* editline(char* buffer, int16_t row, int16_t column, int16_t length);
