/*
 * Turns key names and characters into pairs of character and scan code. key_by_name tries the
 * table first, then F1 to F10, the Alt+ and Ctrl+ forms and at last a single character; alt_key
 * and key_for_char work out the pair for those last three. A lookup that fails leaves the caller's
 * key untouched.
 */
#include "front/keys.h"

#include <strings.h>

#include <cctype>
#include <cstdlib>

#include "pc/core/state.h"
#include "pc/hardware/keyboard.h"

namespace front {
namespace {

namespace scan = pc::scan;

struct Named { const char* name; uint8_t ch; uint8_t scan; };
const Named kNamed[] = {
    {"Enter", 13, scan::enter}, {"CtrlEnter", 10, scan::enter}, {"Ctrl+Enter", 10, scan::enter},
    {"Esc", 27, scan::esc}, {"Backspace", 8, scan::backspace}, {"Tab", 9, scan::tab},
    {"Space", ' ', scan::space}, {"Home", 0, scan::home}, {"End", 0, scan::end},
    {"PgUp", 0, scan::pgup}, {"PgDn", 0, scan::pgdn}, {"Ins", 0, scan::ins}, {"Del", 0, scan::del},
    {"Up", 0, scan::up}, {"Down", 0, scan::down}, {"Left", 0, scan::left}, {"Right", 0, scan::right},
    {"F11", 0, scan::f11}, {"F12", 0, scan::f12}, {"CtrlPgUp", 0, scan::kPgUp.ctrl}, {"CtrlPgDn", 0, scan::kPgDn.ctrl},
    {"CtrlBreak", pc::kCtrlBreak.ch, pc::kCtrlBreak.scan},
};

}  // namespace

bool alt_key(char letter, pc::KeyCode& key) {
    unsigned char c = static_cast<unsigned char>(letter);
    // Alt with a digit of the top row has scan codes of its own.
    if (std::isdigit(c)) {
        // The offsets follow the order 1 to 9, then 0: '1' adds 0, '9' adds 8 and '0' adds 9.
        key = pc::KeyCode{0, uint8_t(scan::alt_digit_row + (c == '0' ? 9 : c - '1'))};
        return true;
    }
    uint8_t s = scan::of_character(letter);
    if (!s || !std::isalpha(c)) return false;
    key = pc::KeyCode{0, s};
    return true;
}

pc::KeyCode key_for_char(uint8_t ch) {
    // 8, 9, 10 and 13 also lie in the Ctrl+letter range below, so they are settled first: 8 gets
    // the Backspace scan code, not that of H.
    switch (ch) {
        case 8: return {8, scan::backspace};
        case 9: return {9, scan::tab};
        case 10: return {10, scan::enter};
        case 13: return {13, scan::enter};
        case 27: return {27, scan::esc};
        case ' ': return {' ', scan::space};
        default: break;
    }
    if (ch >= 1 && ch <= 26) return {ch, scan::of_character(char('a' + ch - 1))};  // Ctrl+letter
    return {ch, ch < 0x80 ? scan::of_character(char(ch)) : uint8_t(0)};
}

bool key_by_name(const std::string& name, pc::KeyCode& key) {
    for (const Named& n : kNamed) {
        if (strcasecmp(n.name, name.c_str()) == 0) {
            key = pc::KeyCode{n.ch, n.scan};
            return true;
        }
    }
    // F11 and F12 were already found in the table. F0 or F13 passes this test but not the range
    // check, and ends as unknown, as does an empty name.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() >= 2 && name.size() <= 3) {
        int n = std::atoi(name.c_str() + 1);
        if (n >= 1 && n <= 10) {
            key = pc::KeyCode{0, uint8_t(scan::f1 + n - 1)};
            return true;
        }
    }
    if (name.size() == 5 && strncasecmp(name.c_str(), "Alt+", 4) == 0) return alt_key(name[4], key);
    if (name.size() == 6 && strncasecmp(name.c_str(), "Ctrl+", 5) == 0 && std::isalpha(static_cast<unsigned char>(name[5]))) {
        // Ctrl+C gives 'c' - 'a' + 1 = 3; Ctrl+H gives 8, and so comes out as Backspace.
        key = key_for_char(uint8_t(std::tolower(static_cast<unsigned char>(name[5])) - 'a' + 1));
        return true;
    }
    if (name.size() == 1) {
        key = key_for_char(static_cast<uint8_t>(name[0]));
        return true;
    }
    return false;
}

}  // namespace front
