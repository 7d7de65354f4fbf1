// Frames written into a model terminal (libvterm) must leave it showing the
// PC's screen, whatever it showed before, in as few bytes as the changes need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "front/terminal_frame.h"
#include "front/terminal_style.h"
#include "front/terminal_view.h"
#include "pc/core/state.h"
#include "pc/hardware/cp437.h"
#include "tests/terminal/frame_screens.h"
#include "tests/terminal/own_terminfo.h"
#include "tests/terminal/vterm_model.h"

using front::PcPicture;
using front::TermCaps;
using front::TermSize;
using terminal_test::blank_screen;
using terminal_test::CellLook;
using terminal_test::fill_random;
using terminal_test::menu_screen;
using terminal_test::HostPc;
using terminal_test::kScreens;
using terminal_test::Pc;
using terminal_test::Screen;
using terminal_test::screen_of;
using terminal_test::VtermModel;

namespace {

// The load is checked with EXPECT_TRUE, which does not stop the test: after a failed load the
// caller goes on with whatever caps holds, so later failures in the same test may only follow from
// this one. The loader's error text is printed with the failure.
TermCaps caps_for(const char* term, const std::string& codeset = "UTF-8") {
    TermCaps caps;
    std::string error;
    EXPECT_TRUE(front::load_caps_for(term, caps, error, codeset)) << error;
    return caps;
}


// What a cell of the PC should look like on a terminal with these colours.
CellLook expected_look(uint8_t attr, bool mono, int colours) {
    front::Style s = front::style_of(attr, mono);
    CellLook l;
    l.blink = s.blink;
    l.underline = s.underline;
    // The fewer colours a terminal has, the more is carried by attributes. A foreground of 11
    // stays 11 with 16 or more colours, but becomes 3 plus bold with 8, since only the low three
    // bits can be sent as a colour. Without colours, fg and bg keep CellLook's defaults, bright
    // text is bold, and a background other than 0 shows as reverse.
    if (colours >= 16) {
        l.fg = s.fg;
        l.bg = s.bg;
    } else if (colours >= 8) {
        l.fg = s.fg & 7;
        l.bg = s.bg;
        l.bold = s.fg >= 8;
    } else {
        l.bold = s.fg >= 8;
        l.reverse = s.bg != 0;
    }
    return l;
}

// The terminal shows each cell as the PC has it: its DOS view, or where a
// host program printed it, that character in its colours and underline.
// `last_cell_left_out`: a terminal that wraps at once never gets its last cell.
void expect_shows(const VtermModel& vt, const Pc& p, int colours, bool last_cell_left_out = false) {
    int wrong = 0;
    for (int r = 0; r < pc::kRows && wrong < 5; ++r) {
        for (int c = 0; c < pc::kCols && wrong < 5; ++c) {
            if (last_cell_left_out && r == pc::kRows - 1 && c == pc::kCols - 1) continue;
            const front::HostCell* h = p.picture.host ? &p.picture.host[r * pc::kCols + c] : nullptr;
            std::string want;
            CellLook exp;
            if (h && h->ch) {
                if (h->rendition & front::kHostWideRight) continue;  // drawn with its first half
                pc::append_utf8(want, h->ch);
                exp = expected_look(p.picture.mono ? p.attr(r, c) : h->colours, p.picture.mono, colours);
                if (!p.picture.mono) {
                    exp.bold = exp.bold || (h->rendition & front::kHostBold);
                    exp.underline = h->rendition & front::kHostUnderline;
                    exp.blink = h->rendition & front::kHostBlink;
                    exp.reverse = exp.reverse != (bool(h->rendition & front::kHostReverse) !=
                                                  bool(h->rendition & front::kHostScreenReverse));
                }
            } else {
                want = pc::cp437_to_utf8(p.ch(r, c));
                exp = expected_look(p.attr(r, c), p.picture.mono, colours);
            }
            CellLook got = vt.look(r, c);
            bool same = vt.cell_text(r, c) == want && got.fg == exp.fg && got.bg == exp.bg && got.bold == exp.bold &&
                        got.blink == exp.blink && got.underline == exp.underline && got.reverse == exp.reverse;
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "cell " << r << "," << c << ": shows '" << vt.cell_text(r, c) << "' fg " << got.fg
                              << " bg " << got.bg << " bold " << got.bold << " underline " << got.underline << " rev "
                              << got.reverse << ", PC has '" << want << "' attribute " << std::hex << int(p.attr(r, c));
            }
        }
    }
}

class Frames : public ::testing::Test {
protected:
    std::string frame(const TermCaps& caps, const Pc& p, TermSize size = {25, 80}) {
        std::string out;
        front::render_frame(caps, p.picture, size, t, out);
        return out;
    }
    front::TerminalState t{};
};

}  // namespace

TEST_F(Frames, AFullFrameOverWhateverWasThereShowsThePcScreen) {
    struct Term {
        const char* name;
        int colours;
    } terms[] = {{"xterm-256color", 256}, {"screen", 8}, {"vt100", 0}};
    for (const Term& term : terms) {
        for (bool mono : {false, true}) {
            SCOPED_TRACE(std::string(term.name) + (mono ? " mono" : " colour"));
            TermCaps caps = caps_for(term.name);
            VtermModel vt(25, 80);
            vt.write("\x1b[1;31;44mgarbage left by the shell\r\n\x1b[7mmore");
            std::mt19937 rng(7);
            Pc p;
            fill_random(p, rng);
            p.picture.mono = mono;
            t = front::TerminalState{};
            vt.write(frame(caps, p));
            expect_shows(vt, p, term.colours);
            EXPECT_EQ(frame(caps, p), "") << "nothing changed, nothing is sent";
        }
    }
}

TEST_F(Frames, ChangesAreSentAloneAndLeaveTheTerminalRight) {
    TermCaps caps = caps_for("xterm-256color");
    VtermModel vt(25, 80);
    std::mt19937 rng(11);
    Pc p;
    fill_random(p, rng);
    vt.write(frame(caps, p));
    for (int step = 0; step < 200; ++step) {
        // Between 0 and 3 cells are drawn. A random cell may happen to get the value it already
        // had, so the check below claims an empty frame only for steps that drew nothing at all.
        int changes = int(rng() % 4);
        for (int i = 0; i < changes; ++i)
            p.put(int(rng() % 25), int(rng() % 80), uint8_t(rng() % 256), uint8_t(rng() % 256));
        if (step % 7 == 0) {  // a run of attribute changes, as a highlight bar moves
            // The column is at most 59, so the 18 cells end at column 76 or before and the bar
            // never runs into the next row.
            int row = int(rng() % 25), col = int(rng() % 60);
            for (int c = col; c < col + 18; ++c) p.put(row, c, p.ch(row, c), 0x20);
        }
        std::string out = frame(caps, p);
        vt.write(out);
        if (changes == 0 && step % 7 != 0) {
            EXPECT_EQ(out, "") << "step " << step;
        }
    }
    // One comparison at the end is enough to catch drift: a cell that t wrongly believes to be
    // right is not sent again until it changes, so the error usually lasts until here.
    expect_shows(vt, p, 256);
}

TEST_F(Frames, OneChangedCellCostsAFewBytesAndABarMoveUnderAHundred) {
    TermCaps caps = caps_for("xterm-256color");
    Pc p;
    for (int r = 2; r <= 8; ++r)
        for (int c = 1; c <= 18; ++c) p.put(r, c, uint8_t('a' + c), 0x07);
    for (int c = 1; c <= 18; ++c) p.put(3, c, p.ch(3, c), 0x20);
    // The output is dropped on purpose. The call only makes t record the picture, so that the
    // sizes below measure changes and not a full frame.
    frame(caps, p);
    p.put(12, 40, 'x', 0x07);
    // A cursor move to row 13, column 41 (ESC [ 13 ; 41 H) takes 8 bytes and the character one.
    // The remaining 11 leave room for a pen change or for putting the cursor back.
    EXPECT_LE(frame(caps, p).size(), 20u);
    for (int c = 1; c <= 18; ++c) {
        p.put(3, c, p.ch(3, c), 0x07);
        p.put(4, c, p.ch(4, c), 0x20);
    }
    // 36 cells change their attribute but not their character. Writing them again takes 36 bytes,
    // which leaves 63 for moves and colours: enough when the pen is set once for each run, too few
    // when it is set for each cell.
    std::string bar = frame(caps, p);
    EXPECT_LT(bar.size(), 100u) << bar;
}

TEST_F(Frames, TheCursorIsShownPlacedShapedAndHiddenAsTheBiosHasIt) {
    TermCaps caps = caps_for("xterm-256color");
    VtermModel vt(25, 80);
    Pc p;
    p.picture.cursor_visible = false;
    vt.write(frame(caps, p));
    EXPECT_FALSE(vt.cursor_visible());
    p.picture.cursor_visible = true;
    p.picture.cursor_row = 10;
    p.picture.cursor_col = 33;
    p.picture.cursor_underline = true;
    vt.write(frame(caps, p));
    EXPECT_TRUE(vt.cursor_visible());
    EXPECT_EQ(vt.cursor_row(), 10);
    EXPECT_EQ(vt.cursor_col(), 33);
    EXPECT_EQ(vt.cursor_shape(), 2);  // underline
    EXPECT_TRUE(t.shape_set);
    p.put(0, 0, 'A', 0x1E);  // drawing elsewhere brings the cursor back to its place
    vt.write(frame(caps, p));
    EXPECT_EQ(vt.cursor_row(), 10);
    EXPECT_EQ(vt.cursor_col(), 33);
    p.picture.cursor_underline = false;
    vt.write(frame(caps, p));
    EXPECT_EQ(vt.cursor_shape(), 1);  // block
    p.picture.cursor_row = 25;  // a cursor off the page is not shown
    vt.write(frame(caps, p));
    EXPECT_FALSE(vt.cursor_visible());
    vt.write(front::reset_strings(caps, t.shape_set));
    EXPECT_TRUE(vt.cursor_visible());
}

TEST_F(Frames, ALargerTerminalShowsThePcScreenTopLeftAndNothingElse) {
    TermCaps caps = caps_for("xterm-256color");
    VtermModel vt(30, 100);
    // Every row is addressed by its own cursor move, counted from 1, so filling all 100 columns
    // does not depend on how the terminal wraps.
    for (int r = 0; r < 30; ++r) vt.write("\x1b[" + std::to_string(r + 1) + ";1H" + std::string(100, '#'));
    std::mt19937 rng(3);
    Pc p;
    fill_random(p, rng);
    vt.write(frame(caps, p, {30, 100}));
    expect_shows(vt, p, 256);
    // Rows 0 to 24 are checked from column 80, to the right of the PC's screen, and rows 25 to 29
    // over their full width.
    for (int r = 0; r < 30; ++r)
        for (int c = r < 25 ? 80 : 0; c < 100; ++c) ASSERT_EQ(vt.cell_text(r, c), " ") << r << "," << c;
}

namespace {

// The rows of the too-small notice a terminal of that size shows, without
// their trailing blanks, up to the first empty one.
std::vector<std::string> notice_rows(int rows, int cols) {
    TermCaps caps = caps_for("xterm-256color");
    front::TerminalState t{};
    std::string out;
    front::render_notice(caps, {rows, cols}, t, out);
    VtermModel vt(rows, cols);
    vt.write(out);
    std::vector<std::string> shown;
    for (int r = 0; r < rows; ++r) {
        std::string row = vt.row_text(r);
        while (!row.empty() && row.back() == ' ') row.pop_back();
        if (row.empty()) break;
        shown.push_back(row);
    }
    return shown;
}

// The notice in each language, and where a word longer than a row of six
// cells is cut.
struct NoticeLanguage {
    const char* lang;
    const char* before;  // the text up to the terminal's columns
    const char* middle;  // between columns and rows
    const char* after;
    const char* cut;     // a row of six cells that cuts a word
    const char* next;    // the row after it
};
const NoticeLanguage kNoticeLanguages[] = {
    {"C.UTF-8", "Der PC-Bildschirm braucht 80 x 25 Zellen; dieses Terminal hat ", " x ", ". Bitte mach es gr\u00f6\u00dfer.",
     "PC-Bil", "dschir"},
    {"en_US.UTF-8", "The PC screen needs 80 x 25 cells; this terminal has ", " x ", ". Please make it larger.", "termin",
     "al has"},
};

size_t longest_word(const std::string& text) {
    size_t longest = 0, length = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            longest = std::max(longest, length);
            length = 0;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++length;
        }
    }
    return longest;
}

std::string without_blanks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

// LANG for the time of a test; the tests' own is C.UTF-8.
struct InLocale {
    explicit InLocale(const char* lang) { setenv("LANG", lang, 1); }
    ~InLocale() { setenv("LANG", "C.UTF-8", 1); }
};

}  // namespace

// The notice breaks between words, as many rows of it as the terminal has;
// only a word longer than a row is cut. It is in the user's language.
TEST(TooSmallNotice, BreaksBetweenWordsInTheUsersLanguage) {
    const TermSize sizes[] = {{20, 60}, {24, 79}, {24, 30}, {10, 20}, {14, 8}, {2, 30}};
    for (const NoticeLanguage& l : kNoticeLanguages) {
        InLocale in(l.lang);
        for (const TermSize& size : sizes) {
            std::vector<std::string> rows = notice_rows(size.rows, size.cols);
            std::string joined;
            for (const std::string& row : rows) {
                EXPECT_NE(row.front(), ' ') << size.cols << " x " << size.rows;
                joined += (joined.empty() ? "" : " ") + row;
            }
            std::string text = l.before + std::to_string(size.cols) + l.middle + std::to_string(size.rows) + l.after;
            if (longest_word(text) > size_t(size.cols)) {
                // A word cut in two: the rows hold the text's characters in order.
                text = without_blanks(text);
                joined = without_blanks(joined);
            }
            if (size.rows * size.cols >= int(text.size()) * 2)
                EXPECT_EQ(joined, text) << l.lang << ", " << size.cols << " x " << size.rows;
            else
                EXPECT_EQ(joined, text.substr(0, joined.size())) << l.lang << ", " << size.cols << " x " << size.rows;
            EXPECT_EQ(int(rows.size()), std::min(size.rows, int(rows.size()))) << "no row beyond the terminal";
        }
        std::vector<std::string> narrow = notice_rows(24, 6);
        auto cut = std::find(narrow.begin(), narrow.end(), l.cut);
        ASSERT_NE(cut, narrow.end()) << l.lang << ": a word longer than the row is cut";
        ASSERT_NE(cut + 1, narrow.end());
        EXPECT_EQ(cut[1], l.next);
    }
}

// A terminal whose locale lacks ö and ß gets their stand-ins, never UTF-8.
TEST(TooSmallNotice, ReachesATerminalWithoutUtf8InItsCharacters) {
    TermCaps caps = caps_for("xterm-256color", "ANSI_X3.4-1968");
    front::TerminalState t{};
    std::string out;
    front::render_notice(caps, {20, 60}, t, out);
    EXPECT_NE(out.find("Bitte mach es groser."), std::string::npos) << "ö and ß as o and s: " << out;
    EXPECT_EQ(std::count_if(out.begin(), out.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }), 0)
        << out;
}

TEST_F(Frames, TooSmallATerminalGetsANoticeAndTheNextFrameSendsEverything) {
    TermCaps caps = caps_for("xterm-256color");
    VtermModel vt(20, 60);
    Pc p;
    p.put(0, 0, 'Z', 0x07);
    vt.write(frame(caps, p, {20, 60}));
    std::string out;
    front::render_notice(caps, {20, 60}, t, out);
    vt.write(out);
    EXPECT_NE(vt.row_text(0).find("80 x 25"), std::string::npos) << vt.row_text(0);
    std::vector<std::string> rows = notice_rows(20, 60);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_NE((rows[0] + " " + rows[1]).find("60 x 20"), std::string::npos);
    EXPECT_FALSE(t.valid);
    VtermModel big(25, 80);
    big.write(out);
    big.write(frame(caps, p));
    expect_shows(big, p, 256);
}

namespace {

// What a VT100's line-drawing set shows for its letters.
std::string line_drawing_shows(char letter) {
    switch (letter) {
        case 'q': return "\u2500";
        case 'x': return "\u2502";
        case 'l': return "\u250c";
        case 'k': return "\u2510";
        case 'm': return "\u2514";
        case 'j': return "\u2518";
        case 't': return "\u251c";
        case 'u': return "\u2524";
        case 'w': return "\u252c";
        case 'v': return "\u2534";
        case 'n': return "\u253c";
        case 'a': return "\u2592";
        default: return std::string(1, letter);
    }
}

}  // namespace

TEST(Charset, EachCodeReachesATerminalInItsOwnCharacterSet) {
    TermCaps xterm = caps_for("xterm-256color");
    struct Case {
        const char* codeset;
        uint8_t code;
        std::string bytes;
        bool line_drawing;
    } cases[] = {
        {"UTF-8", 0xC9, "\u2554", false},         {"UTF-8", 0x84, "\u00e4", false},
        {"ANSI_X3.4-1968", 0xC9, "l", true},     {"ANSI_X3.4-1968", 0xCD, "q", true},
        {"ANSI_X3.4-1968", 0xB3, "x", true},     {"ANSI_X3.4-1968", 0xC5, "n", true},
        {"ANSI_X3.4-1968", 0xB1, "a", true},     {"ANSI_X3.4-1968", 0xDB, "#", false},
        {"ANSI_X3.4-1968", 0x84, "a", false},    {"ANSI_X3.4-1968", 0xE1, "s", false},
        {"ANSI_X3.4-1968", 0x00, " ", false},    {"ANSI_X3.4-1968", 'A', "A", false},
        {"ISO-8859-1", 0x84, "\xe4", false},     {"ISO-8859-1", 0xE1, "\xdf", false},
        {"ISO-8859-1", 0xF8, "\xb0", false},     {"ISO-8859-1", 0xC9, "l", true},
        {"ISO-8859-1", 0x01, "o", false},        {"ISO-8859-1", 0x1A, ">", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " code " + std::to_string(c.code));
        // The long string is in terminfo's acsc form: pairs of a VT100 letter and the byte that
        // draws it, here the same letter. ESC ( 0 switches to line drawing and ESC ( B back to
        // ASCII.
        front::Charset cs = front::make_charset(c.codeset, "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~",
                                                "\x1b(0", "\x1b(B", "");
        const front::Glyph& g = cs.of(c.code);
        EXPECT_EQ(std::string(g.bytes, g.size), c.bytes);
        EXPECT_EQ(g.line_drawing, c.line_drawing);
    }
    front::Charset none = front::make_charset("ANSI_X3.4-1968", "", "", "", "");
    EXPECT_EQ(std::string(none.of(0xC9).bytes, none.of(0xC9).size), "+") << "no line drawing: a stand-in";
    EXPECT_EQ(std::string(none.of(0xCD).bytes, none.of(0xCD).size), "=");
    EXPECT_TRUE(none.enter_line_drawing.empty());
    EXPECT_FALSE(xterm.charset.of(0xC9).line_drawing) << "a UTF-8 terminal gets the frames as they are";
}

// Line drawing is switched on and off around its cells, also where a pen
// change's sgr0 switches it off (screen's sgr0 ends in SI).
TEST_F(Frames, WithoutUtf8FramesUseLineDrawingAndNoUtf8ByteIsSent) {
    for (const char* term : {"xterm-256color", "screen"}) {
        SCOPED_TRACE(term);
        TermCaps caps = caps_for(term, "ANSI_X3.4-1968");
        VtermModel vt(25, 80);
        vt.write(caps.charset.enable_line_drawing);
        std::mt19937 rng(5);
        Pc p;
        fill_random(p, rng);
        t = front::TerminalState{};
        std::string out = frame(caps, p);
        for (int step = 0; step < 50; ++step) {
            p.put(int(rng() % 25), int(rng() % 80), uint8_t(rng() % 256), uint8_t(rng() % 256));
            out += frame(caps, p);
        }
        for (unsigned char c : out) ASSERT_LT(c, 0x80) << "a UTF-8 byte was sent";
        vt.write(out);
        int wrong = 0;
        for (int r = 0; r < pc::kRows && wrong < 5; ++r) {
            for (int c = 0; c < pc::kCols && wrong < 5; ++c) {
                const front::Glyph& g = caps.charset.of(p.ch(r, c));
                std::string want = g.line_drawing ? line_drawing_shows(g.bytes[0]) : std::string(g.bytes, g.size);
                if (vt.cell_text(r, c) != want) {
                    ++wrong;
                    ADD_FAILURE() << "cell " << r << "," << c << " shows '" << vt.cell_text(r, c) << "', want '"
                                  << want << "' for code " << int(p.ch(r, c));
                }
            }
        }
        EXPECT_NE(line_drawing_shows(caps.charset.of(0xC9).bytes[0]), "l") << "the frame corner is line drawing";
    }
}


// A cell shows what the host program printed there, as long as it holds the
// DOS view that stood for it; a DOS program's write brings the DOS view back.
TEST_F(Frames, HostCellsShowTheirOwnCharacterAndRenditionsUntilTheirCellChanges) {
    TermCaps caps = caps_for("xterm-256color");
    VtermModel vt(25, 80);
    HostPc p;
    p.print(3, 5, U'\u65e5', 0xFE, front::kHostWide);
    p.print(3, 6, U' ', ' ', front::kHostWideRight);
    p.print(3, 7, U'\u20ac', 0xFE);
    p.print(3, 8, U'u', 'u', front::kHostUnderline);
    p.print(3, 9, U'b', 'b', front::kHostBold | front::kHostReverse);
    p.print(3, 10, U'c', 'c', front::kHostConceal);
    p.print(3, 11, U'r', 'r', front::kHostScreenReverse);
    p.print(3, 12, U'\u0416', 0xFE);
    p.put(3, 12, 'D', 0x07);  // a DOS program wrote here since
    vt.write(frame(caps, p));
    const char* shown[] = {"\u65e5", nullptr, "\u20ac", "u", "b", " ", "r", "D"};
    for (int c = 5; c <= 12; ++c)
        if (shown[c - 5]) {
            EXPECT_EQ(vt.cell_text(3, c), shown[c - 5]) << c;
        }
    EXPECT_EQ(vt.cell_text(3, 4), " ");
    EXPECT_TRUE(vt.look(3, 8).underline);
    EXPECT_FALSE(vt.look(3, 7).underline);
    EXPECT_TRUE(vt.look(3, 9).bold && vt.look(3, 9).reverse);
    EXPECT_EQ(vt.cell_text(3, 10), " ") << "concealed";
    EXPECT_TRUE(vt.look(3, 11).reverse) << "the reversed screen";
    EXPECT_EQ(frame(caps, p), "") << "nothing changed, nothing is sent";

    p.put(3, 6, 'x', 0x07);  // the wide character's second half overwritten
    vt.write(frame(caps, p));
    EXPECT_EQ(vt.cell_text(3, 5), "\u25a0");
    EXPECT_EQ(vt.cell_text(3, 6), "x");
    EXPECT_EQ(vt.cell_text(3, 7), "\u20ac");
    p.put(3, 8, 'u', 0x07);
    p.put(3, 9, 'b', 0x17);  // same character, another attribute
    vt.write(frame(caps, p));
    EXPECT_TRUE(vt.look(3, 8).underline) << "the cell holds the DOS view still";
    EXPECT_FALSE(vt.look(3, 9).reverse);
    EXPECT_EQ(vt.look(3, 9).bg, 4) << "blue, as the attribute says";
}

TEST_F(Frames, WithoutUtf8AHostCellShowsTheNearestCharacterAsBefore) {
    TermCaps caps = caps_for("xterm-256color", "ANSI_X3.4-1968");
    VtermModel vt(25, 80);
    HostPc p;
    p.print(0, 0, U'\u20ac', 0xFE, 0, '?');
    p.print(0, 1, U'\u2013', 0xFE, 0, '-');
    p.print(0, 2, U'\u00e4', 0x84, front::kHostUnderline, 0x84);
    std::string out = frame(caps, p);
    for (unsigned char c : out) ASSERT_LT(c, 0x80) << "a UTF-8 byte was sent";
    vt.write(out);
    EXPECT_EQ(vt.row_text(0).substr(0, 4), "?-a ");
    EXPECT_TRUE(vt.look(0, 2).underline);
}

namespace {

// A terminal as terminfo describes it, with the erases it really has.
struct EraseTerminal {
    const char* name;
    int colours;
    terminal_test::Erasing erasing;
    bool line_feed_returns = false;  // a device that sends a line feed as CR LF
    bool wraps_at_once = false;      // no xenl: on at once from its last column, which is never drawn
};
const EraseTerminal kEraseTerminals[] = {
    {"xterm-256color", 256, {true, true}},       {"xterm-256color", 256, {true, true}, true},
    {"xterm-nobce", 256, {false, true}},         {"xterm-noech", 256, {true, false}},
    {"xterm-noerase", 256, {false, false}},      {"xterm-wraps", 256, {true, true}, false, true},
    {"screen", 8, {false, false}},               {"vt100", 0, {false, false}},
};

// What the terminal gets for what the front-end writes.
std::string through_device(const EraseTerminal& term, std::string bytes) {
    if (!term.line_feed_returns) return bytes;
    std::string out;
    for (char c : bytes) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

}  // namespace

// Every screen over whatever the terminal showed, and every screen after
// every other, through terminals with and without bce and ech: the terminal
// shows the PC's cells, also where the frame erased instead of sending
// blanks, and beyond the PC screen nothing but the terminal's own blanks.
TEST_F(Frames, WhereBlanksAreErasedTheTerminalShowsThePcScreenWithAndWithoutBceAndEch) {
    terminal_test::OwnTerminfo own;
    const TermSize sizes[] = {{25, 80}, {27, 82}};
    for (const EraseTerminal& term : kEraseTerminals) {
        TermCaps caps = caps_for(term.name);
        caps.line_feed_returns = term.line_feed_returns;
        for (const Screen& s : kScreens) {
            for (bool mono : {false, true}) {
                for (bool alternate : {true, false}) {
                    for (TermSize size : sizes) {
                        SCOPED_TRACE(std::string(term.name) + (term.line_feed_returns ? " (LF as CR LF)" : "") + ", " +
                                     s.name + (mono ? " mono" : " colour") + (alternate ? ", alternate screen" : "") +
                                     ", " + std::to_string(size.cols) + " x " + std::to_string(size.rows));
                        VtermModel vt(size.rows, size.cols, term.erasing, term.wraps_at_once);
                        for (int r = 0; r < size.rows; ++r)
                            vt.write("\x1b[" + std::to_string(r + 1) + ";1H\x1b[1;33;45m" + std::string(size_t(size.cols), '#'));
                        HostPc p = screen_of(s, mono);
                        t = front::TerminalState{};
                        t.alternate = alternate;
                        auto nothing_beyond = [&] {
                            for (int r = 0; r < size.rows; ++r)
                                for (int c = r < pc::kRows ? pc::kCols : 0; c < size.cols; ++c)
                                    if (vt.cell_text(r, c) != " " || vt.look(r, c).bg != -1)
                                        return ADD_FAILURE() << "beyond the PC screen at " << r << "," << c;
                        };
                        std::string out = frame(caps, p, size);
                        vt.write(through_device(term, out));
                        expect_shows(vt, p, term.colours, term.wraps_at_once);
                        nothing_beyond();
                        if (!alternate && size.rows == pc::kRows) {
                            EXPECT_EQ(out.find(caps.clear_eos), std::string::npos) << "the normal screen is never cleared";
                            EXPECT_EQ(out.find(caps.clear_all), std::string::npos) << "the normal screen is never cleared";
                        }
                        EXPECT_EQ(frame(caps, p, size), "") << "nothing changed, nothing is sent";
                        for (const Screen& other : kScreens) {
                            if (&other == &s) continue;
                            SCOPED_TRACE(std::string("to ") + other.name + " and back");
                            HostPc q = screen_of(other, mono);
                            vt.write(through_device(term, frame(caps, q, size)));
                            expect_shows(vt, q, term.colours, term.wraps_at_once);
                            vt.write(through_device(term, frame(caps, p, size)));
                            expect_shows(vt, p, term.colours, term.wraps_at_once);
                            nothing_beyond();
                            if (HasFailure()) return;
                        }
                        if (HasFailure()) return;
                    }
                }
            }
        }
    }
}

namespace {

void blank_run_in_the_middle(HostPc& p) {
    for (int c = 20; c < 60; ++c) p.put(10, c, ' ', 0x40);
}

void blank_run_to_the_end(HostPc& p) {
    for (int c = 40; c < 80; ++c) p.put(10, c, ' ', 0x40);
}

void text_row(HostPc& p) {
    for (int c = 0; c < 80; ++c) p.put(10, c, 'z', 0x07);
}

}  // namespace

// A frame is as short as the terminal's own erases and moves make it: a
// screen of one colour is a clear, a run of blanks at a row's end is el and
// one in the middle ech, the next row is reached by CR LF (a line feed
// alone where the device adds the CR), a few cells further by cuf.
TEST_F(Frames, ErasesAndShortMovesWhereTheyAreShorter) {
    terminal_test::OwnTerminfo own;
    struct Case {
        const char* term;
        bool line_feed_returns;
        void (*from)(HostPc&);  // null: the terminal's cells unknown
        void (*to)(HostPc&);
        bool alternate;
        size_t at_most;
        const char* has;    // a part of the frame
        const char* lacks;  // and one it does not have
        const char* why;
    } cases[] = {
        {"xterm-256color", false, nullptr, blank_screen, true, 30, "\x1b[H\x1b[2J", "\x1b[K", "a blank screen is a clear in its colours"},
        {"vt100", false, nullptr, blank_screen, true, 15, "\x1b[H\x1b[J", "\x1b[K", "without bce, a clear in the default colours"},
        {"xterm-256color", false, nullptr, blank_screen, false, 160, "\x1b[K", "\x1b[2J", "on the normal screen el on every row"},
        {"xterm-256color", false, nullptr, blank_screen, false, 160, "\x1b[K", "\x1b[J", "on the normal screen no ed"},
        {"xterm-256color", false, blank_screen, blank_run_in_the_middle, true, 25, "\x1b[40X", "  ", "ech in the middle"},
        {"xterm-noech", false, blank_screen, blank_run_to_the_end, true, 25, "\x1b[K", "  ", "el at the row's end"},
        {"vt100", false, text_row, blank_screen, false, 12, "\x1b[K", "  ", "el in the default colours"},
        {"xterm-256color", false, nullptr, menu_screen, true, 530, "\r\n", "\x1b[2;1H", "the menu, CR LF to the next row"},
        {"xterm-256color", true, nullptr, menu_screen, true, 520, "\n", "\r", "the menu, LF alone to the next row"},
        {"xterm-256color", false, nullptr, menu_screen, true, 530, "\x1b[8C", "\x1b[2;18H", "the menu, cuf a few cells on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.term) + ": " + c.why);
        TermCaps caps = caps_for(c.term);
        caps.line_feed_returns = c.line_feed_returns;
        t = front::TerminalState{};
        t.alternate = c.alternate;
        if (c.from) {
            HostPc before;
            c.from(before);
            frame(caps, before);
        }
        HostPc after;
        c.to(after);
        std::string out = frame(caps, after);
        EXPECT_LE(out.size(), c.at_most) << testing::PrintToString(out);
        EXPECT_NE(out.find(c.has), std::string::npos) << testing::PrintToString(out);
        EXPECT_EQ(out.find(c.lacks), std::string::npos) << testing::PrintToString(out);
    }
}
