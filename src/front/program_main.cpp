// The start of every program on the emulated PC. It switches the PC on, or
// joins the one already running at this terminal, with the front-end the
// options name. Then it runs the program and ends it through exit.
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
