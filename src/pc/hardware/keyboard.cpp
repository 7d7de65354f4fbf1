// The BIOS keyboard buffer: (character, scan code) pairs in arrival order.
#include "pc/hardware/keyboard.h"

#include "pc/core/fault.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"
#include "pc/hardware/cp437.h"

namespace pc {
namespace {

constexpr uint8_t kNoCharacter = 0xFE;

bool is_control_code(int code) { return code < 0x20 || code == 0x7F; }

}  // namespace

KeyCode key_of_character(char32_t c) {
    int code = c < 0x80 ? int(c) : unicode_to_cp437(c);
    if (c >= 0x80 && (code < 0 || is_control_code(code))) return KeyCode{kNoCharacter, 0, c};
    return KeyCode{uint8_t(code < 0 ? kNoCharacter : code), 0};
}

bool key_push(KeyCode key) {
    KeyboardState& k = state().keyboard;
    uint16_t head = within(k.head, kKeyHeadBound), count = within(k.count, kKeyCountBound);
    if (count >= kKeyBufferSize) return false;  // a full buffer drops the key, as the BIOS does
    k.keys[(head + count) % kKeyBufferSize] = key;
    k.count = uint16_t(count + 1);
    return true;
}

bool key_waiting() { return within(state().keyboard.count, kKeyCountBound) > 0; }

KeyCode key_pop() {
    KeyboardState& k = state().keyboard;
    uint16_t head = within(k.head, kKeyHeadBound), count = within(k.count, kKeyCountBound);
    if (count == 0) fault("a key was taken from an empty keyboard buffer");
    KeyCode key = k.keys[head];
    k.head = uint16_t((head + 1) % kKeyBufferSize);
    k.count = uint16_t(count - 1);
    // Every program of the terminal can write the buffer: only a character
    // the terminal's key FEh could have stood for is taken.
    if (key.original != 0 && (key.ch != kNoCharacter || key.scan != 0 || key.original > 0x10FFFF ||
                              (key.original >= 0xD800 && key.original <= 0xDFFF) ||
                              key_of_character(key.original).original != key.original))
        key.original = 0;
    return key;
}

}  // namespace pc
