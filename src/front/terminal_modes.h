// The xterm modes the terminal front-end switches on while a program of the
// PC has the terminal, and off when the terminal is given back.
#pragma once
#include <cstdlib>
#include <cstring>

namespace front {

// Mouse reporting: presses and releases (1000), movement with a button (1002)
// and without (1003), in the SGR encoding (1006). Terminals that lack SGR
// report in the older encodings, which the decoder also reads.
constexpr char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr char kMouseOff[] = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
// modifyOtherKeys level 1, so that Ctrl+Enter reaches the program.
constexpr char kOtherKeysOn[] = "\x1b[>4;1m";
constexpr char kOtherKeysOff[] = "\x1b[>4m";

// The Linux console knows no modifyOtherKeys and would show the sequence.
inline bool terminal_takes_other_keys() {
    const char* term = std::getenv("TERM");
    return !(term && std::strncmp(term, "linux", 5) == 0);
}

}  // namespace front
