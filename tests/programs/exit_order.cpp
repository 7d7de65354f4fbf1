// Registers three exit routines that each write a letter at the cursor, then
// ends as its argument says: "exit" through exit(5), "wait" by waiting for a
// key, anything else by returning 4 from dosmain.
#include "h/h.h"

namespace {

void first() { psyx("A"); }
void second() { psyx("B"); }
void third() { psyx("C"); }

}  // namespace

int dosmain(int argc, char** argv) {
    dos::atexit(first);
    dos::atexit(second);
    dos::atexit(third);
    cup(0, 0);
    if (argc > 1 && dos::strcmp(argv[1], "exit") == 0) dos::exit(5);
    if (argc > 1 && dos::strcmp(argv[1], "wait") == 0) keyb();
    return 4;
}
