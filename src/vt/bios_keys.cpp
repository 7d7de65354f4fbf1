#include "vt/bios_keys.h"

#include "pc/core/state.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/scan_codes.h"

namespace vt {
namespace {

constexpr VTermModifier kNone = VTERM_MOD_NONE, kShift = VTERM_MOD_SHIFT,
                        kCtrl = VTERM_MOD_CTRL, kAlt = VTERM_MOD_ALT;

// Pairs the scan codes one key gives, plain and with modifiers, with libvterm's name for that key.
struct Named {
    const pc::scan::Modified& scans;
    VTermKey key;
};
constexpr Named kNavigation[] = {
    {pc::scan::kUp, VTERM_KEY_UP},     {pc::scan::kDown, VTERM_KEY_DOWN},     {pc::scan::kLeft, VTERM_KEY_LEFT},
    {pc::scan::kRight, VTERM_KEY_RIGHT}, {pc::scan::kHome, VTERM_KEY_HOME},   {pc::scan::kEnd, VTERM_KEY_END},
    {pc::scan::kPgUp, VTERM_KEY_PAGEUP}, {pc::scan::kPgDn, VTERM_KEY_PAGEDOWN}, {pc::scan::kIns, VTERM_KEY_INS},
    {pc::scan::kDel, VTERM_KEY_DEL}};

// A navigation key alone or with Ctrl or Alt (Shift gives the plain scan code).
bool navigation_key(uint8_t scan, VTermKey& key, VTermModifier& mod) {
    for (const Named& n : kNavigation) {
        // `key` is written before the match is known, so it means something only when the function
        // returns true.
        key = n.key;
        if (scan == n.scans.plain) return mod = kNone, true;
        if (scan == n.scans.ctrl) return mod = kCtrl, true;
        if (scan == n.scans.alt) return mod = kAlt, true;
    }
    return false;
}

// The other extended keys: Shift+Tab and Alt with Enter, Backspace and Esc.
bool other_extended_key(uint8_t scan, VTermKey& key, VTermModifier& mod) {
    struct Other { uint8_t scan; VTermKey key; VTermModifier mod; };
    constexpr Other others[] = {{pc::scan::tab, VTERM_KEY_TAB, kShift}, {pc::scan::enter, VTERM_KEY_ENTER, kAlt},
                                {pc::scan::backspace, VTERM_KEY_BACKSPACE, kAlt},
                                {pc::scan::esc, VTERM_KEY_ESCAPE, kAlt}};
    for (const Other& o : others)
        if (o.scan == scan) return key = o.key, mod = o.mod, true;
    return false;
}

// F1..F12 plain, with Shift, Ctrl and Alt.
bool function_key(uint8_t scan, int& n, VTermModifier& mod) {
    // `n` is both the loop counter and the result; without a match it is left at 13.
    for (n = 1; n <= 12; ++n) {
        pc::scan::Modified f = pc::scan::function_key(n);
        if (scan == f.plain) return mod = kNone, true;
        if (scan == f.shift) return mod = kShift, true;
        if (scan == f.ctrl) return mod = kCtrl, true;
        if (scan == f.alt) return mod = kAlt, true;
    }
    return false;
}

// The letter or digit whose key gives this scan code with Alt held.
char alt_character(uint8_t scan) {
    // The codes of this row run on without gaps, so the offset from the first one indexes
    // kDigitRow directly. Letter codes follow the keys' places on the keyboard, not the alphabet,
    // so each letter is tried in turn.
    if (scan >= pc::scan::alt_digit_row && scan < pc::scan::alt_digit_row + 12)
        return pc::scan::kDigitRow[scan - pc::scan::alt_digit_row];
    for (char c = 'a'; c <= 'z'; ++c)
        if (pc::scan::of_character(c) == scan) return c;
    return 0;
}

void send_extended(VTerm* vt, uint8_t scan) {
    VTermKey key;
    VTermModifier mod;
    if (navigation_key(scan, key, mod) || other_extended_key(scan, key, mod)) {
        vterm_keyboard_key(vt, key, mod);
        return;
    }
    int n;
    if (function_key(scan, n, mod)) {
        vterm_keyboard_key(vt, VTermKey(VTERM_KEY_FUNCTION(n)), mod);
        return;
    }
    // A scan code that no lookup knows gives 0 here, and the key is dropped.
    if (char c = alt_character(scan)) vterm_keyboard_unichar(vt, uint32_t(c), kAlt);
}

}  // namespace

void send_bios_key(VTerm* vt, pc::KeyCode key, std::string& raw) {
    // A character code page 437 lacks goes as the terminal sent it.
    if (key.original) {
        vterm_keyboard_unichar(vt, uint32_t(key.original), kNone);
        return;
    }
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
            if (key.scan == pc::scan::backspace) vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, kNone);
            else raw += '\b';
            return;
        default: break;
    }
    if (key.ch < 0x20 || key.ch == 0x7F) {
        raw += char(key.ch);
        return;
    }
    vterm_keyboard_unichar(vt, uint32_t(pc::cp437_to_unicode(key.ch)), kNone);
}

}  // namespace vt
