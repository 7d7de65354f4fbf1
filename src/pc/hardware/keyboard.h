// The BIOS keyboard buffer of (character, scan code) pairs.
#pragma once
#include <cstdint>

#include "pc/core/state.h"

namespace pc {

// False when the buffer is full: the key is dropped, as the BIOS does.
bool key_push(uint8_t ch, uint8_t scan);
bool key_waiting();
KeyCode key_pop();
// Ctrl-Break leaves the word 0000h in the buffer; with Ctrl-C (character 3)
// it is the key that interrupts a batch file.
constexpr KeyCode kCtrlBreak{0, 0};
constexpr bool is_break_key(KeyCode k) { return k.ch == 3 || (k.ch == kCtrlBreak.ch && k.scan == kCtrlBreak.scan); }

}  // namespace pc
