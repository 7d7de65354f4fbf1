// The start of every program on the emulated PC: switch the PC on (or join the
// one already running at this terminal), run the program, end it through exit.
#include "pc/machine.h"
#include "pc/session.h"

int main(int argc, char** argv) {
    pc::start_session();
    dos::exit(dosmain(argc, argv));
}
