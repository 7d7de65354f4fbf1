// The text a program of the PC has just typed, with the characters its FEh
// keys stand for. The options dialog and the interpreter's prompt read a line
// a key at a time; the line they make of it goes on to a command, where the
// characters code page 437 lacks are put back (dos/kept_characters.h). Each
// program keeps its own: the keys it read itself.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "pc/core/state.h"

namespace pc {

struct TypedText {
    std::string text;                // code page 437, as the program read it
    std::vector<char32_t> originals; // one for each character of text: 0, or what its FEh stands for
    uint64_t serial = 0;             // when it changed last, counted with the PC's kept lines (State::kept)
};

// The most characters kept; before more, the oldest go.
constexpr size_t kMaxTypedText = 128;

// Every key a program reads (getch) goes by here. A character adds to the
// text (after an ended text it starts a new one); Backspace takes its last
// character back; Enter, Esc or a click end it. A key that moves within a
// line (Left, Right, Home, End, Ins, Del) leaves the order of its characters
// unknown: such a text is of no use. Any other key, or anything after an
// ended text, makes it stale.
void note_key_read(KeyCode k);
// A mouse button pressed, delivered to the program.
void note_mouse_press();

// The text being typed, or the one that ended last with nothing read since;
// nullptr when there is none of use.
const TypedText* typed_text();

// Forgets what was typed (a test's fresh start).
void forget_typed_text();

}  // namespace pc
