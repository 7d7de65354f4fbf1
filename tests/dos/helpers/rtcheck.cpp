// Exercises the seam the way the programs use it and writes what it saw to
// REPORT.TXT; the test runs it on the emulated PC and in DOSBox and compares
// the two reports. The exit routines and a static destructor write EXIT.TXT
// through a stream that nothing closes: the end of the program must flush it.
#include "h/h.h"

namespace {

dos::FILE* exit_log = nullptr;
// line() and number() write to whichever stream this points to, which is how commands() sends its
// results to another file.
dos::FILE* report = nullptr;
// Zero until the constructor of witness runs; dosmain reports it, so 1 there shows that static
// constructors ran before the program proper.
int constructed = 0;

struct Witness {
    Witness() { constructed = 1; }
    ~Witness() {
        if (exit_log) dos::fputs("static destructor\n", exit_log);
    }
};
Witness witness;

void first_routine(void) { dos::fputs("first registered\n", exit_log); }
void second_routine(void) { dos::fputs("second registered\n", exit_log); }

void line(const char* label, const char* value) {
    dos::fputs(label, report);
    dos::fputs(": ", report);
    dos::fputs(value, report);
    dos::fputs("\n", report);
}

void number(const char* label, long value) {
    char buf[16];
    line(label, dos::itoa(int(value), buf, 10));
}

void strings() {
    char buf[40];
    dos::strcpy(buf, "Men");
    dos::strcat(buf, "\x81");
    line("strcat", buf);
    number("strlen", long(dos::strlen(buf)));
    number("strcmp less", dos::strcmp("abc", "abd") < 0);
    // Holds only when characters compare as unsigned: 0x81 is 129, above 'a' (97), but as a signed
    // char it would be -127.
    number("strcmp high byte", dos::strcmp("\x81", "a") > 0);
    number("strncmp", dos::strncmp("hauptmenu", "hauptsache", 5));
    number("atoi", dos::atoi("  -42x"));
    number("atoi plus", dos::atoi("+17"));
    line("itoa", dos::itoa(-123, buf, 10));
    line("itoa hex", dos::itoa(255, buf, 16));
    // memset writes no terminator, so the next line must end the string before it is printed as
    // "zzz".
    dos::memset(buf, 'z', 3);
    buf[3] = 0;
    line("memset", buf);
}

void heap() {
    char* a = static_cast<char*>(dos::malloc(100));
    char* b = static_cast<char*>(dos::malloc(2000));
    char* c = static_cast<char*>(dos::malloc(7));
    bool apart = a && b && c && (a + 100 <= b || b + 2000 <= a) && (b + 2000 <= c || c + 7 <= b);
    number("blocks apart", apart);
    // The fills below would write through a null pointer or over a neighbour if this check had
    // failed.
    if (!apart) return;
    dos::memset(a, 1, 100);
    dos::memset(b, 2, 2000);
    dos::memset(c, 3, 7);
    bool kept = a[99] == 1 && b[0] == 2 && b[1999] == 2 && c[6] == 3;
    number("contents kept", kept);
    // Freed between two live blocks, b leaves room for the 1500 bytes asked for next; a and c must
    // keep their patterns through it.
    dos::free(b);
    char* d = static_cast<char*>(dos::malloc(1500));
    number("freed space reused", d != nullptr && c[0] == 3 && a[0] == 1);
    dos::free(a);
    dos::free(c);
    dos::free(d);
    dos::free(nullptr);
}

void read_lines() {
    dos::FILE* f = dos::fopen("lines.txt", "r");
    number("open", f != nullptr);
    if (!f) return;
    // Room for seven characters and the terminator, so fgets returns a longer line in pieces, each
    // reported with the position after it.
    char buf[8];
    for (int i = 0; i < 8 && dos::fgets(buf, sizeof buf, f); ++i) {
        char shown[32];
        int n = 0;
        for (const char* p = buf; *p; ++p) {
            if (*p == '\n') shown[n++] = '|';
            else if (*p == '\r') shown[n++] = '^';
            else shown[n++] = *p;
        }
        shown[n] = 0;
        line("line", shown);
        number("at", dos::ftell(f));
    }
    // Gives 1 only when the file is used up; one needing more than the loop's eight reads would
    // give 0.
    number("after end", dos::fgets(buf, sizeof buf, f) == nullptr);
    number("seek start", dos::fseek(f, 3, dos::seek_set));
    dos::fgets(buf, sizeof buf, f);
    line("from 3", buf);
    number("seek end", dos::fseek(f, 0, dos::seek_end));
    number("size", dos::ftell(f));
    dos::rewind(f);
    dos::fgets(buf, sizeof buf, f);
    line("rewound", buf);
    number("close", dos::fclose(f));
}

void write_lines() {
    dos::FILE* f = dos::fopen("written.txt", "w");
    number("create", f != nullptr);
    if (!f) return;
    dos::fputs("@echo off\n", f);
    dos::fputs("zwei", f);
    dos::fputs(" Zeilen\n", f);
    // The position must include bytes still in the buffer: 10 + 4 + 8 = 22 characters, or 24 if
    // each of the two line ends is stored as CR LF.
    number("told", dos::ftell(f));
    // More than one buffer's worth, so the stream flushes on its own.
    for (int i = 0; i < 30; ++i) dos::fputs("0123456789012345678901234567890123456789\n", f);
    number("told after", dos::ftell(f));
    number("close", dos::fclose(f));
    number("missing opens", dos::fopen("missing.dat", "r") != nullptr);
    dos::fclose(dos::fopen("written.tmp", "w"));
    number("remove", dos::remove("written.tmp"));
    number("remove missing", dos::remove("missing.dat"));
}

void screen() {
    dos::clrscr();
    uint16_t seg = videoseg();
    bool blank = true;
    // 80 x 25 cells of two bytes each; 0x0720 is a blank (0x20) with attribute 07.
    for (uint16_t off = 0; off < 4000; off = uint16_t(off + 2))
        if (dos::peek(seg, off) != 0x0720) blank = false;
    number("cleared", blank);
    dos::gotoxy(5, 3);
    // The BIOS keeps the cursor column at 40:50 and the row at 40:51, both counted from 0, while
    // gotoxy counts from 1: (5, 3) reads back as 4 and 2.
    number("cursor col", dos::peekb(0x40, 0x50));
    number("cursor row", dos::peekb(0x40, 0x51));
    dos::gotoxy(81, 3);
    number("cursor col kept", dos::peekb(0x40, 0x50));
    // Offset 160 starts the second row. The low byte 0x41 ('A') is the character and 0x1E the
    // attribute, so offset 162 is the next cell's character.
    dos::poke(seg, 160, 0x1E41);
    dos::pokeb(seg, 162, 'B');
    number("poked", dos::peek(seg, 160));
    number("poked byte", dos::peekb(seg, 162));
}

// Four keys take six reads, because Down and F1 each arrive as a 0 followed by a scan code. After
// that kbhit must give 0.
void keys() {
    // The test gives: 'a', Down, F1, Esc.
    for (int i = 0; i < 6; ++i) number("key", dos::getch());
    number("no key waiting", dos::kbhit());
}

// Only where the test names "system": the emulated PC of the test has no
// command interpreter. Written to SYSTEM.TXT, not to the compared report.
void commands() {
    dos::FILE* compared = report;
    report = dos::fopen("system.txt", "w");
    number("echo", dos::system("echo hallo> sysout.txt"));
    char too_long[130];
    dos::memset(too_long, 'x', 127);
    too_long[127] = 0;
    // A DOS command tail has 128 bytes including its length byte and closing CR, so 127 characters
    // cannot fit.
    number("too long", dos::system(too_long));
    dos::fclose(report);
    // dosmain closes report after this returns, so it must point to REPORT.TXT again.
    report = compared;
}

}  // namespace

int dosmain(int argc, char** argv) {
    exit_log = dos::fopen("exit.txt", "w");
    report = dos::fopen("report.txt", "w");
    if (!report) return 2;
    number("constructed", constructed);
    number("argc", argc);
    for (int i = 1; i < argc; ++i) line("arg", argv[i]);
    strings();
    heap();
    read_lines();
    write_lines();
    screen();
    keys();
    // Without arguments argv[argc - 1] is the program's own name, so the comparison still has a
    // string to read.
    if (dos::strcmp(argv[argc - 1], "system") == 0) commands();
    dos::fclose(report);
    // Exit routines run in reverse order, and witness was constructed before they were registered,
    // so EXIT.TXT gets "second registered", "first registered", then "static destructor".
    dos::atexit(first_routine);
    dos::atexit(second_routine);
    // 7 marks a run that reached the end; 2 means REPORT.TXT could not be opened.
    return 7;
}
