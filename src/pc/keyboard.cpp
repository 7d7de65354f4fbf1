// The BIOS keyboard buffer: (character, scan code) pairs in arrival order.
#include "pc/machine.h"

namespace pc {

bool key_push(uint8_t ch, uint8_t scan) {
    KeyboardState& k = state().keyboard;
    if (k.count >= kKeyBufferSize) return false;  // a full buffer drops the key, as the BIOS does
    k.keys[(k.head + k.count) % kKeyBufferSize] = KeyCode{ch, scan};
    ++k.count;
    return true;
}

bool key_waiting() { return state().keyboard.count > 0; }

KeyCode key_pop() {
    KeyboardState& k = state().keyboard;
    if (k.count == 0) fault("a key was taken from an empty keyboard buffer");
    KeyCode key = k.keys[k.head];
    k.head = uint16_t((k.head + 1) % kKeyBufferSize);
    --k.count;
    return key;
}

}  // namespace pc
