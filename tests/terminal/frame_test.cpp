// Frames written into a model terminal (libvterm) must leave it showing the
// PC's screen, whatever it showed before, in as few bytes as the changes need.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "pc/cp437.h"
#include "front/terminal_frame.h"
#include "front/terminal_style.h"
#include "tests/terminal/vterm_model.h"

using front::PcPicture;
using front::TermCaps;
using front::TermSize;
using terminal_test::CellLook;
using terminal_test::VtermModel;

namespace {

TermCaps caps_for(const char* term) {
    TermCaps caps;
    std::string error;
    EXPECT_TRUE(front::load_caps_for(term, caps, error)) << error;
    return caps;
}

struct Pc {
    uint8_t cells[pc::kPageBytes];
    PcPicture picture;
    Pc() {
        for (int i = 0; i < pc::kPageBytes; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = 0x07;
        }
        picture.cells = cells;
    }
    void put(int row, int col, uint8_t ch, uint8_t attr) {
        cells[(row * pc::kCols + col) * 2] = ch;
        cells[(row * pc::kCols + col) * 2 + 1] = attr;
    }
    uint8_t ch(int row, int col) const { return cells[(row * pc::kCols + col) * 2]; }
    uint8_t attr(int row, int col) const { return cells[(row * pc::kCols + col) * 2 + 1]; }
};

// What a cell of the PC should look like on a terminal with these colours.
CellLook expected_look(uint8_t attr, bool mono, int colours) {
    front::Style s = front::style_of(attr, mono);
    CellLook l;
    l.blink = s.blink;
    l.underline = s.underline;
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

void expect_shows(const VtermModel& vt, const Pc& p, int colours) {
    int wrong = 0;
    for (int r = 0; r < pc::kRows && wrong < 5; ++r) {
        for (int c = 0; c < pc::kCols && wrong < 5; ++c) {
            std::string want = pc::cp437_to_utf8(p.ch(r, c));
            if (want == " ") want = " ";
            CellLook got = vt.look(r, c), exp = expected_look(p.attr(r, c), p.picture.mono, colours);
            bool same = vt.cell_text(r, c) == want && got.fg == exp.fg && got.bg == exp.bg && got.bold == exp.bold &&
                        got.blink == exp.blink && got.underline == exp.underline && got.reverse == exp.reverse;
            if (!same) {
                ++wrong;
                ADD_FAILURE() << "cell " << r << "," << c << ": shows '" << vt.cell_text(r, c) << "' fg " << got.fg
                              << " bg " << got.bg << " bold " << got.bold << " rev " << got.reverse << ", PC has '"
                              << want << "' attribute " << std::hex << int(p.attr(r, c));
            }
        }
    }
}

void fill_random(Pc& p, std::mt19937& rng) {
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) p.put(r, c, uint8_t(rng() % 256), uint8_t(rng() % 256));
}

class Frames : public ::testing::Test {
protected:
    std::string frame(const TermCaps& caps, const Pc& p, TermSize size = {25, 80}) {
        std::string out;
        front::render_frame(caps, p.picture, size, t, out);
        return out;
    }
    pc::TerminalState t{};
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
            t = pc::TerminalState{};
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
        int changes = int(rng() % 4);
        for (int i = 0; i < changes; ++i)
            p.put(int(rng() % 25), int(rng() % 80), uint8_t(rng() % 256), uint8_t(rng() % 256));
        if (step % 7 == 0) {  // a run of attribute changes, as a highlight bar moves
            int row = int(rng() % 25), col = int(rng() % 60);
            for (int c = col; c < col + 18; ++c) p.put(row, c, p.ch(row, c), 0x20);
        }
        std::string out = frame(caps, p);
        vt.write(out);
        if (changes == 0 && step % 7 != 0) {
            EXPECT_EQ(out, "") << "step " << step;
        }
    }
    expect_shows(vt, p, 256);
}

TEST_F(Frames, OneChangedCellCostsAFewBytesAndABarMoveUnderAHundred) {
    TermCaps caps = caps_for("xterm-256color");
    Pc p;
    for (int r = 2; r <= 8; ++r)
        for (int c = 1; c <= 18; ++c) p.put(r, c, uint8_t('a' + c), 0x07);
    for (int c = 1; c <= 18; ++c) p.put(3, c, p.ch(3, c), 0x20);
    frame(caps, p);
    p.put(12, 40, 'x', 0x07);
    EXPECT_LE(frame(caps, p).size(), 20u);
    for (int c = 1; c <= 18; ++c) {
        p.put(3, c, p.ch(3, c), 0x07);
        p.put(4, c, p.ch(4, c), 0x20);
    }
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
    vt.write(front::reset_strings(caps, t));
    EXPECT_TRUE(vt.cursor_visible());
}

TEST_F(Frames, ALargerTerminalShowsThePcScreenTopLeftAndNothingElse) {
    TermCaps caps = caps_for("xterm-256color");
    VtermModel vt(30, 100);
    for (int r = 0; r < 30; ++r) vt.write("\x1b[" + std::to_string(r + 1) + ";1H" + std::string(100, '#'));
    std::mt19937 rng(3);
    Pc p;
    fill_random(p, rng);
    vt.write(frame(caps, p, {30, 100}));
    expect_shows(vt, p, 256);
    for (int r = 0; r < 30; ++r)
        for (int c = r < 25 ? 80 : 0; c < 100; ++c) ASSERT_EQ(vt.cell_text(r, c), " ") << r << "," << c;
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
    EXPECT_NE((vt.row_text(0) + vt.row_text(1)).find("60 x 20"), std::string::npos);
    EXPECT_FALSE(t.valid);
    VtermModel big(25, 80);
    big.write(out);
    big.write(frame(caps, p));
    expect_shows(big, p, 256);
}
