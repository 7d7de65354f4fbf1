// libFuzzer target for the terminal's input decoder. The input (after its
// first byte) is what a terminal sends, in bursts: a byte FFh stands for a
// pause longer than the escape delay, where the front-end lets the decoder
// take what is pending, and so does the input's end. (FFh is no UTF-8, so
// only an X10 mouse report at cell 223 would hold one.) Within a burst the
// bytes may come in any pieces: the decoder must give the same events whether
// each burst comes whole, in pieces whose lengths the first byte's pattern
// gives, or byte by byte; and every mouse cell it gives lies on or right of
// and below the screen's origin.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "front/terminal_input.h"

namespace {

constexpr uint8_t kPause = 0xFF;

// Piece lengths of 1 to 8 bytes, repeating with the pattern byte.
struct Pieces {
    uint8_t pattern;
    unsigned turn = 0;
    size_t next() { return size_t(1 + ((pattern >> (turn++ % 6)) & 7)); }
};

enum class Feeding { whole, in_pieces, byte_by_byte };

std::vector<front::InputEvent> decode(const uint8_t* data, size_t size, Feeding how, uint8_t pattern) {
    front::InputDecoder decoder;
    std::vector<front::InputEvent> out;
    Pieces pieces{pattern};
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t burst = 0;
    for (size_t i = 0; i <= size; ++i) {
        if (i < size && data[i] != kPause) continue;
        for (size_t at = burst; at < i;) {
            size_t n = how == Feeding::whole ? i - at : how == Feeding::byte_by_byte ? 1 : pieces.next();
            if (n > i - at) n = i - at;
            decoder.feed(bytes + at, n, out);
            at += n;
        }
        if (decoder.pending()) decoder.timeout(out);
        burst = i + 1;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pattern = data[0];
    ++data;
    --size;
    std::vector<front::InputEvent> whole = decode(data, size, Feeding::whole, pattern);
    if (decode(data, size, Feeding::in_pieces, pattern) != whole) __builtin_trap();
    if (decode(data, size, Feeding::byte_by_byte, pattern) != whole) __builtin_trap();
    for (const front::InputEvent& e : whole)
        if (e.kind == front::InputEvent::mouse_move && (e.row < 0 || e.col < 0)) __builtin_trap();
    return 0;
}
