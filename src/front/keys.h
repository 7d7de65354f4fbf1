// Keys as the BIOS delivers them: a character and a scan code; an extended key
// has character 0.
#pragma once
#include <string>

#include "pc/core/state.h"
#include "pc/hardware/scan_codes.h"

namespace front {

// A key by name. The names: "Up", "Down", "Left", "Right", "Home", "End",
// "PgUp", "PgDn", "Ins", "Del", "Enter", "CtrlEnter", "Esc", "Backspace",
// "Space", "Tab", "F1".."F12", "CtrlBreak". Then "Alt+X" (any letter or
// digit), "Ctrl+X" (any letter), or a single character.
// Names are matched regardless of case; false for an unknown name.
bool key_by_name(const std::string& name, pc::KeyCode& key);
// The key that types a code page 437 character (scan code of a US keyboard,
// 0 for characters no key carries).
pc::KeyCode key_for_char(uint8_t ch);
// The key Alt plus a letter or digit gives (character 0, the key's scan code).
bool alt_key(char letter, pc::KeyCode& key);

}  // namespace front
