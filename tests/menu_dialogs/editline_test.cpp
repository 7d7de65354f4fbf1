/*
 * Feeds scripted keys and clicks to editline and checks the text it returns, the cells on the
 * screen and the cursor. The fixture powers a PC and starts the mouse library on it; edit then
 * queues a script and calls the editor on one field. The table test restarts both before each
 * case, while the other tests use the PC that SetUp left.
 */
#include "menu/editline.h"
#include "mouse/mousec.h"
#include "pc/core/options.h"
#include "pc/core/state.h"
#include "pc/hardware/video.h"
#include "tests/support/pc_test.h"


namespace {

constexpr int kRow = 12, kCol = 20, kLength = 40;

// The mouse library runs on top of the PC: it starts after PcTest::SetUp and ends before
// PcTest::TearDown, and restart keeps the same order.
class EditLine : public testing_pc::PcTest {
protected:
    void SetUp() override {
        PcTest::SetUp();
        ASSERT_EQ(mouinit(25, 80), 1);
    }
    void TearDown() override {
        mouend();
        PcTest::TearDown();
    }
    // A fresh PC and mouse library for the next case.
    void restart() {
        mouend();
        power(pc::Options{});
        ASSERT_EQ(mouinit(25, 80), 1);
    }
    // Runs the editor on an empty field with the given input; the result is
    // the text, or "<null>" for a cancel.
    std::string edit(const std::string& script) {
        input.add(script);
        // The old text must go, or a second call in the same test would start with it.
        buffer[0] = 0;
        char* result = editline(buffer, kRow, kCol, kLength);
        // The text is copied out of the buffer, and a cancel becomes a string too, so that one
        // comparison serves both outcomes.
        return result ? std::string(result) : "<null>";
    }
    std::string field() const { return row_text(kRow, kCol, kLength + 1); }
    int cursor_col() const { return pc::state().video.cursor_col; }
    char buffer[kLength + 2];
};

std::string repeat(char c, int n) { return std::string(size_t(n), c); }

struct Case {
    const char* name;
    std::string script;
    std::string text;
    int cursor;  // column of the cursor when the editor returned
};

// Cursor columns count from kCol. In "left then backspace" the cursor stands at offset 3 after
// abc, Left takes it to 2, and Backspace removes the b and leaves it at 1: text "ac", column 21.
TEST_F(EditLine, KeySequencesGiveTextScreenAndCursor) {
    // The different last character shows what happens to the end of a full field: inserting Q at
    // the front pushes the b out, overwriting the first character keeps it.
    const std::string forty = repeat('a', 39) + "b";
    const Case cases[] = {
        {"insert at home", "text abc\nkey Home\ntext x\nkey Enter\n", "xabc", kCol + 1},
        {"overwrite at home", "key Ins\ntext abc\nkey Home\ntext x\nkey Enter\n", "xbc", kCol + 1},
        {"backspace and left at 0 do nothing", "key Backspace Left\ntext q\nkey Enter\n", "q", kCol + 1},
        {"right at the end does nothing", "text ab\nkey Right Right\ntext c\nkey Enter\n", "abc", kCol + 3},
        {"left then backspace", "text abc\nkey Left Backspace\nkey Enter\n", "ac", kCol + 1},
        {"del at the end does nothing", "text ab\nkey Del\nkey Enter\n", "ab", kCol + 2},
        {"del inside", "text abc\nkey Home Del\nkey Enter\n", "bc", kCol},
        {"end after home", "text abc\nkey Home End\ntext d\nkey Enter\n", "abcd", kCol + 4},
        {"ignored keys", "text a\nkey Up Down F1 Tab\nclick middle\ntext b\nkey Enter\n", "ab", kCol + 2},
        {"full field stops on the last place", "text " + forty + "\nkey Enter\n", forty, kCol + 39},
        {"typing on the last place replaces the last character", "text " + forty + "Z\nkey Enter\n",
         repeat('a', 39) + "Z", kCol + 39},
        {"insert in a full field drops the last character", "text " + forty + "\nkey Home\ntext Q\nkey Enter\n",
         "Q" + repeat('a', 39), kCol + 1},
        {"typing behind a full field stays in it", "text " + forty + "\nkey End\ntext Z\nkey Enter\n",
         repeat('a', 39) + "Z", kCol + 39},
        {"overwriting inside a full field keeps its end", "key Ins\ntext " + forty + "\nkey Home\ntext Q\nkey Enter\n",
         "Q" + repeat('a', 38) + "b", kCol + 1},
        {"left click accepts", "text ok\nclick left\n", "ok", kCol + 2},
        {"esc cancels", "text no\nkey Esc\n", "<null>", kCol + 2},
        {"right click cancels", "text no\nclick right\n", "<null>", kCol + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        std::string text = edit(c.script);
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(cursor_col(), c.cursor);
        EXPECT_EQ(pc::state().video.cursor_row, kRow);
        // A cancel leaves no text to compare, but its cursor has been checked above.
        if (c.text != "<null>") {
            // Only as many cells as the text has are compared; what stands behind it is left to
            // the test of Del below.
            std::string shown = field().substr(0, c.text.size());
            EXPECT_EQ(shown, c.text);
            EXPECT_LE(std::string(buffer).size(), size_t(kLength));
        }
    }
}

TEST_F(EditLine, DeleteClosesTheGapAndBlanksTheLastCell) {
    std::string text = edit("text abcd\nkey Home Right Del\nkey Enter\n");
    EXPECT_EQ(text, "acd");
    // Home and Right put the cursor on the b. After Del, c and d move one cell left and the fourth
    // cell holds character 0, not a space. The zero is appended separately because a string built
    // from a literal would end before it.
    EXPECT_EQ(row_text(kRow, kCol, 4), std::string("acd") + '\0');
}

TEST_F(EditLine, CharactersTakeTheCellsAttributes) {
    // A cell is two bytes, character then attribute: row 12, column 20 has its attribute at (12 *
    // 80 + 20) * 2 + 1 = 1961. The colour is set before the editor runs, so it must survive the
    // typing.
    for (int c = kCol; c < kCol + 5; ++c) pc::active_page()[(kRow * 80 + c) * 2 + 1] = 0x1E;
    // The two UTF-8 bytes fill a single cell, which puts the x in the next column.
    edit("text \xc3\xa4x\nkey Enter\n");
    EXPECT_EQ(ch(kRow, kCol), 0x84);  // ä in code page 437
    EXPECT_EQ(attr(kRow, kCol), 0x1E);
    EXPECT_EQ(attr(kRow, kCol + 1), 0x1E);
}

TEST_F(EditLine, InsDoesNotChangeTheCursorShape) {
    uint8_t start = pc::state().video.cursor_start, end = pc::state().video.cursor_end;
    edit("key Ins\ntext a\nkey Ins\nkey Enter\n");
    EXPECT_EQ(pc::state().video.cursor_start, start);
    EXPECT_EQ(pc::state().video.cursor_end, end);
}

// Called directly, since edit() always passes the fixture's own buffer.
TEST_F(EditLine, NullBufferGivesNull) { EXPECT_EQ(editline(nullptr, kRow, kCol, kLength), nullptr); }

}  // namespace
