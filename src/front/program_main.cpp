// The start of every program on the emulated PC: switch the PC on (or join the
// one already running at this terminal), give it the front-end the machine's
// options name, run the program, end it through exit.
#include "front/select.h"
#include "pc/frontend.h"
#include "pc/machine.h"
#include "pc/session.h"

int main(int argc, char** argv) {
    pc::start_session();
    pc::set_frontend(front::make_frontend());
    dos::exit(dosmain(argc, argv));
}
