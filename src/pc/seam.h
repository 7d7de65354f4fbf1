// The platform seam: what a DOS C library offers the programs, and nothing more.
// The programs include only this header, <stdint.h> and <stddef.h>. On Linux the
// emulated PC implements it; a 16-bit DOS runtime implements it on the real thing.
#pragma once
#include <stddef.h>
#include <stdint.h>

namespace dos {

struct WORDREGS {
    uint16_t ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    uint8_t al, ah, bl, bh, cl, ch, dl, dh;
};
// The register block of a software interrupt, overlaid as on a DOS compiler.
union REGS {
    WORDREGS x;
    BYTEREGS h;
};

// Address of the mouse event entry routine as the driver is handed it: a far
// address on DOS, a plain function pointer on the emulated PC.
typedef void (*MOUHAPTR)(void);

// Software interrupt with a register block; returns AX after the call.
uint16_t int86(int intno, const REGS* in, REGS* out);
// The same, with a buffer in the program's data segment passed where the DOS
// function takes it: DS:SI for 47h (DL stays the drive), DS:DX otherwise.
uint16_t int86buf(int intno, const REGS* in, REGS* out, void* buffer);
// The same, with a routine's far address passed in ES:DX.
uint16_t int86routine(int intno, const REGS* in, REGS* out, MOUHAPTR routine);

uint8_t peekb(uint16_t seg, uint16_t off);
uint16_t peek(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);
void poke(uint16_t seg, uint16_t off, uint16_t value);

// Console: unechoed key read (an extended key reads as 0, then its scan code),
// key-waiting test, clearing the screen and placing the cursor (1-based).
int getch(void);
int kbhit(void);
void clrscr(void);
void gotoxy(int x, int y);

// DOS text streams: CR LF written for a line break, CR LF or LF read as one,
// Ctrl-Z ends the text; positions are byte offsets.
struct FILE;
FILE* fopen(const char* name, const char* mode);  // mode "r" or "w"
char* fgets(char* buf, int n, FILE* f);             // at most n-1 characters
int fputs(const char* text, FILE* f);                // >= 0 on success, -1 on error
int fseek(FILE* f, long offset, int whence);         // 0 on success
long ftell(FILE* f);
void rewind(FILE* f);
int fclose(FILE* f);                                 // 0 on success
int remove(const char* name);                        // 0 on success
enum { seek_set = 0, seek_cur = 1, seek_end = 2 };  // fseek's whence

// Runs a command line through the command interpreter named by COMSPEC.
int system(const char* line);
int atexit(void (*routine)(void));
[[noreturn]] void exit(int code);
void* malloc(size_t size);
void free(void* block);

// The text the user reads for a text a program shows, given as its German
// original in code page 437: DOS shows the original; the emulated PC hands
// back the same text in the user's language, which fits the original's place
// on the screen (line breaks where it has them, no line longer). Only the
// programs' own texts go through it, never what MENU.DAT or a user wrote.
const char* usertext(const char* original);

// The C-string subset.
size_t strlen(const char* s);
char* strcpy(char* dst, const char* src);
char* strcat(char* dst, const char* src);
int strcmp(const char* a, const char* b);
int strncmp(const char* a, const char* b, size_t n);
void* memcpy(void* dst, const void* src, size_t n);
void* memset(void* dst, int value, size_t n);
int atoi(const char* s);
char* itoa(int value, char* buf, int radix);

}  // namespace dos

// Every program defines this instead of main; the runtime calls it and ends
// the program through dos::exit with its result.
int dosmain(int argc, char** argv);
