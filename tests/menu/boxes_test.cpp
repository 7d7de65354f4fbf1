// The menu's frames and filled boxes, cell by cell: characters, attributes,
// and the cells around them left alone.
#include <string>
#include <vector>

#include "menu/boxes.h"
#include "menu/state.h"
#include "pc/core/options.h"
#include "pc/hardware/bios.h"
#include "pc/hardware/video.h"
#include "tests/menu/menu_fixture.h"

using namespace testing_pc;

namespace {

// Draws frames and filled boxes on the emulated text screen and reads them back cell by cell. The
// expected rows are built from the single-line and double-line pieces defined here, in code page
// 437. A case starts from a freshly powered screen, blank with attribute 0x07, and the checks of
// untouched cells compare against that state, so a loop must call power again before its next
// drawing. Box coordinates give the row before the column.
constexpr uint8_t TL = 0xDA, TR = 0xBF, BL = 0xC0, BR = 0xD9, H = 0xC4, V = 0xB3;
constexpr uint8_t DTL = 0xC9, DTR = 0xBB, DBL = 0xC8, DBR = 0xBC, DH = 0xCD, DV = 0xBA;

class BoxTest : public PcTest {
protected:
    // The characters of rows y1..y2, columns x1..x2.
    std::vector<std::string> block(int y1, int x1, int y2, int x2) {
        std::vector<std::string> rows;
        // Both ends are inclusive, hence the + 1: columns 3 to 6 make a string of 4 characters.
        for (int r = y1; r <= y2; ++r) rows.push_back(row_text(r, x1, x2 - x1 + 1));
        return rows;
    }
    void expect_untouched_around(int y1, int x1, int y2, int x2) {
        // Looks at a ring one cell wide around the box, so the box must lie at least one cell
        // inside the screen's edges.
        for (int r = y1 - 1; r <= y2 + 1; ++r)
            for (int c = x1 - 1; c <= x2 + 1; ++c) {
                if (r >= y1 && r <= y2 && c >= x1 && c <= x2) continue;
                EXPECT_EQ(ch(r, c), ' ') << r << "," << c;
                EXPECT_EQ(attr(r, c), 0x07) << r << "," << c;
            }
    }
};

// Taking uint8_t lets the pieces above 0x7F stand in a braced list without a narrowing conversion
// to char.
std::string s(std::initializer_list<uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

struct Frame {
    const char* what;
    // A rahmen of 1 expects single lines; 0 and 2 both expect double ones.
    int y1, x1, y2, x2, rahmen;
    std::vector<std::string> rows;
};

const Frame kFrames[] = {
    {"single", 2, 3, 4, 6, 1, {s({TL, H, H, TR}), s({V, ' ', ' ', V}), s({BL, H, H, BR})}},
    {"rahmen 0 is double", 2, 3, 4, 6, 0, {s({DTL, DH, DH, DTR}), s({DV, ' ', ' ', DV}), s({DBL, DH, DH, DBR})}},
    {"rahmen 2 is double", 2, 3, 4, 6, 2, {s({DTL, DH, DH, DTR}), s({DV, ' ', ' ', DV}), s({DBL, DH, DH, DBR})}},
    {"y1 = y2: the bottom pieces win", 5, 10, 5, 14, 1, {s({BL, H, H, H, BR})}},
    {"x1 = x2: the right-hand pieces win", 5, 10, 8, 10, 1, {s({TR}), s({V}), s({V}), s({BR})}},
    {"a single cell ends as the bottom-right corner", 5, 10, 5, 10, 2, {s({DBR})}},
};

TEST_F(BoxTest, FramesCellByCell) {
    for (const Frame& f : kFrames) {
        power(pc::Options{});
        drawbox(int16_t(f.y1), int16_t(f.x1), int16_t(f.y2), int16_t(f.x2), int16_t(f.rahmen), 0x06);
        EXPECT_EQ(block(f.y1, f.x1, f.y2, f.x2), f.rows) << f.what;
        for (int r = f.y1; r <= f.y2; ++r)
            for (int c = f.x1; c <= f.x2; ++c) {
                // Only the border takes the new attribute; inside, the 0x07 of the fresh screen
                // must survive, because drawbox leaves the interior alone.
                bool piece = r == f.y1 || r == f.y2 || c == f.x1 || c == f.x2;
                EXPECT_EQ(attr(r, c), piece ? 0x06 : 0x07) << f.what << " at " << r << "," << c;
            }
        expect_untouched_around(f.y1, f.x1, f.y2, f.x2);
    }
}

TEST_F(BoxTest, FillboxBlanksTheInteriorInItsOwnAttribute) {
    // The interior of the box below is rows 11 to 12, columns 19 to 29; the text covers columns 19
    // to 28 in another attribute, so blanking has something to replace.
    cps(11, 19, "xxxxxxxxxx", 0x1E);
    cps(12, 19, "xxxxxxxxxx", 0x1E);
    fillbox(10, 18, 13, 30, 2, 0x06, 0x07);
    for (int r = 11; r <= 12; ++r)
        for (int c = 19; c <= 29; ++c) {
            EXPECT_EQ(ch(r, c), ' ');
            EXPECT_EQ(attr(r, c), 0x07);
        }
    EXPECT_EQ(ch(10, 18), DTL);
    EXPECT_EQ(attr(13, 30), 0x06);
}

TEST_F(BoxTest, FillboxWithoutInteriorBlanksNothing) {
    struct Case {
        // The first box has only rows 3 and 4, the second only columns 2 and 3, so border cells
        // use up all the space.
        int y1, x1, y2, x2;
    } cases[] = {{3, 2, 4, 9}, {3, 2, 8, 3}};
    for (const Case& k : cases) {
        power(pc::Options{});
        for (int r = k.y1; r <= k.y2; ++r) cps(int16_t(r), int16_t(k.x1), std::string(size_t(k.x2 - k.x1 + 1), 'x').c_str(), 0x1E);
        fillbox(int16_t(k.y1), int16_t(k.x1), int16_t(k.y2), int16_t(k.x2), 1, 0x06, 0x70);
        // 0x70 is the interior's attribute and nothing else here uses it, so finding it in any
        // cell would mean that blanking ran over the border.
        for (int r = k.y1; r <= k.y2; ++r)
            for (int c = k.x1; c <= k.x2; ++c) EXPECT_NE(attr(r, c), 0x70) << r << "," << c;
    }
}

TEST_F(BoxTest, PutcaStoresCharacterAndAttributeOnTheMonochromeAdapterToo) {
    pc::Options mono;
    mono.mono = true;
    power(mono);
    // Here the column comes first: 79, 24 is the last cell of the screen, at offset (24 * 80 + 79)
    // * 2 = 3998, with its attribute at 3999.
    putca(79, 24, 'Z', 0x70);
    EXPECT_EQ(pc::page_of(pc::kSegMono)[(24 * 80 + 79) * 2], 'Z');
    EXPECT_EQ(pc::page_of(pc::kSegMono)[(24 * 80 + 79) * 2 + 1], 0x70);
    // The colour page must stay blank, which shows that the write went to the monochrome page
    // alone.
    EXPECT_EQ(pc::page_of(pc::kSegColour)[(24 * 80 + 79) * 2], ' ');
}

}  // namespace
