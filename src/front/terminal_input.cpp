#include "front/terminal_input.h"

#include <cctype>
#include <cstdio>

#include "front/keys.h"
#include "pc/core/state.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"

namespace front {
namespace {

constexpr char kEsc = 0x1B;
// An escape sequence longer than this is garbage, not a key.
constexpr size_t kMaxSequence = 40;

struct Modifiers {
    bool shift = false, alt = false, ctrl = false;
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifiers modifiers_of(int param) {
    Modifiers m;
    // 0 and 1 both mean no modifier. A parameter of 6 gives bits 5, which is Shift and Ctrl; Meta
    // counts as Alt.
    if (param < 2) return m;
    int bits = param - 1;
    m.shift = bits & 1;
    m.alt = bits & (2 | 8);
    m.ctrl = bits & 4;
    return m;
}

namespace scan = pc::scan;
using ExtendedKey = scan::Modified;
using scan::function_key;
using scan::kUp, scan::kDown, scan::kLeft, scan::kRight, scan::kHome, scan::kEnd;
using scan::kPgUp, scan::kPgDn, scan::kIns, scan::kDel;

InputEvent extended(const ExtendedKey& k, Modifiers m) {
    // One scan code has to stand for the whole combination, so the modifiers are ranked: Alt beats
    // Ctrl, and Ctrl beats Shift. Ctrl+Shift+Up is thus the same key as Ctrl+Up.
    uint8_t scan = m.alt ? k.alt : m.ctrl ? k.ctrl : m.shift ? k.shift : k.plain;
    return InputEvent::make_key(0, scan);
}

// A character as typed, control characters included.
InputEvent plain_key(uint8_t ch) {
    switch (ch) {
        case 0x00: return InputEvent::make_key(0, 0x03);  // Ctrl+@ is Ctrl+2 on a PC
        // Terminals differ in which of these two bytes the Backspace key sends, so both become
        // character 08h.
        case 0x08:
        case 0x7F: return InputEvent::make_key(0x08, scan::backspace);
        case 0x0A: return InputEvent::make_key(0x0A, scan::enter);  // Ctrl+J, the terminal's Ctrl+Enter
        // These four keep their control character and take the scan code of the key pressed with
        // Ctrl: backslash, ], 6 and minus.
        case 0x1C: return InputEvent::make_key(0x1C, 0x2B);
        case 0x1D: return InputEvent::make_key(0x1D, 0x1B);
        case 0x1E: return InputEvent::make_key(0x1E, 0x07);
        case 0x1F: return InputEvent::make_key(0x1F, 0x0C);
        default: break;
    }
    pc::KeyCode k = key_for_char(ch);
    return InputEvent::make_key(k.ch, k.scan);
}

// Alt plus a key of the main block: 0 and the key's scan code; the digit row
// has scan codes of its own (Alt+1 78h .. Alt+= 83h).
InputEvent alt_key_of(uint8_t ch) {
    // The position in the row is the offset from Alt+1, so the third key gives 78h + 2 = 7Ah. The
    // shifted characters share the positions, so Shift makes no difference here. This search must
    // come before the general lookup below, which would return the digit's ordinary scan code.
    for (int i = 0; scan::kDigitRow[i]; ++i)
        if (ch == uint8_t(scan::kDigitRow[i]) || ch == uint8_t(scan::kDigitRowShifted[i]))
            return InputEvent::make_key(0, uint8_t(scan::alt_digit_row + i));
    switch (ch) {
        case 0x0D: return InputEvent::make_key(0, scan::enter);
        case 0x09: return InputEvent::make_key(0, scan::alt_tab);
        case 0x08:
        case 0x7F: return InputEvent::make_key(0, scan::backspace);
        case kEsc: return InputEvent::make_key(0, scan::esc);
        default: break;
    }
    pc::KeyCode k = key_for_char(ch);
    // Alt only counts for a printable character that has a scan code. Anything else, a space or a
    // control character for instance, comes through as if Alt were not held.
    if (ch > ' ' && ch < 0x7F && k.scan) return InputEvent::make_key(0, k.scan);
    return plain_key(ch);
}

// A key given by its character code and modifiers (CSI-u and modifyOtherKeys).
bool coded_key(long code, Modifiers m, InputEvent& out) {
    switch (code) {
        case 13:
            out = m.alt ? InputEvent::make_key(0, scan::enter)
                        : InputEvent::make_key(m.ctrl ? 0x0A : 0x0D, scan::enter);
            return true;
        case 9:
            out = m.alt ? InputEvent::make_key(0, scan::alt_tab)
                : m.ctrl ? InputEvent::make_key(0, scan::ctrl_tab)
                : m.shift ? InputEvent::make_key(0, scan::tab)
                          : InputEvent::make_key(9, scan::tab);
            return true;
        case 27: out = m.alt ? InputEvent::make_key(0, scan::esc) : InputEvent::make_key(27, scan::esc); return true;
        case 8:
        case 127:
            out = m.alt ? InputEvent::make_key(0, scan::backspace)
                        : InputEvent::make_key(m.ctrl ? 0x7F : 0x08, scan::backspace);
            return true;
        default: break;
    }
    if (code >= 0x20 && code < 0x7F) {
        uint8_t ch = uint8_t(code);
        if (m.alt) {
            out = alt_key_of(ch);
        } else if (m.ctrl && std::isalpha(ch)) {
            out = InputEvent::make_key(uint8_t(ch & 0x1F), key_for_char(uint8_t(std::tolower(ch))).scan);
        } else if (m.ctrl && ch >= '@' && ch <= '_') {
            out = plain_key(uint8_t(ch & 0x1F));
        } else {
            out = plain_key(m.shift && std::islower(ch) ? uint8_t(std::toupper(ch)) : ch);
        }
        return true;
    }
    if (code >= 0x80 && code < 0x110000 && !(code >= 0xD800 && code <= 0xDFFF)) {
        out = InputEvent::of_key(pc::key_of_character(char32_t(code)));
        return true;
    }
    return false;
}

// PgUp or PgDn; with Shift alone, the front-end's own key for its view.
InputEvent page_key(const ExtendedKey& k, Modifiers m, bool back) {
    InputEvent e = extended(k, m);
    if (m.shift && !m.alt && !m.ctrl) return InputEvent::page(back, e.code);
    return e;
}

// The cursor keys, Home, End and F1-F4 by the final letter that both the SS3
// and the CSI forms end in.
bool letter_key(char final_byte, Modifiers m, std::vector<InputEvent>& out) {
    switch (final_byte) {
        case 'A': out.push_back(extended(kUp, m)); return true;
        case 'B': out.push_back(extended(kDown, m)); return true;
        case 'C': out.push_back(extended(kRight, m)); return true;
        case 'D': out.push_back(extended(kLeft, m)); return true;
        case 'H': out.push_back(extended(kHome, m)); return true;
        case 'F': out.push_back(extended(kEnd, m)); return true;
        case 'P': case 'Q': case 'R': case 'S':
            // 'P' gives 0 + 1 = F1 and 'S' gives F4. For any other letter nothing is added and
            // false is returned, so that the callers can try their own final bytes.
            out.push_back(extended(function_key(final_byte - 'P' + 1), m));
            return true;
        default: return false;
    }
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that starts none.
size_t utf8_length(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

struct CsiParams {
    char marker = 0;  // a private marker such as '?' or '>'
    long p[4] = {0, 0, 0, 0};
    // Parameters seen, empty ones included. It may go past 4, but only the first four values are
    // stored, so compare it before trusting p[].
    int count = 0;
    bool sub = false;  // within a ':' sub-parameter, which is skipped
};

// Takes one byte into the parameters and returns false when it belongs to none, which tells
// parse_csi to look at it itself. "1;5" ends with count 2 and values 1 and 5; ";5" also has count
// 2, with the first value left at 0.
bool add_param_byte(CsiParams& c, char b) {
    if (b >= '0' && b <= '9') {
        if (c.sub) return true;
        if (c.count == 0) c.count = 1;
        // A value stops growing once it reaches 1000000, so it never exceeds 9999999 and the later
        // conversions to int cannot overflow, however many digits come.
        if (c.count <= 4 && c.p[c.count - 1] < 1000000) c.p[c.count - 1] = c.p[c.count - 1] * 10 + (b - '0');
        return true;
    }
    if (b == ';') {
        if (c.count == 0) c.count = 1;
        ++c.count;
        c.sub = false;
        return true;
    }
    if (b == ':') {
        // Digits are skipped from here to the next ';', so "1:3" keeps the value 1 instead of
        // becoming 13.
        c.sub = true;
        return true;
    }
    return false;
}

}  // namespace

InputEvent InputEvent::make_key(uint8_t ch, uint8_t scan) { return of_key(pc::KeyCode{ch, scan}); }

InputEvent InputEvent::of_key(pc::KeyCode k) {
    InputEvent e;
    e.code = k;
    return e;
}

InputEvent InputEvent::move(int row, int col) {
    InputEvent e;
    e.kind = mouse_move;
    e.row = row;
    e.col = col;
    return e;
}

InputEvent InputEvent::press(pc::Button b) {
    InputEvent e;
    e.kind = mouse_press;
    e.button = b;
    return e;
}

InputEvent InputEvent::release(pc::Button b) {
    InputEvent e;
    e.kind = mouse_release;
    e.button = b;
    return e;
}

InputEvent InputEvent::page(bool back, pc::KeyCode as_key) {
    InputEvent e;
    e.kind = shift_page;
    e.back = back;
    e.code = as_key;
    return e;
}

InputEvent InputEvent::wheel_notch(bool back) {
    InputEvent e;
    e.kind = wheel;
    e.back = back;
    return e;
}

bool InputEvent::operator==(const InputEvent& o) const {
    if (kind != o.kind) return false;
    switch (kind) {
        case key: return code.ch == o.code.ch && code.scan == o.code.scan && code.original == o.code.original;
        case mouse_move: return row == o.row && col == o.col;
        case shift_page: return back == o.back && code.ch == o.code.ch && code.scan == o.code.scan;
        case wheel: return back == o.back;
        default: return button == o.button;
    }
}

std::string describe(const InputEvent& e) {
    static const char* kButtons[] = {"left", "right", "middle"};
    char text[48];
    switch (e.kind) {
        case InputEvent::key:
            if (e.code.original) std::snprintf(text, sizeof text, "key %02X/%02X U+%04X", e.code.ch, e.code.scan, unsigned(e.code.original));
            else std::snprintf(text, sizeof text, "key %02X/%02X", e.code.ch, e.code.scan);
            break;
        case InputEvent::mouse_move: std::snprintf(text, sizeof text, "move %d %d", e.row, e.col); break;
        case InputEvent::mouse_press: std::snprintf(text, sizeof text, "press %s", kButtons[int(e.button)]); break;
        case InputEvent::mouse_release: std::snprintf(text, sizeof text, "release %s", kButtons[int(e.button)]); break;
        case InputEvent::shift_page:
            std::snprintf(text, sizeof text, "Shift+%s (key %02X/%02X)", e.back ? "PgUp" : "PgDn", e.code.ch, e.code.scan);
            break;
        case InputEvent::wheel: std::snprintf(text, sizeof text, "wheel %s", e.back ? "up" : "down"); break;
    }
    return text;
}

void InputDecoder::feed(const char* data, size_t n, std::vector<InputEvent>& out) {
    buf_.append(data, n);
    size_t at = 0;
    while (at < buf_.size()) {
        size_t used = 0;
        // The parsers return incomplete before they add any event, so the same bytes can be read
        // again from the start on the next feed without repeating one. Every finished item uses at
        // least one byte, which keeps this loop moving.
        if (parse_one(std::string_view(buf_).substr(at), out, used) == Parse::incomplete) break;
        at += used;
    }
    buf_.erase(0, at);
}

void InputDecoder::timeout(std::vector<InputEvent>& out) {
    // ESC alone is the Esc key; ESC and one more byte is an Alt key ("ESC [" and
    // "ESC O" are Alt+[ and Alt+O when nothing follows). Longer broken sequences
    // and cut-off UTF-8 are dropped.
    if (buf_.size() == 1 && buf_[0] == kEsc) out.push_back(InputEvent::make_key(27, scan::esc));
    else if (buf_.size() == 2 && buf_[0] == kEsc) out.push_back(alt_key_of(uint8_t(buf_[1])));
    buf_.clear();
}

InputDecoder::Parse InputDecoder::parse_one(std::string_view s, std::vector<InputEvent>& out, size_t& used) {
    uint8_t b = uint8_t(s[0]);
    if (b == uint8_t(kEsc)) return parse_escape(s, out, used);
    if (b < 0x80) {
        out.push_back(plain_key(b));
        used = 1;
        return Parse::done;
    }
    size_t len = utf8_length(b);
    if (len == 0) {  // not a lead byte: dropped
        used = 1;
        return Parse::done;
    }
    char32_t c = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (size_t i = 1; i < len; ++i) {
        if (i >= s.size()) return Parse::incomplete;
        uint8_t cont = uint8_t(s[i]);
        if ((cont & 0xC0) != 0x80) {  // broken sequence: dropped, the byte is read anew
            used = i;
            return Parse::done;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    // An overlong form or a surrogate is no character a terminal sends: dropped.
    if (c >= 0x80 && !(c >= 0xD800 && c <= 0xDFFF)) out.push_back(InputEvent::of_key(pc::key_of_character(c)));
    used = len;
    return Parse::done;
}

InputDecoder::Parse InputDecoder::parse_escape(std::string_view s, std::vector<InputEvent>& out, size_t& used) {
    // A lone ESC may be the Esc key or the start of a sequence. Only the passing of time can tell,
    // so it is left for timeout.
    if (s.size() < 2) return Parse::incomplete;
    uint8_t next = uint8_t(s[1]);
    if (next == '[') return parse_csi(s, out, used);
    if (next == 'O') {
        if (s.size() < 3) return Parse::incomplete;
        // Older xterms put the modifier between SS3 and the key: ESC O 5 A.
        Modifiers m;
        size_t at = 2;
        // In "ESC O 5 A" the 5 means Ctrl, the key letter moves one place on, and the result is
        // Ctrl+Up.
        if (s[2] >= '1' && s[2] <= '9') {
            if (s.size() < 4) return Parse::incomplete;
            m = modifiers_of(s[2] - '0');
            at = 3;
        }
        used = at + 1;
        if (letter_key(s[at], m, out)) return Parse::done;
        switch (s[at]) {
            case 'M': out.push_back(InputEvent::make_key(0x0D, scan::enter)); break;
            default:
                // The keypad in application mode: the letters run parallel to the characters from
                // '*' to '9', so 'p' is 6 places after 'j' and gives '0'.
                if (s[at] >= 'j' && s[at] <= 'y') out.push_back(plain_key(uint8_t(s[at] - 'j' + '*')));
                break;
        }
        return Parse::done;
    }
    if (next == uint8_t(kEsc) || next >= 0x80) {  // Esc, then whatever follows on its own
        out.push_back(InputEvent::make_key(27, scan::esc));
        // Only the ESC is used up, so the next byte can start an item of its own: "ESC ESC [ A" is
        // Esc and then Up, and a high byte is decoded as UTF-8.
        used = 1;
        return Parse::done;
    }
    out.push_back(alt_key_of(next));
    used = 2;
    return Parse::done;
}

InputDecoder::Parse InputDecoder::parse_csi(std::string_view s, std::vector<InputEvent>& out, size_t& used) {
    if (s.size() < 3) return Parse::incomplete;
    if (s[2] == 'M') {  // X10 mouse: three bytes, each value + 32
        if (s.size() < 6) return Parse::incomplete;
        mouse_report(uint8_t(s[3]) - 32, uint8_t(s[4]) - 32, uint8_t(s[5]) - 32, false, out);
        used = 6;
        return Parse::done;
    }
    if (s[2] == '[') {  // the Linux console's F1..F5
        if (s.size() < 4) return Parse::incomplete;
        if (s[3] >= 'A' && s[3] <= 'E') out.push_back(extended(function_key(s[3] - 'A' + 1), {}));
        used = 4;
        return Parse::done;
    }
    CsiParams c;
    size_t i = 2;
    if (s[i] == '<' || s[i] == '?' || s[i] == '>' || s[i] == '=') c.marker = s[i++];
    for (;; ++i) {
        if (i >= kMaxSequence) break;
        if (i >= s.size()) return Parse::incomplete;
        char b = s[i];
        if (add_param_byte(c, b)) continue;
        if (b >= 0x20 && b <= 0x2F) continue;  // intermediate bytes: no key uses them
        break;
    }
    used = i + 1;
    char final_byte = i < kMaxSequence ? s[i] : 0;
    if (final_byte < 0x40 || final_byte > 0x7E) {  // not a sequence: dropped up to the odd byte
        used = i;
        return Parse::done;
    }
    Modifiers m = modifiers_of(c.count >= 2 ? int(c.p[1]) : 1);
    if (c.marker == '<') {
        if ((final_byte == 'M' || final_byte == 'm') && c.count >= 3)
            mouse_report(int(c.p[0]), int(c.p[1]), int(c.p[2]), final_byte == 'm', out);
        return Parse::done;
    }
    if (c.marker) return Parse::done;  // replies to queries: no key
    InputEvent e;
    if (letter_key(final_byte, m, out)) return Parse::done;
    switch (final_byte) {
        case 'Z': out.push_back(InputEvent::make_key(0, scan::tab)); break;
        case 'M':  // urxvt mouse: button + 32; column; row
            if (c.count >= 3) mouse_report(int(c.p[0]) - 32, int(c.p[1]), int(c.p[2]), false, out);
            break;
        case 'u':
            if (coded_key(c.p[0], m, e)) out.push_back(e);
            break;
        case '~':
            switch (c.p[0]) {
                case 1: case 7: out.push_back(extended(kHome, m)); break;
                case 2: out.push_back(extended(kIns, m)); break;
                case 3: out.push_back(extended(kDel, m)); break;
                case 4: case 8: out.push_back(extended(kEnd, m)); break;
                case 5: out.push_back(page_key(kPgUp, m, true)); break;
                case 6: out.push_back(page_key(kPgDn, m, false)); break;
                case 11: case 12: case 13: case 14: case 15:
                    out.push_back(extended(function_key(int(c.p[0]) - 10), m));
                    break;
                case 17: case 18: case 19: case 20: case 21:
                    out.push_back(extended(function_key(int(c.p[0]) - 11), m));
                    break;
                case 23: case 24: out.push_back(extended(function_key(int(c.p[0]) - 12), m)); break;
                case 27:  // modifyOtherKeys: 27; modifiers; character code
                    if (c.count >= 3 && coded_key(c.p[2], m, e)) out.push_back(e);
                    break;
                default: break;
            }
            break;
        default: break;  // focus reports and keys the PC has not
    }
    return Parse::done;
}

void InputDecoder::mouse_report(int cb, int x, int y, bool sgr_release, std::vector<InputEvent>& out) {
    if (cb < 0 || (cb & 128)) return;  // the extra buttons 8 to 11 are ignored
    if (cb & 64) {
        // Buttons 4 and 5 are the wheel turned up and down: a notch per press,
        // nothing on a release; 6 and 7 (sideways) and motion are ignored.
        if ((cb & 32) || (cb & 3) > 1 || sgr_release) return;
        out.push_back(InputEvent::move(y > 0 ? y - 1 : 0, x > 0 ? x - 1 : 0));
        out.push_back(InputEvent::wheel_notch((cb & 3) == 0));
        return;
    }
    out.push_back(InputEvent::move(y > 0 ? y - 1 : 0, x > 0 ? x - 1 : 0));
    if (cb & 32) return;  // movement, with or without buttons held
    static const pc::Button kByCode[] = {pc::Button::left, pc::Button::middle, pc::Button::right};
    int code = cb & 3;
    if (code == 3) {  // the older encodings release without naming the button
        for (pc::Button b : kByCode) {
            if (held_ & (1u << int(b))) out.push_back(InputEvent::release(b));
        }
        held_ = 0;
        return;
    }
    pc::Button b = kByCode[code];
    uint8_t bit = uint8_t(1u << int(b));
    if (sgr_release) {
        held_ = uint8_t(held_ & ~bit);
        out.push_back(InputEvent::release(b));
    } else {
        held_ = uint8_t(held_ | bit);
        out.push_back(InputEvent::press(b));
    }
}

}  // namespace front
