#include "vt/bios_keys.h"


#include "front/cp437.h"
#include "front/keys.h"

namespace vt {
namespace {

struct Extended {
    uint8_t scan;
    VTermKey key;
    VTermModifier mod;
};

constexpr VTermModifier kNone = VTERM_MOD_NONE, kShift = VTERM_MOD_SHIFT,
                        kCtrl = VTERM_MOD_CTRL, kAlt = VTERM_MOD_ALT;

// The extended keys of a PC keyboard (character 0, this scan code) that are
// not function keys or Alt with a letter or digit.
constexpr Extended kExtended[] = {
    {front::scan::up, VTERM_KEY_UP, kNone}, {front::scan::down, VTERM_KEY_DOWN, kNone},
    {front::scan::left, VTERM_KEY_LEFT, kNone}, {front::scan::right, VTERM_KEY_RIGHT, kNone},
    {front::scan::home, VTERM_KEY_HOME, kNone}, {front::scan::end, VTERM_KEY_END, kNone},
    {front::scan::pgup, VTERM_KEY_PAGEUP, kNone}, {front::scan::pgdn, VTERM_KEY_PAGEDOWN, kNone},
    {front::scan::ins, VTERM_KEY_INS, kNone}, {front::scan::del, VTERM_KEY_DEL, kNone},
    {front::scan::tab, VTERM_KEY_TAB, kShift},
    {0x73, VTERM_KEY_LEFT, kCtrl}, {0x74, VTERM_KEY_RIGHT, kCtrl}, {0x75, VTERM_KEY_END, kCtrl},
    {0x76, VTERM_KEY_PAGEDOWN, kCtrl}, {0x77, VTERM_KEY_HOME, kCtrl}, {0x84, VTERM_KEY_PAGEUP, kCtrl},
    {0x8D, VTERM_KEY_UP, kCtrl}, {0x91, VTERM_KEY_DOWN, kCtrl}, {0x92, VTERM_KEY_INS, kCtrl},
    {0x93, VTERM_KEY_DEL, kCtrl},
    {0x97, VTERM_KEY_HOME, kAlt}, {0x98, VTERM_KEY_UP, kAlt}, {0x99, VTERM_KEY_PAGEUP, kAlt},
    {0x9B, VTERM_KEY_LEFT, kAlt}, {0x9D, VTERM_KEY_RIGHT, kAlt}, {0x9F, VTERM_KEY_END, kAlt},
    {0xA0, VTERM_KEY_DOWN, kAlt}, {0xA1, VTERM_KEY_PAGEDOWN, kAlt}, {0xA2, VTERM_KEY_INS, kAlt},
    {0xA3, VTERM_KEY_DEL, kAlt},
    {front::scan::enter, VTERM_KEY_ENTER, kAlt}, {front::scan::backspace, VTERM_KEY_BACKSPACE, kAlt},
    {front::scan::esc, VTERM_KEY_ESCAPE, kAlt},
};

// F1..F10 plain, with Shift, Ctrl and Alt; then F11 and F12 in the same four.
bool function_key(uint8_t scan, int& n, VTermModifier& mod) {
    struct Block { uint8_t first; int count; int base; VTermModifier mod; };
    constexpr Block blocks[] = {
        {front::scan::f1, 10, 1, kNone}, {0x54, 10, 1, kShift}, {0x5E, 10, 1, kCtrl},
        {0x68, 10, 1, kAlt}, {front::scan::f11, 2, 11, kNone}, {0x87, 2, 11, kShift},
        {0x89, 2, 11, kCtrl}, {0x8B, 2, 11, kAlt}};
    for (const Block& b : blocks) {
        if (scan >= b.first && scan < b.first + b.count) {
            n = b.base + (scan - b.first);
            mod = b.mod;
            return true;
        }
    }
    return false;
}

// The letter or digit whose key gives this scan code with Alt held.
char alt_character(uint8_t scan) {
    constexpr const char* row_q = "qwertyuiop";  // 10h..19h
    constexpr const char* row_a = "asdfghjkl";   // 1Eh..26h
    constexpr const char* row_z = "zxcvbnm";     // 2Ch..32h
    constexpr const char* digits = "1234567890-=";  // 78h..83h
    if (scan >= 0x10 && scan <= 0x19) return row_q[scan - 0x10];
    if (scan >= 0x1E && scan <= 0x26) return row_a[scan - 0x1E];
    if (scan >= 0x2C && scan <= 0x32) return row_z[scan - 0x2C];
    if (scan >= 0x78 && scan <= 0x83) return digits[scan - 0x78];
    return 0;
}

void send_extended(VTerm* vt, uint8_t scan) {
    for (const Extended& e : kExtended) {
        if (e.scan == scan) {
            vterm_keyboard_key(vt, e.key, e.mod);
            return;
        }
    }
    int n;
    VTermModifier mod;
    if (function_key(scan, n, mod)) {
        vterm_keyboard_key(vt, VTermKey(VTERM_KEY_FUNCTION(n)), mod);
        return;
    }
    if (char c = alt_character(scan)) vterm_keyboard_unichar(vt, uint32_t(c), kAlt);
}

}  // namespace

void send_bios_key(VTerm* vt, pc::KeyCode key, std::string& raw) {
    bool extended = key.ch == 0 || (key.ch == 0xE0 && key.scan != 0);
    if (extended) {
        send_extended(vt, key.scan);
        return;
    }
    switch (key.ch) {
        case 13: vterm_keyboard_key(vt, VTERM_KEY_ENTER, kNone); return;
        case 9: vterm_keyboard_key(vt, VTERM_KEY_TAB, kNone); return;
        case 27: vterm_keyboard_key(vt, VTERM_KEY_ESCAPE, kNone); return;
        case 8:
            // The Backspace key sends DEL as on a terminal; Ctrl+H stays a BS.
            if (key.scan == front::scan::backspace) vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, kNone);
            else raw += '\b';
            return;
        default: break;
    }
    if (key.ch < 0x20 || key.ch == 0x7F) {
        raw += char(key.ch);
        return;
    }
    vterm_keyboard_unichar(vt, uint32_t(front::cp437_to_unicode(key.ch)), kNone);
}

}  // namespace vt
