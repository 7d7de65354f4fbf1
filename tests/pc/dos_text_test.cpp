// UTF-8 text as the PC's programs read it, and the PC's text as the host's
// commands take it.
#include <gtest/gtest.h>

#include "pc/dos/text.h"

namespace {

// The result tells whether the bytes were converted, so plain ASCII gives false although it is
// valid UTF-8. A leading byte order mark settles the question: the malformed \x94 behind one
// becomes \xFE, while without a mark one bad sequence rejects the whole text, even with good ones
// beside it.
TEST(Utf8AsCp437, WhichBytesAreUtf8AndWhatTheyBecome) {
    struct Case {
        const char* what;
        // The literals are split where a hex escape meets a letter from a to f: "\xE1e" would be
        // read as one escape, not as the byte E1 and the letter e.
        std::string bytes;
        bool utf8;
        std::string cp437;  // when utf8
    } cases[] = {
        {"ASCII alone is code page 437 already", "hauptmenu:\r\nEins\r\n", false, ""},
        {"code page 437 umlauts are no UTF-8", "Gr\x94\xE1" "e\r\n", false, ""},
        {"umlauts and sharp s", "Gr\xC3\xB6\xC3\x9F" "e \xC3\x9C" "bersicht\n", true, "Gr\x94\xE1" "e \x9A" "bersicht\n"},
        {"a byte order mark is left out", "\xEF\xBB\xBFhauptmenu:\n", true, "hauptmenu:\n"},
        {"a byte order mark alone", "\xEF\xBB\xBF", true, ""},
        {"characters code page 437 lacks", "\xE2\x80\x9EZitat\xE2\x80\x9C \xE2\x80\x93 5 \xE2\x82\xAC", true,
         "\xFEZitat\xFE \xFE 5 \xFE"},
        {"box drawing and Greek", "\xE2\x95\x94\xE2\x95\x90\xCE\xB1\xE2\x94\x82", true, "\xC9\xCD\xE0\xB3"},
        {"what code page 437 holds at a control's place stays text: \xC2\xA7 and \xC2\xB6",
         "\xC2\xA7 1 \xC2\xB6", true, "\x15 1 \x14"},
        {"but never a line break, tab, bell, backspace or Ctrl-Z",
         "\xE2\x97\x99\xE2\x97\x8B\xE2\x80\xA2\xE2\x97\x98\xE2\x86\x92\xE2\x99\xAA.", true, "\xFE\xFE\xFE\xFE\xFE\xFE."},
        {"ASCII controls stay as they are", "a\tb\x1A" "c\xC3\xA4\r\n", true, "a\tb\x1A" "c\x84\r\n"},
        {"the rare code page 437 pair that is UTF-8 reads as its character", "\xC3\x84", true, "\x8E"},
        {"an overlong form is no UTF-8", "\xC0\x80" "\xC3\xA4", false, ""},
        {"a surrogate is no UTF-8", "\xED\xA0\x80" "\xC3\xA4", false, ""},
        {"beyond U+10FFFF is no UTF-8", "\xF4\x90\x80\x80", false, ""},
        {"a sequence cut short is no UTF-8", "\xC3\xA4\xC3", false, ""},
        {"a malformed byte after a byte order mark", "\xEF\xBB\xBF" "a\x94" "b", true, "a\xFE" "b"},
        {"four-byte characters", "\xF0\x9F\x98\x80!", true, "\xFE!"},
    };
    for (const Case& c : cases) {
        // The preset text shows two things: a rejected input must leave the output alone, and a
        // lone byte order mark must really empty it.
        std::string out = "untouched";
        EXPECT_EQ(pc::utf8_as_cp437(c.bytes, out), c.utf8) << c.what;
        EXPECT_EQ(out, c.utf8 ? c.cp437 : "untouched") << c.what;
    }
}

TEST(Cp437LineToUtf8, TheHostGetsTheCharactersTheLineStandsFor) {
    struct Case {
        std::string line, host;
    } cases[] = {
        {"echo Gr\x94\xE1" "e", "echo Gr\xC3\xB6\xC3\x9F" "e"},
        {"grep \x15 1 gesetz.txt", "grep \xC2\xA7 1 gesetz.txt"},
        {"a\tb", "a\tb"},
        {"\xFE\xC9\xCD", "\xE2\x96\xA0\xE2\x95\x94\xE2\x95\x90"},
        {"printf 'x\\n' | sort", "printf 'x\\n' | sort"},
    };
    for (const Case& c : cases) EXPECT_EQ(pc::cp437_line_to_utf8(c.line), c.host) << c.line;
    // The way back works for FE as well, since U+25A0 is that byte's own character: FE C9 CD gives
    // E2 96 A0 E2 95 94 E2 95 90 and then FE C9 CD again. The ASCII lines are skipped, because
    // utf8_as_cp437 returns false for them.
    for (const Case& c : cases) {
        std::string back;
        if (pc::utf8_as_cp437(c.host, back)) {
            EXPECT_EQ(back, c.line) << "round trip of " << c.line;
        }
    }
}

}  // namespace
