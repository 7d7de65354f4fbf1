// Keys from the PC's keyboard buffer as the bytes a terminal sends for them.
#pragma once
#include <vterm.h>

#include <string>

#include "pc/core/state.h"

namespace vt {

// Hands a BIOS key (character, scan code) to the terminal emulation, which
// encodes it as an xterm does in its current modes (cursor keys in application
// mode, for instance). Control characters that have no key of their own go to
// `raw`. Keys no terminal sends anything for are dropped. A key that keeps the
// character the terminal sent (KeyCode::original) sends that character.
void send_bios_key(VTerm* vt, pc::KeyCode key, std::string& raw);

}  // namespace vt
