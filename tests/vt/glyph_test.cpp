/*
 * Pins the mapping from Unicode to code page 437 bytes. One table drives vt::cp437_for with single
 * characters, the other drives vt::cp437_for_glyph with a letter and a combining mark. The checks
 * are EXPECTs, so a wrong entry is reported with its code point and the rows after it still run.
 */
#include <gtest/gtest.h>

#include "vt/cp437_glyph.h"

namespace {

struct GlyphCase {
    char32_t c;
    uint8_t cp437;
};

TEST(Cp437Glyph, ExactNearestOrSubstitute) {
    const GlyphCase cases[] = {
        {U'A', 'A'}, {U'ä', 0x84}, {U'Ä', 0x8E}, {U'ö', 0x94}, {U'ü', 0x81}, {U'ß', 0xE1},
        {U'é', 0x82}, {U'─', 0xC4}, {U'│', 0xB3}, {U'╔', 0xC9}, {U'╬', 0xCE}, {U'░', 0xB0},
        {U'━', 0xC4}, {U'┃', 0xB3}, {U'┏', 0xDA}, {U'╋', 0xC5}, {U'╭', 0xDA}, {U'╯', 0xD9},
        {U'┄', 0xC4}, {U'▁', 0xDC}, {U'▉', 0xDB}, {U'▏', 0xDD}, {U'À', 'A'}, {U'Ø', 'O'},
        {U'ł', 'l'}, {U'Ž', 'Z'}, {U'“', '"'}, {U'’', '\''}, {U'–', '-'}, {U'✓', 0xFB},
        {U'Ａ', 'A'}, {U'\u00A0', 0xFF}, {U'€', vt::kSubstitute}, {U'日', vt::kSubstitute},
        {U'😀', vt::kSubstitute}, {0, ' '},
    };
    for (const GlyphCase& g : cases)
        EXPECT_EQ(vt::cp437_for(g.c), g.cp437) << "U+" << std::hex << uint32_t(g.c);
}

TEST(Cp437Glyph, LetterAndCombiningMarkComposeToThePrecomposedCharacter) {
    struct Combined {
        uint32_t chars[2];
        uint8_t cp437;
    };
    const Combined cases[] = {
        {{'a', 0x0308}, 0x84}, {{'U', 0x0308}, 0x9A}, {{'e', 0x0301}, 0x82}, {{'n', 0x0303}, 0xA4},
        {{'c', 0x0327}, 0x87}, {{'A', 0x030A}, 0x8F}, {{'o', 0x0302}, 0x93},
        {{'E', 0x0301}, 0x90},  // É
        {{'I', 0x0301}, 'I'},   // Í: no such letter in code page 437
        {{'x', 0x0308}, 'x'},   // no precomposed letter at all
        {{'a', 0x20DD}, 'a'},   // a mark that is not an accent
    };
    for (const Combined& g : cases)
        EXPECT_EQ(vt::cp437_for_glyph(g.chars, 2), g.cp437) << char(g.chars[0]) << " + U+" << std::hex << g.chars[1];
}

}  // namespace
