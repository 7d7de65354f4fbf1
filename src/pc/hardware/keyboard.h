// The BIOS keyboard buffer of (character, scan code) pairs.
#pragma once
#include <cstdint>

#include "pc/core/state.h"

namespace pc {

// False when the buffer is full: the key is dropped, as the BIOS does.
bool key_push(uint8_t ch, uint8_t scan);
bool key_waiting();
KeyCode key_pop();

}  // namespace pc
