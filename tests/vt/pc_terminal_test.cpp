// The terminal drawn into video memory: where output lands, scrolling, the
// cursor, the alternate screen, and the bytes keys and the mouse send.
#include <cstring>

#include "front/host_text.h"
#include "pc/core/state.h"
#include "pc/hardware/scan_codes.h"
#include "pc/hardware/video.h"
#include "tests/support/pc_test.h"
#include "vt/pc_terminal.h"

namespace {

class PcTerminalTest : public testing_pc::PcTest {
protected:
    void feed(vt::PcTerminal& t, const std::string& s) { t.feed(s.data(), s.size()); }
    // Puts characters straight into video memory, as a DOS program would, without a terminal and
    // without touching the attributes.
    void write_row(int row, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) pc::active_page()[(row * 80 + int(i)) * 2] = uint8_t(text[i]);
    }
    std::string trimmed(int row) const {
        std::string s = row_text(row);
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
};

TEST_F(PcTerminalTest, OutputContinuesAtTheBiosCursorBelowWhatIsOnTheScreen) {
    write_row(0, "frueher");
    write_row(3, "C:\\>");
    // The cursor is placed before the terminal is made, because the terminal takes its starting
    // position from it.
    pc::state().video.cursor_row = 3;
    pc::state().video.cursor_col = 4;
    vt::PcTerminal term;
    feed(term, "dir\r\nzwei");
    EXPECT_EQ(trimmed(0), "frueher");
    EXPECT_EQ(trimmed(3), "C:\\>dir");
    EXPECT_EQ(trimmed(4), "zwei");
    EXPECT_EQ(pc::state().video.cursor_row, 4);
    EXPECT_EQ(pc::state().video.cursor_col, 4);
}

TEST_F(PcTerminalTest, ALineFeedOnTheLastRowScrollsThePcScreen) {
    for (int r = 0; r < 25; ++r) write_row(r, "Zeile " + std::to_string(r));
    pc::set_cursor(24, 8);
    vt::PcTerminal term;
    // The cursor is on row 24, so the line feed has to scroll: each row moves up by one and the
    // new text gets the freed row.
    feed(term, "\r\nneu");
    EXPECT_EQ(trimmed(0), "Zeile 1");
    EXPECT_EQ(trimmed(23), "Zeile 24");
    EXPECT_EQ(trimmed(24), "neu");
    EXPECT_EQ(pc::state().video.cursor_row, 24);
}

// Row numbers in the sequences count from 1, those in the checks from 0. The line feed drops
// "Zeile 3" at the region's top and frees row 5, while rows 2 and 6 outside it stay.
TEST_F(PcTerminalTest, ScrollRegionsAndInsertedCharactersMoveOnlyTheirCells) {
    for (int r = 0; r < 25; ++r) write_row(r, "Zeile " + std::to_string(r));
    vt::PcTerminal term;
    // Region rows 3-5 (1-based 4-6): a line feed at its bottom scrolls only it.
    feed(term, "\033[4;6r\033[6;1H\n\033[r");
    EXPECT_EQ(trimmed(2), "Zeile 2");
    EXPECT_EQ(trimmed(3), "Zeile 4");
    EXPECT_EQ(trimmed(4), "Zeile 5");
    EXPECT_EQ(trimmed(5), "");
    EXPECT_EQ(trimmed(6), "Zeile 6");
    feed(term, "\033[8;1H\033[2@");  // two blanks inserted at the start of row 7
    EXPECT_EQ(trimmed(7), "  Zeile 7");
    feed(term, "\033[8;1H\033[4P");  // four characters deleted
    // The four are the two inserted blanks and "Ze", which leaves "ile 7".
    EXPECT_EQ(trimmed(7), "ile 7");
}

TEST_F(PcTerminalTest, ClearingLeavesEveryCellBlankWithTheNormalAttribute) {
    for (int r = 0; r < 25; ++r) write_row(r, "xxxxxxxxxxxxxxxxxxxxxxxx");
    vt::PcTerminal term;
    feed(term, "\033[H\033[2J");
    for (int r = 0; r < 25; ++r) EXPECT_EQ(trimmed(r), "") << r;
    EXPECT_EQ(attr(10, 10), 0x07);
    EXPECT_EQ(pc::state().video.cursor_row, 0);
    EXPECT_EQ(pc::state().video.cursor_col, 0);
}

TEST_F(PcTerminalTest, TheAlternateScreenGivesBackTheMainScreenWhenLeft) {
    write_row(0, "vorher");
    vt::PcTerminal term;
    // Mode 1049 changes to a blank alternate screen and keeps the main one, so the earlier text
    // has to vanish here and return at the end.
    feed(term, "\033[?1049h");
    EXPECT_EQ(trimmed(0), "");
    feed(term, "\033[HVOLLBILD");
    EXPECT_EQ(trimmed(0), "VOLLBILD");
    feed(term, "\033[?1049l");
    EXPECT_EQ(trimmed(0), "vorher");
}

// The front-end's record of a cell, kept beside video memory; the tests compare the two.
const front::HostCell& host(int row, int col) { return front::host_screen().at(row, col); }

// Video memory gets the DOS view of each character, the front-end's record
// the character itself.
struct ViewCase {
    const char* name;
    const char* printed;
    // Both lists have one entry per cell, not per character printed: a wide character takes two, a
    // letter with its accent one. They must be equally long, since the test indexes `host` by the
    // size of `dos`.
    std::vector<uint8_t> dos;    // the cells' characters in video memory
    std::vector<char32_t> host;  // the characters recorded for them
};

const ViewCase kViews[] = {
    {"German", "Gr\u00fc\u00dfe", {'G', 'r', 0x81, 0xE1, 'e'}, {U'G', U'r', U'\u00fc', U'\u00df', U'e'}},
    {"a letter and its combining accent", "a\u0308", {0x84}, {U'\u00e4'}},
    {"Greek: alpha is in code page 437, beta is not", "\u03b1\u03b2", {0xE0, 0xFE}, {U'\u03b1', U'\u03b2'}},
    {"Cyrillic", "\u0416\u0438", {0xFE, 0xFE}, {U'\u0416', U'\u0438'}},
    {"euro and dash, once shown as ? and -", "\u20ac\u2013", {0xFE, 0xFE}, {U'\u20ac', U'\u2013'}},
    {"wide ones: a square and a blank", "\u65e5\U0001F600x", {0xFE, ' ', 0xFE, ' ', 'x'},
     {U'\u65e5', U' ', U'\U0001F600', U' ', U'x'}},
    {"the line-drawing set, less and greater or equal as a VT100 draws them", "\033(0qxyz`\033(B",
     {0xC4, 0xB3, 0xF3, 0xF2, 0xFE}, {U'\u2500', U'\u2502', U'\u2264', U'\u2265', U'\u25c6'}},
};

TEST_F(PcTerminalTest, TheDosViewIsCodePage437WithASquareForWhatItLacks) {
    for (const ViewCase& c : kViews) {
        SCOPED_TRACE(c.name);
        pc::set_cursor(0, 0);
        // Each case has a new terminal, so a character set chosen in one is not in force in the
        // next. Leftover text to the right does no harm, as only the listed cells are compared.
        vt::PcTerminal term;
        feed(term, c.printed);
        for (size_t i = 0; i < c.dos.size(); ++i) {
            EXPECT_EQ(ch(0, int(i)), c.dos[i]) << i;
            EXPECT_EQ(host(0, int(i)).ch, c.host[i]) << i;
            // The record also holds the character and attribute it belongs to, and these have to
            // agree with what video memory shows.
            EXPECT_EQ(host(0, int(i)).dos_char, c.dos[i]) << i;
            EXPECT_EQ(host(0, int(i)).dos_attr, 0x07) << i;
        }
    }
}

TEST_F(PcTerminalTest, AWideCharactersHalvesAreMarkedAndTakeTheirAttribute) {
    vt::PcTerminal term;
    feed(term, "\033[31m\u65e5");
    EXPECT_EQ(attr(0, 0), 0x04);
    EXPECT_EQ(attr(0, 1), 0x04);
    // Each half carries exactly one of the two flags, so the mask would also catch a cell with
    // both or neither.
    EXPECT_EQ(host(0, 0).rendition & (front::kHostWide | front::kHostWideRight), front::kHostWide);
    EXPECT_EQ(host(0, 1).rendition & (front::kHostWide | front::kHostWideRight), front::kHostWideRight);
}

uint16_t rendition(int row, int col) { return uint16_t(host(row, col).rendition); }

TEST_F(PcTerminalTest, RenditionsGoToTheRecordWhileTheAttributeStaysAsBefore) {
    vt::PcTerminal term;
    // Each group but the 28 and the 38;5;8 begins with 0, which clears the rendition of the letter
    // before. The 28 has to end the concealment by itself.
    feed(term, "\033[4mu\033[0;1;7mb\033[0;8mc\033[28md\033[38;5;8me\033[0m");
    EXPECT_EQ(rendition(0, 0), front::kHostUnderline);
    EXPECT_EQ(attr(0, 0), 0x07) << "the colour adapter's attribute has no underline";
    EXPECT_EQ(rendition(0, 1), front::kHostBold | front::kHostReverse);
    // The attribute has the reversal worked in, 0x70, while the record keeps the plain colours
    // 0x07 with bold and reverse as flags beside them.
    EXPECT_EQ(attr(0, 1), 0x70);
    EXPECT_EQ(host(0, 1).colours, 0x07) << "the colours before bold and reverse";
    EXPECT_EQ(rendition(0, 2), front::kHostConceal);
    EXPECT_EQ(ch(0, 2), 'c') << "the DOS view shows concealed text";
    EXPECT_EQ(rendition(0, 3), 0);
    EXPECT_EQ(rendition(0, 4), 0) << "38;5;8 is a colour, not SGR 8";
    EXPECT_EQ(attr(0, 4), 0x08);
}

// DECSC saves the character sets and the shift with the cursor; libvterm
// restores only the cursor and the pen.
TEST_F(PcTerminalTest, RestoringTheCursorBringsBackItsCharacterSetsAndConcealment) {
    struct Case {
        const char* name;
        // Each sequence selects line drawing, saves, goes back to ASCII and prints q in column 4
        // as a letter. After the restore the same q lands in column 0 and has to be a line again.
        const char* sequence;
    } cases[] = {
        {"G0 designated", "\033(0\0337\033(B\033[1;5Hq\0338q"},
        {"G1 shifted in", "\033)0\x0e\0337\x0f\033[1;5Hq\0338q"},
        {"the ANSI save", "\033(0\033[s\033(B\033[1;5Hq\033[uq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc::set_cursor(0, 0);
        vt::PcTerminal term;
        feed(term, c.sequence);
        EXPECT_EQ(ch(0, 4), 'q');
        EXPECT_EQ(ch(0, 0), 0xC4) << "a horizontal line";
    }
    // Row 1 is used because the cases above have written on row 0.
    pc::set_cursor(1, 0);
    vt::PcTerminal term;
    // Concealment is on when the cursor is saved and off before the restore, so a concealed x
    // shows that the restore brought it back.
    feed(term, "\033[8m\0337\033[28m\0338x");
    EXPECT_EQ(rendition(1, 0), front::kHostConceal);
}

TEST_F(PcTerminalTest, TheColumnModeSwitchClearsTheScreenHomesTheCursorAndResetsTheMargins) {
    // The mode is set, reset and given as the second of two parameters; all three have the same
    // effect.
    for (const char* sequence : {"\033[?3h", "\033[?3l", "\033[?7;3h"}) {
        SCOPED_TRACE(sequence);
        for (int r = 0; r < 25; ++r) write_row(r, "Zeile " + std::to_string(r));
        vt::PcTerminal term;
        // Margins and a cursor away from the corner come first, so that their resetting can be
        // seen.
        feed(term, std::string("\033[5;10r\033[12;7H") + sequence);
        for (int r = 0; r < 25; ++r) EXPECT_EQ(trimmed(r), "") << r;
        EXPECT_EQ(pc::cursor_row(), 0);
        EXPECT_EQ(pc::cursor_col(), 0);
        // If the margins were still rows 5-10, a line feed on the last row would lie outside them
        // and scroll nothing, and "oben" would stay on row 0.
        feed(term, "oben\033[25;1H\n");  // the whole screen scrolls, not rows 5-10
        EXPECT_EQ(trimmed(0), "");
    }
}

TEST_F(PcTerminalTest, TheReverseScreenTurnsEveryCellRoundAndLeavesTheAttributes) {
    write_row(0, "dos");
    vt::PcTerminal term;
    feed(term, "\033[2;1Hhost\033[?5h");
    // All 2000 cells are checked, not just the written ones, since the reversal belongs to the
    // screen. ASSERT stops at the first wrong cell instead of reporting each.
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_TRUE(rendition(r, c) & front::kHostScreenReverse) << r << "," << c;
    EXPECT_EQ(host(0, 0).ch, U'd') << "what a DOS program left";
    EXPECT_EQ(attr(0, 0), 0x07);
    feed(term, "x");
    // "host" fills columns 0-3 of row 1, so the x stands in column 4.
    EXPECT_EQ(rendition(1, 4), front::kHostScreenReverse) << "printed while the screen is reversed";
    feed(term, "\033[?5l");
    EXPECT_EQ(rendition(1, 4), 0);
    EXPECT_EQ(rendition(0, 0), 0);
}

TEST_F(PcTerminalTest, TheRecordMovesWithTheScreenAndComesBackWithTheMainScreen) {
    vt::PcTerminal term;
    // The euro is written on row 24 and the line feed scrolls it to row 23, where its record has
    // to follow.
    feed(term, "\033[25;1H\u20ac\r\n");
    EXPECT_EQ(host(23, 0).ch, U'\u20ac');
    EXPECT_EQ(host(24, 0).ch, U' ');
    feed(term, "\033[2;5r\033[5;1H\u0416\n\033[r");  // a region's scroll moves its rows alone
    EXPECT_EQ(host(3, 0).ch, U'\u0416');
    EXPECT_EQ(host(4, 0).ch, U' ');
    EXPECT_EQ(host(23, 0).ch, U'\u20ac');
    feed(term, "\033[1;1H\033M");  // a reverse index at the top scrolls the whole screen down
    EXPECT_EQ(host(24, 0).ch, U'\u20ac');
    EXPECT_EQ(host(4, 0).ch, U'\u0416');
    // Undoes the reverse index: the euro goes from row 24 back to row 23, where it is looked for
    // before and after the alternate screen.
    feed(term, "\033[25;1H\n");
    feed(term, "\033[?1049h");
    EXPECT_EQ(host(23, 0).ch, U' ');
    feed(term, "\033[?1049l");
    EXPECT_EQ(host(23, 0).ch, U'\u20ac');
    EXPECT_EQ(ch(23, 0), 0xFE);
}

// What ECMA-48 has beyond libvterm: REP only right after the character it
// repeats, scrolling sideways, and protected areas.
TEST_F(PcTerminalTest, RepeatScrollSidewaysAndProtectedAreas) {
    // A count of 0 or none repeats once: "+" with a count of 2 gives three, and "|" without a
    // count gives two. In the second case the repetition uses up its character, so the 5 after it
    // adds nothing, and neither does the one behind the carriage return.
    struct Case {
        const char* name;
        const char* printed;
        std::vector<std::string> rows;  // rows 0-2 afterwards, or 22-24 with `bottom`
        bool bottom = false;
    } cases[] = {
        {"a repetition right after the character", "+\033[2b|\033[b", {"+++||", "", ""}},
        {"no repetition after a repetition or a control", "+\033[0b\033[5b\r\n x\r\033[b", {"++", " x", ""}},
        {"a wide character repeated", "\u65e5\033[1b", {"\xfe \xfe", "", ""}},
        {"scrolling left within the margins", "abcdef\r\nabcdef\r\nabcdef\033[2;3r\033[2 @\033[r",
         {"abcdef", "cdef", "cdef"}},
        {"scrolling right", "abc\r\nabc\033[1 A", {" abc", " abc", ""}},
        {"an erase leaves a protected area", "ab\033Vcd\033Wef\033[2J", {"  cd", "", ""}},
        {"so does erasing a row", "ab\033Vcd\033Wef\033[2K\033[1;6H\033[1X", {"  cd", "", ""}},
        {"unless ERM is set", "ab\033Vcd\033Wef\033[6h\033[2J\033[6l", {"", "", ""}},
        {"a scroll takes a protected area along", "\033[25;1H\033Vcd\033W\n", {"", "cd", ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are blanked in video memory directly, so nothing from the case before remains,
        // not even text that an erase would spare as protected.
        for (int r = 0; r < 25; ++r) write_row(r, std::string(80, ' '));
        pc::set_cursor(0, 0);
        vt::PcTerminal term;
        feed(term, c.printed);
        // The scroll case writes on row 24 and expects its text on row 23, the middle one of rows
        // 22-24.
        for (int r = 0; r < 3; ++r) EXPECT_EQ(trimmed(c.bottom ? 22 + r : r), c.rows[size_t(r)]) << r;
    }
}

// The pieces break sequences after ESC, after the bracket, before the final byte and inside a
// character set selection. A terminal that forgot the start of one would print the rest as text
// and move the later cells.
TEST_F(PcTerminalTest, ASequenceCutInPiecesStillTakesEffect) {
    vt::PcTerminal term;
    for (const char* piece : {"+", "\033[0b", "\033", "[", "5", "b", "x", "\033(", "0q", "\0337\033(Bq\033", "8q"})
        feed(term, piece);
    EXPECT_EQ(ch(0, 0), '+');
    EXPECT_EQ(ch(0, 1), '+') << "repeated once";
    EXPECT_EQ(ch(0, 2), 'x') << "not repeated again, and what follows is text";
    EXPECT_EQ(ch(0, 3), 0xC4) << "a line";
    // The saved position is column 4. A plain q is printed there in ASCII, and after the restore
    // the line is drawn over it, so column 5 stays blank.
    EXPECT_EQ(ch(0, 4), 0xC4) << "restored with the cursor onto its cell";
    EXPECT_EQ(ch(0, 5), ' ');
}

TEST_F(PcTerminalTest, CursorVisibilityAndShapeGoToTheBiosCursor) {
    vt::PcTerminal term;
    ASSERT_TRUE(pc::cursor_visible());
    feed(term, "\033[?25l");
    EXPECT_FALSE(pc::cursor_visible());
    feed(term, "\033[?25h");
    EXPECT_TRUE(pc::cursor_visible());
    EXPECT_EQ(pc::state().video.cursor_start, 6);
    EXPECT_EQ(pc::state().video.cursor_end, 7);
    feed(term, "\033[2 q");  // a block cursor
    EXPECT_EQ(pc::state().video.cursor_start, 0);
    EXPECT_EQ(pc::state().video.cursor_end, 7);
}

TEST_F(PcTerminalTest, AHiddenBiosCursorStaysHiddenAndUnchangedWhenTheCommandLeavesIt) {
    pc::state().video.cursor_start = 0x20;
    pc::state().video.cursor_end = 0x00;
    {
        vt::PcTerminal term;
        feed(term, "text");
    }
    EXPECT_EQ(pc::state().video.cursor_start, 0x20);
    EXPECT_EQ(pc::state().video.cursor_end, 0x00);
}

struct KeyCase {
    const char* modes;  // what the command wrote first
    // A character and a scan code. With character 0 the scan code alone tells the key; 0xE0 counts
    // as a character only when the scan code is 0.
    pc::KeyCode key;
    const char* bytes;
};

TEST_F(PcTerminalTest, BiosKeysAreSentAsAnXtermSendsThem) {
    namespace s = pc::scan;
    const KeyCase cases[] = {
        {"", {0, s::up}, "\033[A"},
        {"\033[?1h", {0, s::up}, "\033OA"},  // cursor keys in application mode
        {"", {0, s::left}, "\033[D"},
        {"", {0, s::home}, "\033[H"},
        {"", {0, s::pgdn}, "\033[6~"},
        {"", {0, s::del}, "\033[3~"},
        {"", {0xE0, s::right}, "\033[C"},  // the grey cursor block
        {"", {0, s::f1}, "\033OP"},
        {"", {0, 0x3F}, "\033[15~"},  // F5
        {"", {0, s::f12}, "\033[24~"},
        {"", {0, 0x73}, "\033[1;5D"},  // Ctrl+Left
        {"", {0, s::tab}, "\033[Z"},   // Shift+Tab
        {"", {0, 0x2D}, "\033x"},      // Alt+X
        {"", {13, s::enter}, "\r"},
        {"", {27, s::esc}, "\033"},
        {"", {8, s::backspace}, "\x7f"},
        {"", {8, 0x23}, "\b"},  // Ctrl+H
        {"", {3, 0x2E}, "\x03"},  // Ctrl+C
        {"", {9, s::tab}, "\t"},
        {"", {'a', 0x1E}, "a"},
        {"", {0x84, 0}, "\xc3\xa4"},  // ä as UTF-8
        {"", {0xE0, 0}, "\xce\xb1"},  // α: E0h without a scan code is a character
        {"", {0, 0x01}, "\033\033"},    // Alt+Esc
        {"", {0, 0xF0}, ""},          // no terminal key: nothing
    };
    for (const KeyCase& c : cases) {
        // A new terminal for each key, so the application mode of one case does not change the
        // cursor keys of the next.
        vt::PcTerminal term;
        feed(term, c.modes);
        // Empties the queue first, so that the comparison sees only what the key itself sends.
        term.take_input();
        term.key(c.key);
        EXPECT_EQ(term.take_input(), c.bytes) << int(c.key.ch) << "/" << std::hex << int(c.key.scan);
    }
}

TEST_F(PcTerminalTest, MouseReportsOnlyWhileTheCommandAsksForThem) {
    vt::PcTerminal term;
    // The arguments are row, column and a mask of the buttons held: 1 is left, 2 right and 0 none.
    // The terminal has to tell presses and releases from the change between calls.
    term.mouse(3, 4, 1);
    term.mouse(3, 4, 0);
    EXPECT_EQ(term.take_input(), "");
    feed(term, "\033[?1000h\033[?1006h");
    EXPECT_TRUE(term.wants_mouse());
    term.mouse(3, 4, 1);  // left pressed at row 3, column 4
    term.mouse(3, 4, 0);
    term.mouse(3, 4, 2);  // right
    // Reports give the button, then column and row counted from 1, so row 3 and column 4 become
    // 5;4. M marks a press and m a release.
    EXPECT_EQ(term.take_input(), "\033[<0;5;4M\033[<0;5;4m\033[<2;5;4M");
    feed(term, "\033[?1000l");
    // The right button is still held from before, so this is a real release, and it stays
    // unreported because the mode is off.
    term.mouse(3, 4, 0);
    EXPECT_EQ(term.take_input(), "");
}

TEST_F(PcTerminalTest, QueriesOfTheCommandAreAnswered) {
    vt::PcTerminal term;
    feed(term, "\033[5;10H\033[6n");
    // The answer comes out of the same queue as keys and mouse reports, which is how it reaches
    // the command as input.
    EXPECT_EQ(term.take_input(), "\033[5;10R");
}

}  // namespace
