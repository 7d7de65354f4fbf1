/*
 * Finds a code page 437 character for a Unicode one, either loosely or strictly. cp437_for() tries
 * the exact character, then approximate(), then kSubstitute; cp437_view() goes from the exact one
 * straight to kLacking. Glyphs with a combining mark pass through compose() first, which searches
 * the letter and accent tables side by side. Those tables are indexed by the offset from the start
 * of their Unicode block, so their order must follow it.
 */
#include "vt/cp437_glyph.h"

#include <cstring>

#include "pc/hardware/cp437.h"

namespace vt {
namespace {

// The unaccented letter of U+00C0..U+00FF and U+0100..U+017F; a blank where
// there is no letter to fall back to.
constexpr char kLatin1Base[] =
    "AAAAAAAC" "EEEEIIII" "DNOOOOOx" "OUUUUYPs"
    "aaaaaaac" "eeeeiiii" "dnooooo/" "ouuuuypy";
constexpr char kLatinExtABase[] =
    "AaAaAa" "CcCcCcCc" "DdDd" "EeEeEeEeEe" "GgGgGgGg" "HhHh" "IiIiIiIiIi" "Ii" "Jj" "Kkk"
    "LlLlLlLlLl" "NnNnNnnNn" "OoOoOo" "Oo" "RrRrRr" "SsSsSsSs" "TtTtTt" "UuUuUuUuUuUu" "Ww"
    "YyY" "ZzZzZz" "s";
// The literal's closing zero is not counted. One letter missing would shift all later ones, so a
// wrong length stops the build.
static_assert(sizeof kLatin1Base - 1 == 0x40 && sizeof kLatinExtABase - 1 == 0x80);

// The accent of U+00C0..U+00FF: grave, acute, circumflex, tilde, diaeresis,
// ring, cedilla (s), or none (-). With kLatin1Base it composes a letter and a
// combining mark into the precomposed character.
constexpr char kLatin1Accent[] =
    "gactdr-sgacdgacd-tgactd--gacda--"
    "gactdr-sgacdgacd-tgactd--gacda-d";
static_assert(sizeof kLatin1Accent - 1 == 0x40);

// Zero stands for a mark the tables do not cover; compose() then leaves the base as it is.
char accent_of_mark(char32_t mark) {
    switch (mark) {
        case 0x0300: return 'g';
        case 0x0301: return 'a';
        case 0x0302: return 'c';
        case 0x0303: return 't';
        case 0x0308: return 'd';
        case 0x030A: return 'r';
        case 0x0327: return 's';
        default: return 0;
    }
}

// Looks for the index where letter and accent both match: 'e' with U+0301 meets at 29h and gives
// U+00E9. A pair that is not in the tables loses its mark and keeps the base.
char32_t compose(char32_t base, char32_t mark) {
    char accent = accent_of_mark(mark);
    if (!accent || base >= 0x80) return base;
    for (int i = 0; i < 0x40; ++i)
        if (kLatin1Base[i] == char(base) && kLatin1Accent[i] == accent) return char32_t(0xC0 + i);
    return base;
}

// A range of code points shown as one stand-in character.
struct Approx {
    // Both ends belong to the range.
    char32_t first, last, as;
};

constexpr Approx kApprox[] = {
    // Heavy, dashed and rounded lines as the light line of the same shape.
    {0x2501, 0x2501, 0x2500}, {0x2503, 0x2503, 0x2502}, {0x2504, 0x2505, 0x2500},
    {0x2506, 0x2507, 0x2502}, {0x2508, 0x2509, 0x2500}, {0x250A, 0x250B, 0x2502},
    {0x250D, 0x250F, 0x250C}, {0x2511, 0x2513, 0x2510}, {0x2515, 0x2517, 0x2514},
    {0x2519, 0x251B, 0x2518}, {0x251D, 0x2523, 0x251C}, {0x2525, 0x252B, 0x2524},
    {0x252D, 0x2533, 0x252C}, {0x2535, 0x253B, 0x2534}, {0x253D, 0x254B, 0x253C},
    {0x254C, 0x254D, 0x2500}, {0x254E, 0x254F, 0x2502}, {0x256D, 0x256D, 0x250C},
    {0x256E, 0x256E, 0x2510}, {0x256F, 0x256F, 0x2518}, {0x2570, 0x2570, 0x2514},
    {0x2571, 0x2571, '/'}, {0x2572, 0x2572, '\\'}, {0x2573, 0x2573, 'X'},
    {0x2574, 0x2574, 0x2500}, {0x2575, 0x2575, 0x2502}, {0x2576, 0x2576, 0x2500},
    {0x2577, 0x2577, 0x2502}, {0x2578, 0x2578, 0x2500}, {0x2579, 0x2579, 0x2502},
    {0x257A, 0x257A, 0x2500}, {0x257B, 0x257B, 0x2502}, {0x257C, 0x257C, 0x2500},
    {0x257D, 0x257D, 0x2502}, {0x257E, 0x257E, 0x2500}, {0x257F, 0x257F, 0x2502},
    // Block elements as the nearest half or full block.
    {0x2581, 0x2586, 0x2584}, {0x2587, 0x258A, 0x2588}, {0x258B, 0x258F, 0x258C},
    {0x2594, 0x2594, 0x2580}, {0x2595, 0x2595, 0x2590}, {0x2596, 0x2597, 0x2584},
    {0x2598, 0x2598, 0x2580}, {0x2599, 0x2599, 0x2588}, {0x259A, 0x259A, 0x2592},
    {0x259B, 0x259C, 0x2588}, {0x259D, 0x259D, 0x2580}, {0x259E, 0x259E, 0x2592},
    {0x259F, 0x259F, 0x2588},
    // Small shapes and arrows.
    {0x25AA, 0x25AB, 0x25A0}, {0x25CF, 0x25CF, 0x2022}, {0x25C6, 0x25C6, 0x2666},
    {0x25B6, 0x25B6, 0x25BA}, {0x25B8, 0x25B8, 0x25BA}, {0x25C0, 0x25C0, 0x25C4},
    {0x25C2, 0x25C2, 0x25C4}, {0x25B4, 0x25B4, 0x25B2}, {0x25BE, 0x25BE, 0x25BC},
    {0x21D0, 0x21D0, 0x2190}, {0x21D2, 0x21D2, 0x2192}, {0x2713, 0x2714, 0x221A},
    {0x2717, 0x2718, 'x'},
    // Typographic punctuation as its typewriter form.
    {0x2010, 0x2015, '-'}, {0x2018, 0x201B, '\''}, {0x201C, 0x201F, '"'},
    {0x2026, 0x2026, '.'}, {0x2032, 0x2032, '\''}, {0x2033, 0x2033, '"'},
    {0x2039, 0x2039, '<'}, {0x203A, 0x203A, '>'}, {0x2043, 0x2043, '-'},
    {0x2212, 0x2212, '-'}, {0x00B4, 0x00B4, '\''}, {0x00A8, 0x00A8, '"'},
    {0x00B8, 0x00B8, ','}, {0x00AF, 0x00AF, '-'}, {0x00A9, 0x00A9, 'c'},
    {0x00AE, 0x00AE, 'r'}, {0x2122, 0x2122, 'T'}, {0x00B9, 0x00B9, '1'},
    {0x00B3, 0x00B3, '3'}, {0x03B2, 0x03B2, 0x00DF}, {0x03BC, 0x03BC, 0x00B5},
    {0x3000, 0x3000, ' '},
};

int approximate(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return int(c - 0xFEE0);  // full-width ASCII
    // The two letter blocks return before kApprox is searched, so an entry there for U+00C0 to
    // U+017F would have no effect.
    if (c >= 0xC0 && c < 0x100) return kLatin1Base[c - 0xC0];
    if (c >= 0x100 && c < 0x180) return kLatinExtABase[c - 0x100];
    for (const Approx& a : kApprox)
        if (c >= a.first && c <= a.last) return a.as < 0x80 ? int(a.as) : pc::unicode_to_cp437(a.as);
    return -1;
}

}  // namespace

uint8_t cp437_for(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return uint8_t(c);
    // A zero is an empty cell and shows as a blank.
    if (c == 0) return ' ';
    int code = pc::unicode_to_cp437(c);
    // Approximating only after the exact lookup fails lets é keep its own code, while À, which
    // code page 437 lacks, becomes A.
    if (code < 0) code = approximate(c);
    return code < 0 ? kSubstitute : uint8_t(code);
}

char32_t composed_glyph(const uint32_t* chars, size_t count) {
    if (count == 0) return ' ';
    char32_t c = chars[0];
    // Only the first mark is composed; further ones are ignored, and a zero in its place means
    // there is none.
    if (count > 1 && chars[1] != 0) c = compose(c, chars[1]);
    return c;
}

uint8_t cp437_for_glyph(const uint32_t* chars, size_t count) { return cp437_for(composed_glyph(chars, count)); }

uint8_t cp437_view(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return uint8_t(c);
    if (c == 0) return ' ';
    // No approximation here, so À gives kLacking where cp437_for() gives A.
    int code = pc::unicode_to_cp437(c);
    return code < 0 ? kLacking : uint8_t(code);
}

}  // namespace vt
