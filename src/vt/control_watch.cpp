/*
 * Runs each output byte through a small state machine and returns, as action bits, what the
 * terminal must do after it. step() picks the state's handling: escape_final() clears params_ and
 * inter_ and chooses what follows an ESC, the CSI state collects into them, and csi_final() acts
 * on the finished sequence. now_ is the part that save() copies to saved_ or brings back; the
 * margins and the protection flags stay outside that copy.
 */
#include "vt/control_watch.h"

#include <cstdlib>
#include <utility>
#include <vector>

namespace vt {
namespace {

constexpr uint8_t kEsc = 0x1B, kCan = 0x18, kSub = 0x1A, kBel = 0x07, kShiftOut = 0x0E, kShiftIn = 0x0F;

// The character sets libvterm knows; it ignores a designation of any other,
// so the watch does too.
bool known_set(uint8_t final) { return final == '0' || final == 'A' || final == 'B'; }

// Empty parts are kept, so the result has at least one element and callers may read ps[0]
// unchecked: "5;" gives "5" and "".
std::vector<std::string> split(const std::string& s, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = s.find(by, start);
        parts.push_back(s.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

}  // namespace

unsigned ControlWatch::step(uint8_t b) {
    // CAN and SUB abandon any sequence or string being read; what it had collected is cleared
    // after the next ESC.
    if (b == kCan || b == kSub) {
        mode_ = Mode::ground;
        return kNothing;
    }
    switch (mode_) {
        case Mode::ground:
            if (b == kEsc) {
                // REP repeats the character just before it; anything else between cancels it.
                graphic_before_ = std::exchange(graphic_last_, false);
                mode_ = Mode::escape;
            } else if (b < 0x20 || b == 0x7F) {
                control(b);
                graphic_last_ = false;
            } else {
                graphic(b);
            }
            return kNothing;
        case Mode::escape:
            return escape_final(b);
        case Mode::escape_intermediate:
            if (b < 0x20) {
                control(b);
                return kNothing;
            }
            if (b < 0x30) {
                inter_ += char(b);
                return kNothing;
            }
            mode_ = Mode::ground;
            // The intermediates '(' to '+' stand for G0 to G3, so ESC ) 0 stores '0' in sets[1].
            if (inter_.size() == 1 && inter_[0] >= '(' && inter_[0] <= '+' && known_set(b)) now_.sets[inter_[0] - '('] = char(b);
            return kNothing;
        case Mode::csi:
            if (b == kEsc) {
                mode_ = Mode::escape;
            } else if (b < 0x20) {
                control(b);
            } else if (b < 0x30) {
                inter_ += char(b);
            } else if (b < 0x40) {
                params_ += char(b);
            } else {
                mode_ = Mode::ground;
                return b < 0x7F ? csi_final(b) : kNothing;
            }
            return kNothing;
        case Mode::string:
            if (b == kBel) mode_ = Mode::ground;
            else if (b == kEsc) mode_ = Mode::string_escape;
            return kNothing;
        case Mode::string_escape:
            if (b == '\\') {
                mode_ = Mode::ground;
                return kNothing;
            }
            // An ESC ends the string even without a backslash, and this byte then belongs to a new
            // escape sequence.
            return escape_final(b);
    }
    return kNothing;
}

// Counts UTF-8 continuation bytes, so that graphic_last_ turns true only at a character's last
// byte. For E2 94 80 partial_left_ goes 2, 1, 0, and the 80 sets the flag. A stray continuation
// byte changes nothing.
void ControlWatch::graphic(uint8_t b) {
    if (b < 0x80) {
        graphic_last_ = true;
        partial_left_ = 0;
    } else if (b >= 0xC0) {  // a character's first byte
        graphic_last_ = false;
        partial_left_ = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
    } else if (partial_left_ > 0) {
        graphic_last_ = --partial_left_ == 0;
    }
}

// atoi stops at the first semicolon; a missing, zero or negative number gives the fallback.
int ControlWatch::first_parameter(int fallback) const {
    int n = std::atoi(params_.c_str());
    return n > 0 ? n : fallback;
}

void ControlWatch::control(uint8_t b) {
    if (b == kShiftOut) now_.shift = 1;
    if (b == kShiftIn) now_.shift = 0;
}

unsigned ControlWatch::escape_final(uint8_t b) {
    mode_ = Mode::ground;
    params_.clear();
    inter_.clear();
    switch (b) {
        case kEsc: mode_ = Mode::escape; return kNothing;
        case '[': mode_ = Mode::csi; return kNothing;
        case ']': case 'P': case 'X': case '^': case '_': mode_ = Mode::string; return kNothing;
        case '7': return save(false);
        case '8': return save(true);
        case 'c': return reset();
        case 'V': protect_ = true; return kProtectChanged;   // SPA
        case 'W': protect_ = false; return kProtectChanged;  // EPA
        case 'n': now_.shift = 2; return kNothing;
        case 'o': now_.shift = 3; return kNothing;
        default: break;
    }
    // A control character within the sequence takes effect at once, and the sequence goes on after
    // it.
    if (b < 0x20) {
        control(b);
        mode_ = Mode::escape;
    } else if (b < 0x30) {
        inter_ += char(b);
        mode_ = Mode::escape_intermediate;
    }
    return kNothing;
}

unsigned ControlWatch::csi_final(uint8_t b) {
    bool dec = !params_.empty() && params_[0] == '?';
    bool plain = params_.empty() || params_[0] < '<';  // no private marker
    if (b == 'p' && inter_ == "!") return reset();  // DECSTR
    if (plain && inter_ == " " && (b == '@' || b == 'A')) {
        count_ = first_parameter(1);
        return b == '@' ? kScrollLeft : kScrollRight;
    }
    if (!inter_.empty()) return kNothing;
    if (plain && b == 'm') return select_graphic_rendition();
    // graphic_before_ was set at this sequence's ESC. After "a", an SGR and then REP, the second
    // ESC found graphic_last_ already false, so the REP is dropped.
    if (plain && b == 'b') return std::exchange(graphic_before_, false) ? kNothing : kDrop;
    if (plain && b == 'r') {
        std::vector<std::string> ps = split(params_, ';');
        int top = std::atoi(ps[0].c_str()), end = ps.size() > 1 ? std::atoi(ps[1].c_str()) : 0;
        // Rows count from 1 in the sequence and from 0 here, so the last row's number is already
        // that of the row after it: 5;20 gives top_ 4 and end_ 20.
        top_ = top > 0 ? top - 1 : 0;
        end_ = end;
        return kNothing;
    }
    if (plain && (b == 'h' || b == 'l')) {
        bool before = erase_protected_;
        for (const std::string& p : split(params_, ';'))
            if (std::atoi(p.c_str()) == 6) erase_protected_ = b == 'h';  // ERM
        return erase_protected_ != before ? kProtectChanged : kNothing;
    }
    if (plain && params_.empty() && b == 's') return save(false);
    if (plain && params_.empty() && b == 'u') return save(true);
    if (!dec || (b != 'h' && b != 'l')) return kNothing;
    unsigned actions = kNothing;
    for (const std::string& p : split(params_.substr(1), ';')) {
        int n = std::atoi(p.c_str());
        if (n == 3) {
            actions |= kColumnMode;
            top_ = end_ = 0;  // the margins go with the column mode
        }
        // Setting the mode saves and resetting it restores. One sequence may name several modes,
        // so their bits are gathered: ?3;1049l gives kColumnMode with kCharsetsRestored.
        if (n == 1048 || n == 1049) actions |= save(b == 'l');
    }
    return actions;
}

unsigned ControlWatch::select_graphic_rendition() {
    bool before = now_.conceal;
    std::vector<std::string> ps = split(params_, ';');
    for (size_t i = 0; i < ps.size(); ++i) {
        const std::string& p = ps[i];
        if (p.find(':') != std::string::npos) continue;  // 38:2::r:g:b and the like: one parameter
        int n = std::atoi(p.c_str());
        if (n == 38 || n == 48 || n == 58) {  // a colour's own parameters follow
            // The colour's parameters are stepped over, or 38;5;8 would conceal the text: a 5
            // skips itself and the index, a 2 skips itself and three components.
            if (i + 1 < ps.size()) i += std::atoi(ps[i + 1].c_str()) == 5 ? 2 : std::atoi(ps[i + 1].c_str()) == 2 ? 4 : 1;
            continue;
        }
        if (n == 0) now_.conceal = false;
        if (n == 8) now_.conceal = true;
        if (n == 28) now_.conceal = false;
    }
    return now_.conceal != before ? kConcealChanged : kNothing;
}

// saved_ survives a restore, so it can be brought back repeatedly; with nothing saved it holds the
// defaults.
unsigned ControlWatch::save(bool restore) {
    if (!restore) {
        saved_ = now_;
        return kNothing;
    }
    bool before = now_.conceal;
    now_ = saved_;
    return kCharsetsRestored | (now_.conceal != before ? kConcealChanged : kNothing);
}

unsigned ControlWatch::reset() {
    bool before = now_.conceal, protected_before = protect_;
    now_ = Saved{};
    saved_ = Saved{};
    protect_ = erase_protected_ = false;
    top_ = end_ = 0;
    return (before ? kConcealChanged : kNothing) | (protected_before ? kProtectChanged : kNothing);
}

// Designates all four sets before shifting, so the result does not depend on what libvterm had.
// With '0' in G1 and shift 1 the text ends in SO.
std::string ControlWatch::charset_sequence() const {
    std::string s;
    for (int g = 0; g < 4; ++g) s += std::string("\033") + char('(' + g) + now_.sets[g];
    static const char* const kShift[4] = {"\x0f", "\x0e", "\033n", "\033o"};
    return s + kShift[now_.shift];
}

}  // namespace vt
