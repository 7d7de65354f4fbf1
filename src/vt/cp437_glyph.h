// The code page 437 character a terminal glyph is shown as on the PC screen.
#pragma once
#include <cstddef>
#include <cstdint>

namespace vt {

// What a cell shows when no code page 437 character comes near the glyph.
constexpr uint8_t kSubstitute = '?';

// `chars` is one glyph as the terminal emulation delivers it: a base character
// followed by up to `count` - 1 combining marks. The exact character when code
// page 437 has it, else the nearest one (a letter without its accent, a light
// line for a heavy one), else kSubstitute.
uint8_t cp437_for_glyph(const uint32_t* chars, size_t count);
uint8_t cp437_for(char32_t c);

// What video memory holds for a character code page 437 lacks: the DOS view
// of a host program's output is exact or this.
constexpr uint8_t kLacking = 0xFE;  // the small square

// The character a glyph stands for: its base with a combining accent composed
// where that gives a precomposed letter.
char32_t composed_glyph(const uint32_t* chars, size_t count);
// The DOS view of a character: the code page 437 character, kLacking when code
// page 437 has none.
uint8_t cp437_view(char32_t c);

}  // namespace vt
