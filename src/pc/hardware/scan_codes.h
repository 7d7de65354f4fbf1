// The PC keyboard's scan codes, as the BIOS delivers them with a key. The
// front-ends turn terminal input into them. The host-command screen turns
// them back into what an xterm sends.
#pragma once
#include <cstdint>

namespace pc::scan {

constexpr uint8_t esc = 0x01, backspace = 0x0E, tab = 0x0F, enter = 0x1C, space = 0x39;
constexpr uint8_t f1 = 0x3B, f10 = 0x44, f11 = 0x85, f12 = 0x86;
constexpr uint8_t home = 0x47, up = 0x48, pgup = 0x49, left = 0x4B, right = 0x4D;
constexpr uint8_t end = 0x4F, down = 0x50, pgdn = 0x51, ins = 0x52, del = 0x53;
constexpr uint8_t ctrl_tab = 0x94, alt_tab = 0xA5;
// Alt with the digit row's keys 1 2 ... 0 - = gives 78h up to 83h.
constexpr uint8_t alt_digit_row = 0x78;
constexpr char kDigitRow[] = "1234567890-=";
constexpr char kDigitRowShifted[] = "!@#$%^&*()_+";

// An extended key's scan code alone and with Shift, Ctrl or Alt held.
struct Modified {
    uint8_t plain, shift, ctrl, alt;
};
constexpr Modified kUp{up, up, 0x8D, 0x98}, kDown{down, down, 0x91, 0xA0};
constexpr Modified kLeft{left, left, 0x73, 0x9B}, kRight{right, right, 0x74, 0x9D};
constexpr Modified kHome{home, home, 0x77, 0x97}, kEnd{end, end, 0x75, 0x9F};
constexpr Modified kPgUp{pgup, pgup, 0x84, 0x99}, kPgDn{pgdn, pgdn, 0x76, 0xA1};
constexpr Modified kIns{ins, ins, 0x92, 0xA2}, kDel{del, del, 0x93, 0xA3};

// F1..F12: the first ten lie in runs of ten, F11 and F12 came later.
constexpr Modified function_key(int n) {
    if (n <= 10) {
        uint8_t i = uint8_t(n - 1);
        return {uint8_t(f1 + i), uint8_t(0x54 + i), uint8_t(0x5E + i), uint8_t(0x68 + i)};
    }
    return n == 11 ? Modified{f11, 0x87, 0x89, 0x8B} : Modified{f12, 0x88, 0x8A, 0x8C};
}

// The main block of a US keyboard: a row's characters carry consecutive scan codes.
struct KeyRow {
    const char* keys;
    uint8_t first;
};
constexpr KeyRow kRows[] = {{kDigitRow, 0x02}, {kDigitRowShifted, 0x02}, {"qwertyuiop[]", 0x10},
                            {"{}", 0x1A},       {"asdfghjkl;'`", 0x1E},    {":\"~", 0x27},
                            {"zxcvbnm,./", 0x2C}, {"<>?", 0x33},            {"\\", 0x2B},
                            {"|", 0x2B}};

// The scan code of the key that types `c` (lower case for letters), 0 for none.
constexpr uint8_t of_character(char c) {
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (const KeyRow& r : kRows)
        for (int i = 0; r.keys[i]; ++i)
            if (r.keys[i] == c) return uint8_t(r.first + i);
    return 0;
}

}  // namespace pc::scan
