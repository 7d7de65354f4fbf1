// Until the terminal front-end is built, a program without a replay script
// cannot be used interactively; it says so instead of waiting for ever.
#include "front/terminal.h"

#include <cstdio>
#include <cstdlib>

#include "pc/machine.h"

namespace front {
namespace {

class NoTerminal : public Frontend {
public:
    void pump(bool) override {
        std::fputs("emulated PC: no terminal front-end yet; run with PC_SCRIPT=<replay script>\n", stderr);
        std::_Exit(pc::kExitMachineFault);
    }
    void finish(int) override {}
};

}  // namespace

Frontend* make_terminal() { return new NoTerminal; }

}  // namespace front
