// MENU.DAT and the directories: the home directory, the one open stream, and
// the sequential lookup of sections by their header lines.
#pragma once
#include "menu/state.h"

// The current directory as a backslash and the DOS path, into a buffer of 70.
char* getpath(char* buffer);
void setpath(const char* directory);
// The file's size in bytes; the stream is left at its start.
int32_t filesize(dos::FILE* stream);
// Opens MENU.DAT of the home directory into menudat and takes its size.
void opendat(void);
// One line without its line break, at most n - 1 characters; the rest of a
// longer line is skipped. Empty at the end of the file.
char* readline(char* buffer, int16_t n, dos::FILE* stream);
// The non-empty lines left in the current block of menudat.
int16_t countlines(void);
// Leaves menudat at the section's first body line and returns its count,
// negative for a batch section ("-b:"). Fatal when there is no such section.
int16_t findsection(const char* name);
[[noreturn]] void datfehler(void);
