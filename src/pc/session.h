// How a program joins the PC at its terminal.
#pragma once

namespace pc {

// Switches the emulated PC on for this program, from the machine's options.
void start_session();

}  // namespace pc
