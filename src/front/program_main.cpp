// The start of every program on the emulated PC: switch the PC on (or join the
// one already running at this terminal) with the front-end the options name,
// run the program, end it through exit.
#include "front/options.h"
#include "front/select.h"
#include "front/shared.h"
#include "pc/seam.h"
#include "pc/session/session.h"

int main(int argc, char** argv) {
    front::read_options();
    pc::start_session(front::kSharedLayout, front::make_frontend);
    dos::exit(dosmain(argc, argv));
}
