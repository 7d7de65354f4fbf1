/*
 * Follows the keys a program reads and keeps the line they spell in one record per process. Key
 * reads and mouse presses move its phase on, and the text is handed out only while it is being
 * typed or has just ended. Text and originals change together, so an index means the same
 * character in both.
 */
#include "pc/hardware/typed_text.h"

#include "pc/core/state.h"
#include "pc/hardware/scan_codes.h"

namespace pc {
namespace {

enum class Phase { none, typing, ended, unordered };

struct Typed {
    Phase phase = Phase::none;
    TypedText text;
};

Typed& typed() {
    static Typed t;
    return t;
}

// Shift needs no test: for these six keys its code equals the plain one.
bool moves_within_line(uint8_t scan) {
    for (const scan::Modified& m : {scan::kLeft, scan::kRight, scan::kHome, scan::kEnd, scan::kIns, scan::kDel})
        if (scan == m.plain || scan == m.ctrl) return true;
    return false;
}

bool is_extended(KeyCode k) { return k.ch == 0 || (k.ch == 0xE0 && k.scan != 0); }

void add(Typed& t, KeyCode k) {
    // An unordered text goes on growing but stays unusable; only after none or ended does a
    // character start afresh.
    if (t.phase != Phase::typing && t.phase != Phase::unordered) {
        t.text = TypedText{};
        t.phase = Phase::typing;
    }
    if (t.text.text.size() >= kMaxTypedText) {
        t.text.text.erase(0, 1);
        t.text.originals.erase(t.text.originals.begin());
    }
    t.text.text += char(k.ch);
    t.text.originals.push_back(k.original);
}

uint64_t next_serial() { return __atomic_add_fetch(&state().kept.last_serial, 1, __ATOMIC_RELAXED); }

}  // namespace

void note_key_read(KeyCode k) {
    Typed& t = typed();
    bool open = t.phase == Phase::typing || t.phase == Phase::unordered;
    if (!is_extended(k) && k.ch >= 0x20 && k.ch != 0x7F) {
        add(t, k);
        t.text.serial = next_serial();
    } else if (!is_extended(k) && k.ch == '\b' && open) {
        if (!t.text.text.empty()) {
            t.text.text.pop_back();
            t.text.originals.pop_back();
        }
        t.text.serial = next_serial();
    } else if (!is_extended(k) && (k.ch == '\r' || k.ch == '\n' || k.ch == 0x1B) && t.phase == Phase::typing) {
        // Enter after Left, or a second Enter, does not get here but falls through to none.
        t.phase = Phase::ended;
    } else if (is_extended(k) && moves_within_line(k.scan) && open) {
        t.phase = Phase::unordered;
    } else {
        t.phase = Phase::none;
    }
}

void note_mouse_press() {
    Typed& t = typed();
    // A second click finds the phase ended and so drops the text.
    t.phase = t.phase == Phase::typing ? Phase::ended : Phase::none;
}

const TypedText* typed_text() {
    const Typed& t = typed();
    return t.phase == Phase::typing || t.phase == Phase::ended ? &t.text : nullptr;
}

void forget_typed_text() { typed() = Typed{}; }

}  // namespace pc
