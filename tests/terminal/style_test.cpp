#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

#include "front/terminal_style.h"
#include "pc/hardware/cp437.h"

using front::Style;
using front::style_of;
using front::terminal_colour;

TEST(Cp437OnTheTerminal, EveryCodeIsOneSingleWidthCharacterOfItsOwn) {
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    std::set<char32_t> seen;
    for (int code = 1; code < 256; ++code) {
        char32_t u = pc::cp437_to_unicode(uint8_t(code));
        EXPECT_EQ(wcwidth(wchar_t(u)), 1) << "code " << code << " would shift the rest of its row";
        EXPECT_TRUE(seen.insert(u).second) << "code " << code << " looks like another";
        EXPECT_EQ(pc::unicode_to_cp437(u), code);
    }
    EXPECT_EQ(pc::cp437_to_unicode(0x00), U' ');  // the PC shows 00h as a blank
    struct Known {
        uint8_t code;
        char32_t shown;
    } known[] = {{0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x1E, U'\u25B2'}, {0x7F, U'\u2302'},
                 {0x81, U'\u00FC'}, {0x84, U'\u00E4'}, {0x94, U'\u00F6'}, {0xE1, U'\u00DF'},
                 {0xB3, U'\u2502'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'}, {0xFF, U'\u00A0'}};
    for (const Known& k : known) EXPECT_EQ(pc::cp437_to_unicode(k.code), k.shown) << int(k.code);
}

TEST(AttributesOnTheTerminal, CgaColoursBecomeTheTerminalsNumbers) {
    // CGA: black blue green cyan red magenta brown grey; terminals: black red
    // green yellow blue magenta cyan white; the bright half likewise.
    const uint8_t expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t cga = 0; cga < 16; ++cga) EXPECT_EQ(terminal_colour(cga), expected[cga]) << int(cga);
}

TEST(AttributesOnTheTerminal, ColourAdapterTakesForegroundBackgroundAndBlink) {
    struct Case {
        uint8_t attr;
        Style want;
    } table[] = {
        {0x07, {7, 0, false, false}},   // light grey on black
        {0x1E, {11, 4, false, false}},  // yellow on blue
        {0x50, {0, 5, false, false}},   // the pointer: black on magenta
        {0x20, {0, 2, false, false}},   // the highlight bar: black on green
        {0x06, {3, 0, false, false}},   // the frames: brown
        {0x4F, {15, 1, false, false}},  // white on red
        {0x8F, {15, 0, true, false}},   // bit 7 blinks; the background stays dark
        {0xF0, {0, 7, true, false}},
        {0x01, {4, 0, false, false}},   // blue, not underlined, on a colour adapter
    };
    for (const Case& c : table) EXPECT_EQ(style_of(c.attr, false), c.want) << std::hex << int(c.attr);
}

TEST(AttributesOnTheTerminal, MonochromeAdapterKnowsInvisibleReverseUnderlineAndIntensity) {
    struct Case {
        uint8_t attr;
        Style want;
    } table[] = {
        {0x07, {7, 0, false, false}},   // normal
        {0x0F, {15, 0, false, false}},  // high intensity
        {0x01, {7, 0, false, true}},    // underline
        {0x09, {15, 0, false, true}},   // bright underline
        {0x70, {0, 7, false, false}},   // reverse video
        {0x78, {0, 7, false, false}},
        {0x00, {0, 0, false, false}},   // invisible
        {0x08, {0, 0, false, false}},
        {0x88, {0, 0, true, false}},
        {0x87, {7, 0, true, false}},    // blinking
        {0x1E, {15, 0, false, false}},  // any other background shows as normal
        {0x50, {7, 0, false, false}},
        {0x20, {7, 0, false, false}},
    };
    for (const Case& c : table) EXPECT_EQ(style_of(c.attr, true), c.want) << std::hex << int(c.attr);
}
