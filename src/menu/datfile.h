// MENU.DAT and the directories: the home directory, the one open stream, and
// the sequential lookup of sections by their header lines.
#pragma once
#include "menu/state.h"

// The current directory as a backslash and the DOS path, into a buffer of 70.
char* getpath(char* buffer);
void setpath(const char* directory);
// The file's size in bytes; the stream is left at its start.
int32_t filesize(dos::FILE* stream);
// Opens MENU.DAT of the home directory into menudat and takes its size;
// false when it cannot be opened. The current directory stays as it was.
bool tryopendat(void);
// The same; a file that cannot be opened ends the program.
void opendat(void);
// One line without its line break, at most n - 1 characters; the rest of a
// longer line is skipped. Empty at the end of the file.
char* readline(char* buffer, int16_t n, dos::FILE* stream);
// readline, telling in *cut whether characters of the line were skipped;
// false when nothing could be read any more (the end of the file).
bool readlinecut(char* buffer, int16_t n, dos::FILE* stream, bool* cut);
// The non-empty lines left in the current block of menudat.
int16_t countlines(void);
// Leaves menudat at the section's first body line and returns its count,
// negative for a batch section ("-b:"). Fatal when there is no such section.
int16_t findsection(const char* name);
// The same lookup without the fatal end: true with the count in *count;
// false when there is no such section (the read position is then anywhere).
bool locatesection(const char* name, int16_t* count);
[[noreturn]] void datfehler(void);
