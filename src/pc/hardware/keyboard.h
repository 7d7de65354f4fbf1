// The BIOS keyboard buffer of (character, scan code) pairs.
#pragma once
#include <cstdint>

#include "pc/core/state.h"

namespace pc {

// False when the buffer is full: the key is dropped, as the BIOS does. A key
// keeps the character it stands for (KeyCode::original) through the buffer.
bool key_push(KeyCode key);
inline bool key_push(uint8_t ch, uint8_t scan) { return key_push(KeyCode{ch, scan}); }
bool key_waiting();
// The next key. An `original` no key of the terminal could have carried
// (anything a key FEh with scan code 0 cannot stand for) is dropped.
KeyCode key_pop();
// Ctrl-Break leaves the word 0000h in the buffer; with Ctrl-C (character 3)
// it is the key that interrupts a batch file.
constexpr KeyCode kCtrlBreak{0, 0};
constexpr bool is_break_key(KeyCode k) { return k.ch == 3 || (k.ch == kCtrlBreak.ch && k.scan == kCtrlBreak.scan); }

// The key a character the terminal sent is: its code page 437 code with scan
// code 0, or FEh keeping the character when code page 437 lacks it or holds
// it only on a control code (below 20h, or 7Fh), which a key would make a
// control key (a typed "♪" would be Enter).
KeyCode key_of_character(char32_t c);

}  // namespace pc
