// Keys as the BIOS delivers them: a character and a scan code; an extended key
// has character 0.
#pragma once
#include <string>

#include "pc/state.h"

namespace front {

// A key by name: "Up", "F1", "Enter", "CtrlEnter", "Esc", "Backspace", "Space",
// "Tab", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "Left", "Right", "Down",
// "F1".."F12", "Alt+X" (any letter or digit), or a single character.
// Names are matched regardless of case; false for an unknown name.
bool key_by_name(const std::string& name, pc::KeyCode& key);
// The key that types a code page 437 character (scan code of a US keyboard,
// 0 for characters no key carries).
pc::KeyCode key_for_char(uint8_t ch);
// The key Alt plus a letter or digit gives (character 0, the key's scan code).
bool alt_key(char letter, pc::KeyCode& key);

namespace scan {
constexpr uint8_t esc = 0x01, backspace = 0x0E, tab = 0x0F, enter = 0x1C, space = 0x39;
constexpr uint8_t f1 = 0x3B, f10 = 0x44, f11 = 0x85, f12 = 0x86;
constexpr uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D;
constexpr uint8_t end = 0x4F, down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
}  // namespace scan

}  // namespace front
