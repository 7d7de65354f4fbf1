// The final picture's text on the normal screen: written into a model
// terminal that already shows a shell's lines, it must put each row where it
// stood on the PC, below what is there, and leave the cursor for the prompt.
#include <gtest/gtest.h>

#include <cstring>

#include "front/terminal_caps.h"
#include "front/terminal_final_picture.h"
#include "pc/core/state.h"
#include "tests/terminal/vterm_model.h"

using terminal_test::VtermModel;

namespace {

// One text page, character and attribute alternating, blank in 07h at first, so that a test writes
// only the cells it is about.
struct Page {
    uint8_t cells[pc::kPageBytes];
    Page() {
        for (int i = 0; i < pc::kPageBytes; i += 2) {
            cells[i] = ' ';
            cells[i + 1] = 0x07;
        }
    }
    // The bytes of s go in as PC character codes, up to the first NUL. There is no wrapping or
    // clipping: text that passes column 79 goes on in the next row's cells.
    void text(int row, int col, const char* s, uint8_t attr = 0x07) {
        for (size_t i = 0; s[i]; ++i) {
            cells[(row * pc::kCols + col + int(i)) * 2] = uint8_t(s[i]);
            cells[(row * pc::kCols + col + int(i)) * 2 + 1] = attr;
        }
    }
};

front::FinalPicture prepared(const char* term, const std::string& codeset = "UTF-8") {
    front::TermCaps caps;
    std::string error;
    // A terminal that cannot be loaded is recorded as a failure, with the loader's error, but does
    // not stop the test here.
    EXPECT_TRUE(front::load_caps_for(term, caps, error, codeset)) << error;
    front::FinalPicture words;
    words.prepare(caps, false);
    return words;
}

// A model terminal with three lines of a shell and its cursor below them.
void shell_lines(VtermModel& vt) { vt.write("one\r\ntwo\r\nthree\r\n"); }

}  // namespace

// The shell's lines fill model rows 0 to 2, so PC row n is expected in model row 3 + n. The prompt
// belongs on 3 plus the larger of the cursor's row and the row after the last text: text in row 0
// with the cursor in row 4 gives 7, text in row 5 with the cursor in row 0 gives 9.
TEST(FinalPicture, EachRowLandsBelowTheShellsLinesAsItStoodOnThePc) {
    struct Case {
        const char* what;
        void (*fill)(Page&);
        int cursor_row, cursor_col;
        std::vector<std::pair<int, std::string>> rows;  // model row, its text
        int prompt_row;
    } cases[] = {
        {"a cleared screen leaves nothing", [](Page&) {}, 0, 0, {}, 3},
        {"a fatal message, the cursor below it", [](Page& p) { p.text(0, 0, "MENU.DAT fehlt!"); }, 1, 0,
         {{3, "MENU.DAT fehlt!"}}, 4},
        {"leading blank rows and blanks are kept", [](Page& p) { p.text(2, 4, "C:\\TEXTE"); }, 3, 0,
         {{3, ""}, {4, ""}, {5, "    C:\\TEXTE"}}, 6},
        {"text without a line break: the prompt on the next line", [](Page& p) { p.text(0, 0, "Pfad"); }, 0, 4,
         {{3, "Pfad"}}, 4},
        {"the prompt goes below the PC's cursor", [](Page& p) { p.text(0, 0, "x"); }, 4, 0, {{3, "x"}}, 7},
        {"a picture with the cursor at its top: the prompt below the picture",
         [](Page& p) {
             p.text(0, 0, "top");
             p.text(5, 70, "right");
         },
         0, 0, {{3, "top"}, {8, std::string(70, ' ') + "right"}}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front::FinalPicture words = prepared("xterm-256color");
        Page page;
        c.fill(page);
        VtermModel vt(25, 80);
        shell_lines(vt);
        // The result is a view that owns no bytes; words and page stay in scope until the last
        // check has read it.
        std::string_view text = words.render(page.cells, c.cursor_row, c.cursor_col, 80);
        vt.write(std::string(text));
        EXPECT_EQ(vt.row_text(0).substr(0, 3), "one") << "the shell's lines stay";
        EXPECT_EQ(vt.row_text(2).substr(0, 5), "three");
        for (const auto& [row, want] : c.rows) {
            std::string got = vt.row_text(row);
            // Trailing blanks are cut before comparing, so a wanted "" stands for a blank row.
            EXPECT_EQ(got.substr(0, got.find_last_not_of(' ') + 1), want) << "row " << row;
        }
        EXPECT_EQ(vt.cursor_row(), c.prompt_row);
        EXPECT_EQ(vt.cursor_col(), 0);
        // Only the cleared screen has no rows, and for it not a single byte may be sent.
        EXPECT_EQ(text.empty(), c.rows.empty());
    }
}

TEST(FinalPicture, ColoursStayPlainTextTakesTheTerminalsOwnAndFramesFollowTheCharacterSet) {
    Page page;
    page.text(0, 0, "Hallo", 0x1E);
    page.text(0, 6, "Welt");
    // In code page 437 these are a double frame's corner, line and corner, a blank and a small a
    // with umlaut.
    page.text(1, 0, "\xC9\xCD\xBB \x84");
    {
        front::FinalPicture words = prepared("xterm-256color");
        VtermModel vt(25, 80);
        vt.write(std::string(words.render(page.cells, 2, 0, 80)));
        // The PC counts blue as 1 and red as 4, the terminal the other way round, so bits 0 and 2
        // change places: 14 (1110b) becomes 11 (1011b), and background 1 becomes 4.
        EXPECT_EQ(vt.look(0, 0).fg, 11) << "yellow on blue, attribute 1Eh";
        EXPECT_EQ(vt.look(0, 0).bg, 4);
        EXPECT_EQ(vt.look(0, 6).fg, -1) << "attribute 07h in the terminal's own colours";
        EXPECT_EQ(vt.look(0, 6).bg, -1);
        // row_text gives UTF-8, so the length is in bytes: three frame characters of 3, a blank
        // and an umlaut of 2 make 12.
        EXPECT_EQ(vt.row_text(1).substr(0, 12), "\u2554\u2550\u2557 \u00e4");
        EXPECT_EQ(vt.look(1, 0).fg, -1) << "the pen is back to the default at each row's end";
    }
    {
        front::FinalPicture words = prepared("xterm-256color", "ANSI_X3.4-1968");
        std::string text(words.render(page.cells, 2, 0, 80));
        // The unsigned type matters: as a signed char a byte from 80h up would be negative and
        // pass the check.
        for (unsigned char c : text) ASSERT_LT(c, 0x80) << "a UTF-8 byte was sent";
        VtermModel vt(25, 80);
        vt.write(text);
        // Although only ASCII bytes were sent, the model shows line-drawing characters, single
        // instead of double, and the umlaut has become a plain a.
        EXPECT_EQ(vt.row_text(1).substr(0, 11), "\u250c\u2500\u2510 a");
        EXPECT_EQ(vt.row_text(0).substr(0, 10), "Hallo Welt");
    }
}
