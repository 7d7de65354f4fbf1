// The BIOS keyboard buffer: (character, scan code) pairs in arrival order.
#include "pc/hardware/keyboard.h"

#include "pc/core/fault.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"

namespace pc {

bool key_push(uint8_t ch, uint8_t scan) {
    KeyboardState& k = state().keyboard;
    uint16_t head = within(k.head, kKeyHeadBound), count = within(k.count, kKeyCountBound);
    if (count >= kKeyBufferSize) return false;  // a full buffer drops the key, as the BIOS does
    k.keys[(head + count) % kKeyBufferSize] = KeyCode{ch, scan};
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
    return key;
}

}  // namespace pc
