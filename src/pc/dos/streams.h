// DOS text streams over host files, the seam's fopen and its kin
// (dos/streams.cpp).
#pragma once

namespace dos {
struct FILE;
}

namespace pc {

// Closes every stream the program left open, as DOS does at its end.
void close_all_streams();

// What a stream opened for reading reads: a UTF-8 file as its code page 437
// text, and whether that text holds a character code page 437 lacks (the
// small square for another character).
struct StreamText {
    bool utf8 = false;
    bool lacking = false;
};
StreamText stream_text(const dos::FILE* f);

}  // namespace pc
