#include "front/found_terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "front/options.h"
#include "front/terminal_caps.h"
#include "front/terminal_frame.h"
#include "front/terminal_modes.h"

namespace front {
namespace {

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What the terminal front-end sends when it gives the terminal back.
std::string give_back_strings() {
    std::string out = std::string(kMouseOff) + (terminal_takes_other_keys() ? kOtherKeysOff : "");
    TermCaps caps;
    std::string error;
    if (!load_caps(caps, error)) return out;
    // Whether a shape was set is not known; the default shape does no harm.
    out = reset_strings(caps, true) + out;
    read_options();
    if (!options().no_alt_screen) out += caps.leave_alternate_screen;
    return out;
}

void write_all(const std::string& s) {
    size_t at = 0;
    while (at < s.size()) {
        ssize_t n = write(STDOUT_FILENO, s.data() + at, s.size() - at);
        if (n <= 0) return;
        at += size_t(n);
    }
}

}  // namespace

FoundTerminal::FoundTerminal() { known_ = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &modes_) == 0; }

void FoundTerminal::give_back_if_left() const {
    termios now{};
    if (!known_ || tcgetattr(STDIN_FILENO, &now) != 0 || same_modes(now, modes_)) return;
    // Asked from a background group (the shell took the terminal back) the
    // requests would stop this command.
    struct sigaction ignore{}, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGTTOU, &ignore, &before);
    if (isatty(STDOUT_FILENO)) write_all(give_back_strings());
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &modes_);
    sigaction(SIGTTOU, &before, nullptr);
}

}  // namespace front
