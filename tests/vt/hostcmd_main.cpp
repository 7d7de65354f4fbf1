// pc_hostcmd LINE: runs LINE as a host command on the PC screen and ends with
// its exit code.
#include "vt/host_command.h"

int dosmain(int argc, char** argv) { return argc < 2 ? 2 : vt::run_on_pc_screen(argv[1]); }
