// vttest, the VT100 conformance program, inside the PC screen at a terminal
// (tmux at 80 x 25): each screen of its menus 1, 2, 3 and 11.6 looks as its
// own text says it must. The passes in 132 columns are left aside: the PC
// screen stays 80 wide (vttest then draws past its right edge).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/pc_test.h"
#include "tests/terminal/tmux_session.h"

using terminal_test::PaneCell;
using terminal_test::parse_pane;
using terminal_test::TmuxSession;

namespace {

constexpr int kVttestRows = 24;  // vttest draws on 24 of the PC's 25 rows

// A text matches only within one row, so one broken over two rows is not found. The empty text is
// found in every row, which makes settled("") a plain wait for quiet.
bool contains(const std::vector<std::string>& rows, const std::string& text) {
    for (const std::string& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

// gtest builds a new fixture for each test, so each starts with a tmux session of its own and with
// vttest at its main menu. settled() is the one place that takes a picture of the screen into
// rows_ and cells_; next() and aside() go through it, and row(), cell(), column_of() and row_of()
// read that picture, not the live screen. A check therefore belongs after the next() that brings
// its screen and before the following key.
class Vttest : public ::testing::Test {
protected:
    void SetUp() override {
        // A missing vttest fails the test instead of skipping it. A fatal failure in SetUp() also
        // keeps gtest from running the test's body.
        ASSERT_EQ(access("/usr/bin/vttest", X_OK), 0) << "vttest is not installed (tools/packages.txt)";
        tmux.run(testing_pc::program_path("command") + " /C vttest");
        ASSERT_TRUE(settled("Enter choice number")) << tmux.dump();
    }

    // Waits until the screen shows `text` and has stopped changing.
    bool settled(const std::string& text) {
        // When the text does not come in time, rows_ and cells_ still hold the screen before. That
        // is why callers wrap the result in ASSERT_TRUE: the checks after it would look at the
        // wrong screen.
        if (!tmux.wait_for_text(text, std::chrono::seconds(10))) return false;
        std::vector<std::string> last = tmux.screen();
        // Three looks in a row must equal the one before, 100 ms apart, so the screen has been
        // still for about 300 ms. Any change sets the count back to 0. Without this a check could
        // meet a half-drawn screen, as the awaited text may be drawn before the rest.
        for (int quiet = 0; quiet < 3;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            std::vector<std::string> now = tmux.screen();
            quiet = now == last ? quiet + 1 : 0;
            last = now;
        }
        // The text and the attributes come from two separate looks at the pane. They fit together
        // because the screen has just been found still.
        rows_ = last;
        cells_ = parse_pane(tmux.screen_escapes());
        // Looked for once more because the text may have scrolled away or been overwritten while
        // the screen came to rest.
        return contains(rows_, text);
    }
    // Types `key` and Enter, then waits for the screen that shows `text`.
    bool next(const std::string& key, const std::string& text) {
        // An empty key sends Enter alone, the answer to vttest's "Push <RETURN>".
        if (!key.empty()) tmux.literal(key);
        tmux.keys({"Enter"});
        return settled(text);
    }
    // A screen in 132 columns, left aside: Enter, and wait until it has settled.
    void aside() {
        tmux.keys({"Enter"});
        // There is no text to wait for here, so a fixed pause gives vttest time to begin drawing;
        // without it settled() could take the old, still screen for the new one. The result is not
        // checked, but rows_ and cells_ are renewed all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        settled("");
    }
    std::string row(int r) const {
        // In a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row comes
        // back as "".
        const std::string& s = rows_.at(size_t(r));
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // at() throws on a position outside the picture, and gtest reports that as a failure. A -1
    // from row_of() or column_of() becomes a huge size_t and ends the same way.
    const PaneCell& cell(int r, int c) const { return cells_.at(size_t(r)).at(size_t(c)); }
    // The column where `text` starts in row r, -1 when it is not there.
    int column_of(int r, const std::string& text) const {
        // This is a byte offset into UTF-8 text. It equals the screen column only where everything
        // before `text` in the row is ASCII.
        size_t at = rows_.at(size_t(r)).find(text);
        return at == std::string::npos ? -1 : int(at);
    }
    int row_of(const std::string& text) const {
        // The topmost row wins when several hold the text.
        for (size_t r = 0; r < rows_.size(); ++r)
            if (rows_[r].find(text) != std::string::npos) return int(r);
        return -1;
    }

    // In menus 11.6.6 and 11.6.8 vttest draws in yellow (CGA brown) on blue:
    // every character it wrote has these colours; `blanks_too` where its text
    // says the whole screen has them. `except` a row of other colours.
    void expect_yellow_on_blue(bool blanks_too = false, int except = -1) {
        for (int r = 0; r < kVttestRows; ++r) {
            if (r == except) continue;
            // The width is asserted first because the loop below indexes 80 cells without a bounds
            // check.
            ASSERT_EQ(cells_.at(size_t(r)).size(), 80u) << r;
            for (size_t c = 0; c < 80; ++c) {
                const PaneCell& x = cells_[size_t(r)][c];
                if (x.text == " " && !blanks_too) continue;
                // A failed ASSERT leaves only this helper, at the first wrong cell; the calling
                // test goes on to its next check.
                ASSERT_TRUE(x.fg == 3 && x.bg == 4)
                    << r << "," << c << ": " << x.fg << " on " << x.bg << " on the screen of " << row(0);
            }
        }
    }
    // These four walk through screens that the plain menus share with their colour variants under
    // menu 11.6. `bce` marks the variant and adds the yellow-on-blue checks. Each leaves vttest
    // waiting for Enter on its last screen, so the caller's next("", ...) brings what follows.
    void cursor_movements(bool bce);
    void screen_features(bool bce);
    void scrolling_and_origin(bool origin, bool bce);
    void rendition_pattern(const std::string& title, bool bce);

    TmuxSession tmux;
    // Rows as tmux gives them, with blanks at the end not cut off; row() returns them trimmed.
    // Code that compares fixed columns reads rows_ directly.
    std::vector<std::string> rows_;
    std::vector<std::vector<PaneCell>> cells_;
};

// The tables below fill this by position, so the order of the members matters: {true, false,
// false, true} is bold and reverse.
struct Rendition {
    bool bold, underline, blink, reverse;
};

// Every cell of `word` at row r from column c has the renditions its name says.
void expect_rendition(const std::vector<std::vector<PaneCell>>& cells, int r, int c, size_t length, Rendition want,
                      const std::string& what) {
    // `length` counts cells, not bytes: ten line-drawing characters are 30 bytes of UTF-8 but a
    // length of 10.
    for (size_t i = 0; i < length; ++i) {
        const PaneCell& got = cells.at(size_t(r)).at(size_t(c) + i);
        ASSERT_TRUE(got.bold == want.bold && got.underline == want.underline && got.blink == want.blink &&
                    got.reverse == want.reverse)
            << what << " at " << r << "," << c + int(i) << ": bold " << got.bold << " underline " << got.underline
            << " blink " << got.blink << " reverse " << got.reverse;
    }
}

// The words of vttest's graphic rendition test pattern and what each names.
void expect_rendition_pattern(const Vttest& t, const std::vector<std::string>& rows,
                              const std::vector<std::vector<PaneCell>>& cells, bool light) {
    struct Word {
        const char* text;
        Rendition r;
    } words[] = {
        {"vanilla", {false, false, false, false}},
        {"bold", {true, false, false, false}},
        {"underline", {false, true, false, false}},
        {"bold underline", {true, true, false, false}},
        {"blink", {false, false, true, false}},
        {"bold blink", {true, false, true, false}},
        {"underline blink", {false, true, true, false}},
        {"bold underline blink", {true, true, true, false}},
        {"negative", {false, false, false, true}},
        {"bold negative", {true, false, false, true}},
        {"underline negative", {false, true, false, true}},
        {"bold underline negative", {true, true, false, true}},
        {"blink negative", {false, false, true, true}},
        {"bold blink negative", {true, false, true, true}},
        {"underline blink negative", {false, true, true, true}},
        {"bold underline blink negative", {true, true, true, true}},
    };
    (void)t;
    for (const Word& w : words) {
        // The word stands alone: at the start of the row's text or after blanks.
        bool found = false;
        // The first hit that stands alone, from the top row down and from left to right, is the
        // one checked.
        for (size_t r = 0; r < rows.size() && !found; ++r) {
            const std::string& row = rows[r];
            // A short name also occurs inside longer ones, so a rejected hit moves the search on
            // by one character instead of ending it.
            for (size_t at = row.find(w.text); at != std::string::npos; at = row.find(w.text, at + 1)) {
                size_t end = at + std::string(w.text).size();
                // Behind the word two blanks or the row's end are needed, because one blank also
                // separates the parts of a longer name. In "bold underline" the second character
                // after "bold" is the 'u', so this "bold" is passed over.
                bool alone = (at == 0 || row[at - 1] == ' ') && (end >= row.size() || row[end] == ' ') &&
                             (end + 1 >= row.size() || row[end + 1] == ' ');
                if (!alone) continue;
                Rendition want = w.r;
                // On a light background the whole screen is reversed, so the expectation flips:
                // "vanilla" must show reversed (false != true), and "negative" must not (true !=
                // true).
                want.reverse = want.reverse != light;
                expect_rendition(cells, int(r), int(at), std::string(w.text).size(), want, w.text);
                found = true;
                break;
            }
        }
        // Not fatal, so a run names all the words that are missing and not just the first.
        EXPECT_TRUE(found) << w.text;
    }
}

void Vttest::cursor_movements(bool bce) {
    // Waits without sending a key: the caller has already typed the menu choice and Enter.
    ASSERT_TRUE(settled("The screen should be cleared")) << tmux.dump();
    if (bce) expect_yellow_on_blue();
    // An unbroken border of *'s and +'s around the edge.
    EXPECT_EQ(row(0), std::string(80, '*'));
    EXPECT_EQ(row(kVttestRows - 1), std::string(80, '*'));
    EXPECT_EQ(row(1), "*" + std::string(78, '+') + "*");
    EXPECT_EQ(row(kVttestRows - 2), "*" + std::string(78, '+') + "*");
    // Between the two border rows at the top and at the bottom only the ends are compared; what
    // stands in the middle is checked further down.
    for (int r = 2; r < kVttestRows - 2; ++r) {
        ASSERT_EQ(rows_[size_t(r)].substr(0, 2), "*+") << r;
        ASSERT_EQ(rows_[size_t(r)].substr(78, 2), "+*") << r;
    }
    // Exactly in the middle a frame of E's around the text, one free position around it.
    int top = row_of("EEEEEEEEEE"), left = column_of(top, "EEEEEEEEEE");
    // The frame is eight rows high: two solid rows of E's and six between them.
    int bottom = top + 7;
    ASSERT_GT(top, 0);
    std::string frame_row = rows_[size_t(top)].substr(size_t(left));
    // frame_row begins at the frame's first E, so the first character that is no E gives the
    // frame's width.
    size_t width = frame_row.find_first_not_of('E');
    EXPECT_EQ(rows_[size_t(bottom)].substr(size_t(left), width), std::string(width, 'E'));
    // Both margins must be equal: a frame 60 wide has to start at column 10, since 80 - 10 - 60 =
    // 10.
    EXPECT_EQ(left, 80 - left - int(width)) << "in the middle";
    for (int r = top + 1; r < bottom; ++r) {
        EXPECT_EQ(rows_[size_t(r)][size_t(left)], 'E') << r;
        EXPECT_EQ(rows_[size_t(r)][size_t(left) + width - 1], 'E') << r;
        EXPECT_EQ(rows_[size_t(r)][size_t(left) + 1], ' ') << r;
        EXPECT_EQ(rows_[size_t(r)][size_t(left) + width - 2], ' ') << r;
    }
    // The free position above the text and, in the next check, below it: the row inside each solid
    // row of E's is blank from one side to the other.
    EXPECT_EQ(rows_[size_t(top) + 1].substr(size_t(left) + 1, width - 2), std::string(width - 2, ' '));
    EXPECT_EQ(rows_[size_t(bottom) - 1].substr(size_t(left) + 1, width - 2), std::string(width - 2, ' '));
    aside();

    ASSERT_TRUE(next("", "The left/right margins should have letters in order")) << tmux.dump();
    // The letters in order down both margins, nothing between them.
    int first = row_of("The left/right margins") + 1;
    // The letters scroll, so the list begins with whichever letter now stands under the message,
    // and the loop follows it from there to Z.
    char letter = rows_[size_t(first)][0];
    ASSERT_TRUE(letter >= 'A' && letter <= 'Z') << tmux.dump();
    // Adding 32 turns an ASCII capital into its small letter: the row with 'Q' at the left edge
    // must have 'q' in column 79 and 78 blanks between.
    for (int r = first; letter <= 'Z'; ++r, ++letter)
        EXPECT_EQ(rows_[size_t(r)], std::string(1, letter) + std::string(78, ' ') + char(letter + 32)) << r;
    if (bce) expect_yellow_on_blue();
    aside();

    ASSERT_TRUE(next("", "Below should be four identical lines")) << tmux.dump();
    int below = row_of("Below should be") + 2;
    for (int r = below; r < below + 4; ++r) EXPECT_EQ(row(r), "A B C D E F G H I") << r;
    if (bce) {
        expect_yellow_on_blue();
        return;  // the colour variant ends here
    }

    // The closing quote and full stop belong to vttest's instruction, so this waits for the
    // instruction and not for the sentence under test, which is compared on its own below.
    ASSERT_TRUE(next("", "This is a correct sentence\".")) << tmux.dump();
    EXPECT_EQ(row(row_of("Two lines below") + 2), "This is a correct sentence");
}

TEST_F(Vttest, Menu1CursorMovements) {
    tmux.literal("1");
    tmux.keys({"Enter"});
    cursor_movements(false);
    // One Enter must lead back to the menu, which holds only if cursor_movements() has gone
    // through every screen of this choice.
    ASSERT_TRUE(next("", "Enter choice number")) << tmux.dump();
}

// Begins by sending Enter, so the caller must leave vttest at a point where Enter brings the first
// scroll test: a finished screen, or a menu choice typed but not yet entered.
void Vttest::scrolling_and_origin(bool origin, bool bce) {
    for (const char* kind : {"Soft", "Jump"}) {
        // Scrolling within rows 12-13, then the whole screen.
        ASSERT_TRUE(next("", std::string(kind) + " scroll down region [12..13] size 2 Line 29")) << tmux.dump();
        for (int r = 0; r < kVttestRows; ++r)
            if (r != 11 && r != 12) {
                EXPECT_EQ(row(r), "") << kind << " " << r;
            }
        EXPECT_EQ(row(11), "Push <RETURN>");
        if (bce) expect_yellow_on_blue();
        ASSERT_TRUE(next("", std::string(kind) + " scroll down region [1..24] size 24 Line 7")) << tmux.dump();
        EXPECT_EQ(row(0), "Push <RETURN>");
        for (int r = 1; r < kVttestRows; ++r)
            EXPECT_EQ(row(r), std::string(kind) + " scroll down region [1..24] size 24 Line " + std::to_string(30 - r));
        if (bce) expect_yellow_on_blue();
    }
    if (!origin) return;
    ASSERT_TRUE(next("", "This line should be the one above the bottom of the screen")) << tmux.dump();
    EXPECT_EQ(row(kVttestRows - 2), "This line should be the one above the bottom of the screen. Push <RETURN>");
    EXPECT_EQ(row(kVttestRows - 1), "Origin mode test. This line should be at the bottom of the screen.");
    if (bce) expect_yellow_on_blue();
    ASSERT_TRUE(next("", "This line should be at the top of the screen")) << tmux.dump();
    EXPECT_EQ(row(0), "This line should be at the top of the screen. Push <RETURN>");
    // The bottom line is still the one from the screen before; only the new line at the top has
    // been added.
    EXPECT_EQ(row(kVttestRows - 1), "Origin mode test. This line should be at the bottom of the screen.");
    if (bce) expect_yellow_on_blue();
}

void Vttest::rendition_pattern(const std::string& title, bool bce) {
    for (bool light : {false, true}) {
        // The title is the same on both screens, so the wait is for the line that tells them
        // apart, and the title is checked afterwards.
        ASSERT_TRUE(next("", light ? "Light background. Push <RETURN>" : "Dark background. Push <RETURN>"))
            << tmux.dump();
        ASSERT_TRUE(contains(rows_, title)) << tmux.dump();
        expect_rendition_pattern(*this, rows_, cells_, light);
        if (!bce) continue;
        // The colour pattern's last row: the default foreground, then the default background.
        int original = row_of("original foreground");
        // The row that shows the default colours is left out here and has its own check below.
        expect_yellow_on_blue(false, original);
        ASSERT_GE(original, 0);
        const PaneCell& fg = cell(original, column_of(original, "original foreground"));
        const PaneCell& bg = cell(original, column_of(original, "original background"));
        // Each half puts back one default and keeps the pattern's other colour: grey (7) on the
        // pattern's blue, then the pattern's yellow on black (0).
        EXPECT_TRUE(fg.fg == 7 && fg.bg == 4) << fg.fg << " on " << fg.bg;
        EXPECT_TRUE(bg.fg == 3 && bg.bg == 0) << bg.fg << " on " << bg.bg;
    }
}

void Vttest::screen_features(bool bce) {
    ASSERT_TRUE(settled("Test of WRAP AROUND mode setting")) << tmux.dump();
    for (int r = 0; r < 3; ++r) EXPECT_EQ(row(r), std::string(80, '*')) << r;
    EXPECT_EQ(row(3), "");
    if (bce) expect_yellow_on_blue();

    ASSERT_TRUE(next("", "Test of TAB setting/resetting")) << tmux.dump();
    // Without this check two blank rows would pass as equal below.
    EXPECT_NE(row(0), "");
    EXPECT_EQ(row(0), row(1));
    if (bce) expect_yellow_on_blue();

    aside();  // 132 columns, light background
    ASSERT_TRUE(next("", "This is 80 column mode, light background.")) << tmux.dump();
    for (int r = 0; r < kVttestRows; ++r)
        for (size_t c = 0; c < cells_.at(size_t(r)).size(); ++c)
            ASSERT_TRUE(cells_[size_t(r)][c].reverse) << "a light background at " << r << "," << c;
    // The loop above covers only the cells a row has, so short rows would pass unnoticed; one row
    // is counted to show that the picture is full width.
    EXPECT_EQ(cells_.at(10).size(), 80u) << "every cell of the row";
    aside();  // 132 columns, dark background
    ASSERT_TRUE(next("", "This is 80 column mode, dark background.")) << tmux.dump();
    for (int r = 0; r < kVttestRows; ++r)
        for (size_t c = 0; c < cells_.at(size_t(r)).size(); ++c)
            ASSERT_FALSE(cells_[size_t(r)][c].reverse) << "a dark background at " << r << "," << c;
    if (bce) expect_yellow_on_blue();

    scrolling_and_origin(true, bce);
    rendition_pattern("Graphic rendition test pattern:", false);  // in the default colours, with BCE too
}

TEST_F(Vttest, Menu2ScreenFeatures) {
    tmux.literal("2");
    tmux.keys({"Enter"});
    screen_features(false);

    ASSERT_TRUE(next("", "Test of the SAVE/RESTORE CURSOR feature")) << tmux.dump();
    // A rectangle of 5 x 4 A's in the top left, ten characters of each flavour.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(row(r), "AAAAA") << r;
    struct Flavour {
        const char* label;
        const char* ten;
    } flavours[] = {{"stars:", "*"}, {"line:", "\u2500"}, {"x'es:", "x"}, {"diamonds:", "\u25c6"}};
    // In the order of the columns: normal, bold, underline, blink, reverse.
    Rendition looks[] = {{false, false, false, false}, {true, false, false, false}, {false, true, false, false},
                         {false, false, true, false}, {false, false, false, true}};
    int header = row_of("normal      bold");
    int first_col = column_of(header, "normal");
    ASSERT_GT(first_col, 0);
    for (const Flavour& f : flavours) {
        int r = row_of(f.label);
        ASSERT_GE(r, 0) << f.label;
        std::string ten;
        for (int i = 0; i < 10; ++i) ten += f.ten;
        // Pads the label up to the first group's column: with that column at 12, "stars:" gets six
        // blanks. The subtraction is unsigned, so the label must be shorter than the column's
        // number.
        std::string expected = f.label + std::string(size_t(first_col) - std::string(f.label).size(), ' ');
        for (int g = 0; g < 5; ++g) expected += ten + (g < 4 ? "  " : "");
        EXPECT_EQ(row(r), expected) << f.label;
        // Ten characters and two blanks make each group 12 cells wide, so the third one starts at
        // first_col + 24. Attributes are looked up by cell, which also holds for the flavours
        // whose characters take several bytes.
        for (int g = 0; g < 5; ++g) expect_rendition(cells_, r, first_col + g * 12, 10, looks[g], f.label);
    }
    ASSERT_TRUE(next("", "Enter choice number")) << tmux.dump();
}

TEST_F(Vttest, Menu3CharacterSets) {
    ASSERT_TRUE(next("3", "These are the installed character sets")) << tmux.dump();
    // The line-drawing set in full, as G0 and as G1: no character is a '?'.
    const std::string dec = "\u25c6\u2592\u2409\u240c\u240d\u240a\u00b0\u00b1\u2424\u240b\u2518\u2510\u250c\u2514"
                            "\u253c\u23ba\u23bb\u2500\u23bc\u23bd\u251c\u2524\u2534\u252c\u2502\u2264\u2265\u03c0"
                            "\u2260\u00a3\u00b7";
    // The set replaces the 31 codes from 60h to 7Eh, which vttest prints in the third row below
    // the title.
    int r = row_of("Character set 0 (DEC Special graphics and line drawing)") + 3;
    EXPECT_EQ(row(r), "         " + dec + "       " + dec);
    int british = row_of("Character set A (British)") + 1;
    // The British set differs from ASCII in this row by the pound sign where '#' would be.
    EXPECT_NE(column_of(british, " !\"\u00a3$%&'()*+,-./0123456789:;<=>?"), -1) << row(british);
    ASSERT_TRUE(next("", "Enter choice number")) << tmux.dump();
}

TEST_F(Vttest, Menu11_6IsoColours) {
    ASSERT_TRUE(next("11", "Menu 11: Non-VT100 Tests")) << tmux.dump();
    ASSERT_TRUE(next("6", "Menu 11.6: ISO 6429 colors")) << tmux.dump();

    ASSERT_TRUE(next("2", "There are 64 color combinations")) << tmux.dump();
    // Rows name the background, columns the foreground; the lower matrix is bright.
    for (int matrix = 0; matrix < 2; ++matrix) {
        int names = row_of(matrix == 0 ? "bright *off*" : "bright *on*") + 1;
        for (int bg = 0; bg < 8; ++bg)
            for (int fg = 0; fg < 8; ++fg) {
                // One row for each background below the row of names, and eight columns for each
                // foreground: colour 3 on 2 is at row names + 3, column 32, where the 'H' of
                // "Hello" stands.
                const PaneCell& c = cell(names + 1 + bg, 8 + fg * 8);
                int want_fg = fg, want_bg = bg;
                EXPECT_EQ(c.text, "H");
                // A colour of -1 is the terminal's default. It counts as white (7) for the
                // foreground and black (0) for the background, so a cell may carry the number or
                // the default.
                EXPECT_TRUE((c.fg == want_fg || (c.fg == -1 && want_fg == 7)) &&
                            (c.bg == want_bg || (c.bg == -1 && want_bg == 0)))
                    << "Hello at " << fg << " on " << bg << ": " << c.fg << " on " << c.bg;
                EXPECT_EQ(c.bold, matrix == 1) << fg << " on " << bg;
            }
    }
    ASSERT_TRUE(next("", "Menu 11.6: ISO 6429 colors")) << tmux.dump();

    ASSERT_TRUE(next("3", "Test SGR-0 color reset")) << tmux.dump();
    for (const char* only : {"You should see only black:", "You should see only white:"}) {
        int r = row_of(only), c = column_of(r, only) + int(std::string(only).size());
        int colour = std::string(only).find("black") != std::string::npos ? 0 : 7;
        for (int i = c; i < column_of(r, ":up to here"); ++i) {
            // Defaults are mapped to 7 and 0 first, so they compare like colours set by number.
            int fg = cell(r, i).fg < 0 ? 7 : cell(r, i).fg, bg = cell(r, i).bg < 0 ? 0 : cell(r, i).bg;
            // Foreground and background must both be the named colour, so between the two labels
            // nothing but an even bar can be seen.
            ASSERT_TRUE(fg == colour && bg == colour) << only << " " << i << ": " << fg << " on " << bg;
        }
    }
    ASSERT_TRUE(next("", "Menu 11.6: ISO 6429 colors")) << tmux.dump();

    for (const char* choice : {"4", "5"}) {
        SCOPED_TRACE(choice);
        // Blue everywhere, the box and its caption orange (yellow, not bold).
        ASSERT_TRUE(next(choice, "The screen background should be blue")) << tmux.dump();
        for (int r = 0; r < kVttestRows; ++r)
            for (size_t c = 0; c < 80; ++c) {
                const PaneCell& x = cells_.at(size_t(r)).at(c);
                ASSERT_EQ(x.bg, 4) << r << "," << c;
                if (x.text != " ") {
                    ASSERT_TRUE(x.fg == 3 && !x.bold) << r << "," << c << " " << x.text;
                }
            }
        // Black, the caption grey, only the asterisks in colour.
        ASSERT_TRUE(next("", "The screen background should be black")) << tmux.dump();
        for (int r = 0; r < kVttestRows; ++r)
            for (size_t c = 0; c < cells_.at(size_t(r)).size(); ++c) {
                const PaneCell& x = cells_[size_t(r)][c];
                // Default, black and white foregrounds count as colourless, and so do default and
                // black backgrounds.
                bool coloured = (x.fg > 0 && x.fg != 7) || x.bg > 0;
                // Being an equality, this checks both ways: every asterisk is coloured, and
                // nothing else is.
                ASSERT_EQ(coloured, x.text == "*") << r << "," << c << " " << x.text;
            }
        ASSERT_TRUE(next("", "Menu 11.6: ISO 6429 colors")) << tmux.dump();
    }

    ASSERT_TRUE(next("9", "Extended/Graphic rendition test pattern")) << tmux.dump();
    expect_rendition_pattern(*this, rows_, cells_, false);
    int concealed = row_of("<- concealed text");
    // The arrow must be the first thing visible in its row, as the concealed text to its left has
    // to show as blanks.
    EXPECT_EQ(rows_.at(size_t(concealed)).find_first_not_of(' '), size_t(column_of(concealed, "<-")))
        << "the concealed text is not shown";
    ASSERT_TRUE(next("", "Light background. Push <RETURN>")) << tmux.dump();
    expect_rendition_pattern(*this, rows_, cells_, true);
    ASSERT_TRUE(next("", "Dark background. Push <RETURN>")) << tmux.dump();
    ASSERT_TRUE(next("", "Menu 11.6: ISO 6429 colors")) << tmux.dump();
}

// The column where the last non-blank character of row r stands, -1 for a blank row.
int last_column(const std::string& row) {
    size_t at = row.find_last_not_of(' ');
    return at == std::string::npos ? -1 : int(at);
}

TEST_F(Vttest, Menu11_6_6Vt102FeaturesWithBce) {
    ASSERT_TRUE(next("11", "Menu 11: Non-VT100 Tests")) << tmux.dump();
    ASSERT_TRUE(next("6", "Menu 11.6: ISO 6429 colors")) << tmux.dump();
    ASSERT_TRUE(next("6", "Menu 11.6.6: Test VT102-style features with BCE")) << tmux.dump();
    // Typed without next(), because cursor_movements() does the waiting itself; the same goes for
    // screen_features() below.
    tmux.literal("1");
    tmux.keys({"Enter"});
    cursor_movements(true);
    ASSERT_TRUE(next("", "Menu 11.6.6: Test VT102-style features with BCE")) << tmux.dump();
    tmux.literal("2");
    tmux.keys({"Enter"});
    screen_features(true);
    ASSERT_TRUE(next("", "Menu 11.6.6: Test VT102-style features with BCE")) << tmux.dump();

    // A line marked '*' inserted after every second line of the list.
    ASSERT_TRUE(next("3", "This test inserts after every second line in a list")) << tmux.dump();
    expect_yellow_on_blue(true);
    int number = 5, listed = 0;
    for (int r = row_of("row   5:"); r < kVttestRows && number <= 16; ++r) {
        char want[40];
        std::snprintf(want, sizeof want, "   row %3d: this is some text", number);
        if (listed == 2) {
            EXPECT_EQ(row(r), "       *") << r;
            listed = 0;
            continue;
        }
        EXPECT_EQ(row(r), want) << r;
        ++number;
        ++listed;
    }
    // Every third line deleted: the numbers go on past each gap.
    ASSERT_TRUE(next("", "This test deletes every third line from a list")) << tmux.dump();
    expect_yellow_on_blue(true);
    std::vector<int> numbers;
    // The number stands right-aligned in columns 7 to 9 and the colon in column 10. The three
    // characters from column 8 are " 5:" or "16:", and atoi skips the blank and stops at the
    // colon.
    for (int r = row_of("row   5:"); r < kVttestRows && row(r).find("row") != std::string::npos; ++r)
        numbers.push_back(std::atoi(row(r).substr(8, 3).c_str()));
    EXPECT_EQ(numbers, (std::vector<int>{5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 23, 24}));

    ASSERT_TRUE(next("", "Screen accordion test (Insert & Delete Line)")) << tmux.dump();
    // Row r is filled with the letter 'A' + r, so the 24 rows run from A to X. The message covers
    // one of them, and that row is passed over.
    for (int r = 0; r < kVttestRows; ++r)
        if (r != row_of("Screen accordion test")) {
            EXPECT_EQ(row(r), std::string(80, char('A' + r))) << r;
        }
    ASSERT_TRUE(next("", "Top line: A's, bottom line: X's, this line, nothing more.")) << tmux.dump();
    EXPECT_EQ(row(0), std::string(80, 'A'));
    EXPECT_EQ(row(1), "Top line: A's, bottom line: X's, this line, nothing more. Push <RETURN>");
    for (int r = 2; r < kVttestRows - 1; ++r) EXPECT_EQ(row(r), "") << r;
    EXPECT_EQ(row(kVttestRows - 1), std::string(80, 'X'));
    expect_yellow_on_blue();

    ASSERT_TRUE(next("", "Test of 'Insert Mode'. The top line should be 'A*** ... ***B'.")) << tmux.dump();
    // The B must have been pushed all the way to column 79 by the 78 inserted asterisks, without
    // falling off the edge.
    EXPECT_EQ(row(0), "A" + std::string(78, '*') + "B");
    ASSERT_TRUE(next("", "Test of 'Delete Character'. The top line should be 'AB'.")) << tmux.dump();
    EXPECT_EQ(row(0), "AB");
    for (int pass = 0; pass < 2; ++pass) {
        // Each row's right end one column left of the row's above.
        ASSERT_TRUE(next("", "The right column should be staggered")) << tmux.dump();
        int top = last_column(rows_.at(0));
        for (int r = 0; r < kVttestRows; ++r) {
            if (rows_[size_t(r)].find("staggered") != std::string::npos || rows_[size_t(r)].find("by one.") == 0)
                continue;  // the message stands over these rows' letters
            // All rows are measured against row 0: if that ends in column 70, row 3 must end in
            // column 67, and with a 'D'.
            EXPECT_EQ(last_column(rows_.at(size_t(r))), top - r) << pass << " " << r;
            EXPECT_EQ(rows_.at(size_t(r)).at(size_t(top - r)), char('A' + r)) << pass << " " << r;
        }
        expect_yellow_on_blue();
    }
    ASSERT_TRUE(next("", "then you should see a line like this")) << tmux.dump();
    const std::string alphabet = "  A B C D E F G H I J K L M N O P Q R S T U V W X Y Z";
    EXPECT_EQ(row(row_of("below:") + 2), alphabet);
    // The same in 132 columns, left aside.
    for (int i = 0; i < 12 && !contains(rows_, "Menu 11.6.6: Test VT102-style features with BCE"); ++i) aside();
    ASSERT_TRUE(contains(rows_, "Menu 11.6.6: Test VT102-style features with BCE")) << tmux.dump();
}

TEST_F(Vttest, Menu11_6_7OtherIsoFeaturesWithBce) {
    ASSERT_TRUE(next("11", "Menu 11: Non-VT100 Tests")) << tmux.dump();
    ASSERT_TRUE(next("6", "Menu 11.6: ISO 6429 colors")) << tmux.dump();
    ASSERT_TRUE(next("7", "Menu 11.6.7: Miscellaneous ISO-6429 (ECMA-48) Tests")) << tmux.dump();

    // A solid box of *'s in the middle of the screen: the protected area an erase left.
    ASSERT_TRUE(next("1", "Menu 11.6.7.1: Protected-Areas Tests")) << tmux.dump();
    ASSERT_TRUE(next("2", "There should be an solid box made of *'s in the middle of the screen.")) << tmux.dump();
    int top = -1, bottom = -1, left = -1, right = -1;
    for (int r = 0; r < kVttestRows; ++r) {
        size_t first = rows_[size_t(r)].find('*');
        // The message has an asterisk in its own text and would otherwise count as part of the
        // box.
        if (first == std::string::npos || rows_[size_t(r)].find("There should be") == 0) continue;
        int last = last_column(rows_[size_t(r)]);
        // The first row of the box sets its left and right edge, and each later row must match
        // both exactly.
        if (top < 0) {
            top = r;
            left = int(first);
            right = last;
        }
        bottom = r;
        EXPECT_EQ(row(r), std::string(size_t(left), ' ') + std::string(size_t(right - left + 1), '*')) << r;
    }
    ASSERT_GE(top, 0) << tmux.dump();
    // Compares the free columns on the two sides: a box from column 20 to 58 leaves 20 and 21, a
    // difference of 1, which is allowed.
    EXPECT_LE(std::abs(left - (79 - right)), 2) << "in the middle, across";
    EXPECT_LE(std::abs(top - (kVttestRows - 1 - bottom)), 6) << "in the middle, down";
    ASSERT_TRUE(next("", "Menu 11.6.7.1: Protected-Areas Tests")) << tmux.dump();
    ASSERT_TRUE(next("0", "Menu 11.6.7: Miscellaneous ISO-6429 (ECMA-48) Tests")) << tmux.dump();

    // REP: a diagonal of two +'s down to the ++ in the row of *'s.
    ASSERT_TRUE(next("2", "There should be a diagonal of 2 +'s down to the row of *'s")) << tmux.dump();
    int stars = row_of("******************++***");
    ASSERT_GT(stars, 0);
    for (int r = 0; r < stars; ++r) EXPECT_EQ(row(r), std::string(size_t(r), ' ') + "++") << r;
    // The diagonal moves one column per row, so in the row of asterisks the two +'s must stand at
    // the column that equals the row's number.
    EXPECT_EQ(rows_[size_t(stars)].find("++"), size_t(stars));
    ASSERT_TRUE(next("", "Menu 11.6.7: Miscellaneous ISO-6429 (ECMA-48) Tests")) << tmux.dump();

    struct Scroll {
        const char* choice;
        const char* says;
        bool column;  // else a row of *'s
    } scrolls[] = {
        {"3", "There should be a horizontal row of *'s above, just above the message.", false},
        {"4", "Test Scroll-Left (SL)", true},
        {"5", "Test Scroll-Right (SR)", true},
        {"6", "There should be a horizontal row of *'s above, on the top row.", false},
    };
    for (const Scroll& sc : scrolls) {
        SCOPED_TRACE(sc.says);
        ASSERT_TRUE(next(sc.choice, sc.says)) << tmux.dump();
        // Only rows above the ruler are searched, which keeps asterisks in the message below it
        // out of the count. If the ruler is missing, row_of() gives -1, nothing is collected, and
        // the checks below fail.
        int ruler = row_of("----+----1----+----2");
        std::vector<int> with_stars;
        for (int r = 0; r < ruler; ++r)
            if (row(r).find('*') != std::string::npos) with_stars.push_back(r);
        if (sc.column) {
            // A vertical column of *'s centered above.
            ASSERT_FALSE(with_stars.empty());
            for (int r : with_stars) EXPECT_EQ(row(r), std::string(39, ' ') + "*") << r;
            // Rows without a gap number exactly last - first + 1: rows 5 to 9 are five.
            EXPECT_EQ(int(with_stars.size()), with_stars.back() - with_stars.front() + 1) << "unbroken";
        } else {
            ASSERT_EQ(with_stars.size(), 1u);
            // Choice 3 must leave its row directly above the ruler, choice 6 on the top row. The
            // std::string is needed because == on two char pointers would compare addresses.
            EXPECT_EQ(with_stars[0], std::string(sc.choice) == "3" ? ruler - 1 : 0);
            EXPECT_EQ(row(with_stars[0]).find_first_not_of('*'), std::string::npos);
        }
        ASSERT_TRUE(next("", "Menu 11.6.7: Miscellaneous ISO-6429 (ECMA-48) Tests")) << tmux.dump();
    }
}

TEST_F(Vttest, Menu11_6_8ScreenFeaturesWithBce) {
    ASSERT_TRUE(next("11", "Menu 11: Non-VT100 Tests")) << tmux.dump();
    ASSERT_TRUE(next("6", "Menu 11.6: ISO 6429 colors")) << tmux.dump();
    // Only the digit is typed; the Enter that confirms it is the first one scrolling_and_origin()
    // sends.
    tmux.literal("8");
    scrolling_and_origin(false, true);
    rendition_pattern("Color/Graphic rendition test pattern:", true);
    ASSERT_TRUE(next("", "Menu 11.6: ISO 6429 colors")) << tmux.dump();
}

}  // namespace
