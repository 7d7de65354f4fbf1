// The terminal as the command that starts the PC's programs there (the
// launcher) found it. That command outlives them all, so it is the last at
// the terminal whenever it is still there: when the programs have ended and
// the terminal is not in the modes it found (every program that had taken it
// was killed outright), it gives the terminal back in their stead.
#pragma once
#include <termios.h>

namespace front {

class FoundTerminal {
public:
    // Reads the modes of standard input, when it is a terminal.
    FoundTerminal();
    // After the last program of the PC has ended: a terminal left in other
    // modes than found gets the terminal's default pen and cursor, mouse
    // reporting and modifyOtherKeys off, its normal screen back (unless the
    // programs kept to it, PC_NOALTSCREEN) and the modes as found.
    void give_back_if_left() const;

private:
    bool known_ = false;
    termios modes_{};
};

}  // namespace front
