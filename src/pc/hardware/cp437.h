// Code page 437 and Unicode, both ways.
#pragma once
#include <cstdint>
#include <string>

namespace pc {

// The Unicode character shown for a code page 437 byte (00h-1Fh and 7Fh as the
// graphic characters a PC's screen shows for them).
char32_t cp437_to_unicode(uint8_t code);
std::string cp437_to_utf8(uint8_t code);
// The code page 437 byte for a Unicode character, or -1 when it has none.
int unicode_to_cp437(char32_t c);
void append_utf8(std::string& out, char32_t c);
// Decodes one UTF-8 sequence from the front of `s`; returns the bytes used, 0
// when the sequence is incomplete, and sets `c` to U+FFFD for a malformed one.
size_t decode_utf8(const std::string& s, size_t at, char32_t& c);

}  // namespace pc
