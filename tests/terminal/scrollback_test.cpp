// The rows kept above the PC screen: one program keeps them, the next one
// finds them in the state folder, and nothing the folder holds can make a
// program read beyond what was kept.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "front/terminal_scrollback.h"
#include "front/terminal_view.h"
#include "tests/support/files.h"
#include "tests/support/pc_test.h"

using front::KeptRow;
using front::kKeptRows;
using front::Scrollback;

namespace {

// Cells alternate character and attribute, so column c takes bytes 2c and 2c + 1. Shorter text is
// padded with spaces to the row's full width, and longer text is cut there.
KeptRow row_of(const std::string& text, uint8_t attr = 0x07) {
    KeptRow r;
    for (int c = 0; c < pc::kCols; ++c) {
        r.cells[c * 2] = c < int(text.size()) ? uint8_t(text[size_t(c)]) : ' ';
        r.cells[c * 2 + 1] = attr;
    }
    return r;
}

// Reads back what row_of stored, characters only. Trailing spaces go, so a padded row compares
// equal to its text, and a row of spaces gives "". Only spaces are trimmed: a row of zero bytes
// stays a string of zero bytes.
std::string text_of(const uint8_t* cells, int width = pc::kCols) {
    std::string s;
    for (int c = 0; c < width; ++c) s += char(cells[c * 2]);
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// The row `back` rows above the screen as `s` reads it, "-" when there is none.
std::string kept(Scrollback& s, uint32_t back) {
    KeptRow r;
    // A kept row of spaces gives "", so "-" stays distinct as the answer for a row that does not
    // exist.
    return s.row(back, r) ? text_of(r.cells) : "-";
}

// Scrollback objects made on the same folder descriptor stand for programs that run one after
// another or wait for each other. They share only what write_out has put in the folder.
class KeptRows : public ::testing::Test {
protected:
    void SetUp() override { folder = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }
    void TearDown() override { close(folder); }
    // Both ends are included. The number shows a row's age: after 1 to 30, the row `back` rows up
    // reads 31 - back. Nothing is written out here; that is left to the caller.
    void keep_numbered(Scrollback& s, int from, int to) {
        for (int i = from; i <= to; ++i) s.keep(row_of("Zeile " + std::to_string(i)));
    }
    testing_pc::TempDir dir;
    int folder = -1;
};

}  // namespace

TEST_F(KeptRows, TheNextProgramFindsThemNewestFirstOnceTheyAreWrittenOut) {
    Scrollback command(folder);
    keep_numbered(command, 1, 30);
    EXPECT_EQ(command.count(), 30u) << "rows waiting in the program count for it";
    EXPECT_EQ(kept(command, 1), "Zeile 30");
    // This second object has no waiting rows of its own, so its count shows what the folder alone
    // holds.
    Scrollback before(folder);
    EXPECT_EQ(before.count(), 0u) << "nothing is in the file before the write-out";
    command.write_out();

    Scrollback pause(folder);
    EXPECT_EQ(pause.count(), 30u);
    EXPECT_EQ(kept(pause, 1), "Zeile 30");
    EXPECT_EQ(kept(pause, 30), "Zeile 1");
    // Valid distances run from 1, the newest row, to count(). The row just past the oldest and
    // distance 0 both give none.
    EXPECT_EQ(kept(pause, 31), "-");
    EXPECT_EQ(kept(pause, 0), "-");
}

TEST_F(KeptRows, TheRingHoldsTheNewestRowsHoweverManyCameBetweenWriteOuts) {
    struct Case {
        // The ring holds 2048 rows. After 2100 rows the oldest one left is 2100 - 2048 + 1 = 53,
        // and after 5000 it is 2953. In the last case the waiting rows alone outnumber the ring.
        const char* what;
        int rows, write_out_every;
    } cases[] = {
        {"written out as they come", 2100, 1},
        {"written out now and then", 2100, 700},
        {"more than the ring between two write-outs", 5000, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a folder of its own, or the rows of the case before would already fill
        // the ring.
        testing_pc::TempDir own;
        int fd = open(own.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        {
            Scrollback command(fd);
            for (int i = 1; i <= c.rows; ++i) {
                command.keep(row_of("Zeile " + std::to_string(i)));
                if (i % c.write_out_every == 0) command.write_out();
            }
            // In these cases the last row has just been written out by the loop, as 2100 and 5000
            // are multiples of their intervals. A write-out with nothing new must leave the ring
            // as it is.
            command.write_out();
        }
        Scrollback pause(fd);
        EXPECT_EQ(pause.count(), kKeptRows);
        EXPECT_EQ(kept(pause, 1), "Zeile " + std::to_string(c.rows));
        EXPECT_EQ(kept(pause, kKeptRows), "Zeile " + std::to_string(c.rows - int(kKeptRows) + 1));
        EXPECT_EQ(kept(pause, kKeptRows + 1), "-");
        close(fd);
    }
}

TEST_F(KeptRows, RowsOfTheNextProgramFollowTheOnesBeforeIt) {
    {
        Scrollback first(folder);
        keep_numbered(first, 1, 10);
        first.write_out();
    }
    Scrollback waiting(folder);
    // Asking before the child runs makes `waiting` read the folder at 10 rows, so the later count
    // of 15 shows that it read again.
    EXPECT_EQ(waiting.count(), 10u);
    {
        Scrollback child(folder);
        keep_numbered(child, 11, 15);
        child.write_out();
    }
    waiting.forget_what_was_read();  // as after its child ended
    EXPECT_EQ(waiting.count(), 15u);
    EXPECT_EQ(kept(waiting, 1), "Zeile 15");
    EXPECT_EQ(kept(waiting, 15), "Zeile 1");
}

TEST_F(KeptRows, AClearDropsThemForEveryProgram) {
    Scrollback command(folder);
    keep_numbered(command, 1, 40);
    command.write_out();
    {
        Scrollback menu(folder);  // the menu, started by the command, clears the screen
        menu.drop_all();
    }
    // This object kept and wrote the 40 rows itself, so it must look at the folder again to learn
    // of another program's clear.
    command.forget_what_was_read();
    EXPECT_EQ(command.count(), 0u);
    EXPECT_EQ(kept(command, 1), "-");
    keep_numbered(command, 100, 102);
    command.write_out();
    Scrollback next(folder);
    EXPECT_EQ(next.count(), 3u) << "only what came after the clear";
    EXPECT_EQ(kept(next, 3), "Zeile 100");
    // At this point 3 rows are in the file and 8 wait in `next`. The clear must drop both sorts,
    // and the write-out after it must not bring the waiting ones back.
    keep_numbered(next, 103, 110);
    next.drop_all();
    EXPECT_EQ(next.count(), 0u) << "rows still waiting in the program that clears go too";
    next.write_out();
    Scrollback last(folder);
    EXPECT_EQ(last.count(), 0u);
}

// What a program finds in the folder is checked before it is used: a file
// shrunk or spoilt gives no more rows than the ring holds, and no row that
// was not kept.
TEST_F(KeptRows, ASpoiltFileGivesNoRowThatWasNotKept) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
        // This is the count a program reports, not the number of readable rows: a file cut after
        // its header still claims 50, while its rows may each read as "-".
        uint32_t count;  // what a program then finds
    } cases[] = {
        {"cut after its header",
         [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), sizeof(Scrollback::Header)), 0); }, 50},
        {"cut to nothing", [](const std::string& p) { ASSERT_EQ(truncate(p.c_str(), 0), 0); }, 0},
        {"its header overwritten",
         [](const std::string& p) { testing_pc::write_file(p, std::string(4096, '\xff')); }, 0},
        {"more rows than the ring claimed",
         [](const std::string& p) {
             // An ASSERT that fails in one of these lambdas leaves only the lambda; the case
             // itself goes on.
             int fd = open(p.c_str(), O_WRONLY);
             // A total of 2^40 with the first row at 0 claims far more than the ring holds, so the
             // count must stop at kKeptRows.
             uint64_t numbers[2] = {uint64_t(1) << 40, 0};  // total, first
             ASSERT_EQ(pwrite(fd, numbers, sizeof numbers, 16), ssize_t(sizeof numbers));
             close(fd);
         },
         kKeptRows},
        {"the oldest row after the newest",
         [](const std::string& p) {
             int fd = open(p.c_str(), O_WRONLY);
             // With total 50 and first 60, the unsigned difference total - first would wrap to a
             // huge number; the expected count is 0.
             uint64_t numbers[2] = {50, 60};
             ASSERT_EQ(pwrite(fd, numbers, sizeof numbers, 16), ssize_t(sizeof numbers));
             close(fd);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_pc::TempDir own;
        int fd = open(own.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        {
            Scrollback command(fd);
            keep_numbered(command, 1, 50);
            command.write_out();
        }
        c.spoil(own.file("scrollback"));
        Scrollback pause(fd);
        EXPECT_EQ(pause.count(), c.count);
        for (uint32_t back = 1; back <= pause.count(); ++back) {
            std::string text = kept(pause, back);
            // Rows claimed but never kept must read as "-". Blank text or zero bytes would fail
            // here, so a gap in the file cannot pass for a row.
            EXPECT_TRUE(text == "-" || text.rfind("Zeile ", 0) == 0) << back << ": " << text;
        }
        close(fd);
    }
}

TEST_F(KeptRows, ALinkInTheFilesPlaceIsNotFollowed) {
    // The link's target exists and is empty, so a write through the link would succeed and show up
    // in it.
    dir.write("elsewhere", "");
    ASSERT_EQ(symlink(dir.file("elsewhere").c_str(), dir.file("scrollback").c_str()), 0);
    Scrollback command(folder);
    keep_numbered(command, 1, 5);
    command.write_out();
    EXPECT_EQ(testing_pc::read_file(dir.file("elsewhere")), "");
    Scrollback pause(folder);
    EXPECT_EQ(pause.count(), 0u);
}

TEST(KeptRowsWithoutAFolder, NothingIsKept) {
    Scrollback s(-1);
    s.keep(row_of("Zeile"));
    // Waiting rows count for their own program, so the count is taken after the write-out, which
    // has no folder to put them in.
    s.write_out();
    EXPECT_EQ(s.count(), 0u);
}

TEST(ViewBack, StepsStayWithinTheKeptRowsAndADownStepPastTheNewestIsTheLiveScreen) {
    struct Case {
        // Going up, the sum stops at `kept`: 96 + 12 gives 100. Going down, a step larger than
        // `back` gives 0 instead of wrapping. A position beyond the kept rows is brought back
        // first: 100 becomes 40, then 40 - 3 = 37; subtracting first would give 97 and end at 40.
        uint32_t back, step;
        bool towards_older;
        uint32_t kept, after;
    } cases[] = {
        {0, 12, true, 100, 12},     // the first Shift+PgUp
        {12, 12, true, 100, 24},
        {96, 12, true, 100, 100},   // the top row stops at the oldest kept row
        {100, 12, true, 100, 100},
        {0, 12, true, 5, 5},        // fewer rows kept than a step
        {24, 12, false, 100, 12},
        {12, 12, false, 100, 0},    // down past the newest row: the live screen
        {5, 12, false, 100, 0},
        {0, 3, false, 100, 0},      // down on the live screen stays there
        {0, 3, true, 100, 3},       // a notch of the wheel
        {100, 3, false, 40, 37},    // fewer rows kept than the view stood on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.back) + (c.towards_older ? " up " : " down ") + std::to_string(c.step));
        EXPECT_EQ(front::view_after_step(c.back, c.step, c.towards_older, c.kept), c.after);
    }
}

// What a host program printed (a host cell) comes along with its row.
front::HostCell host_cell(char32_t ch, uint8_t attr) {
    // The braces set every field to zero before the ones below are filled.
    front::HostCell h{};
    h.ch = ch;
    h.dos_char = 0xFE;
    h.dos_attr = attr;
    h.nearest = 0xFE;
    h.colours = 0x07;
    return h;
}

TEST_F(KeptRows, TheViewShowsItsLineAboveTheKeptRowsAndTheLiveScreenBelowThem) {
    Scrollback s(folder);
    for (int i = 1; i <= 30; ++i) {
        KeptRow row = row_of("Zeile " + std::to_string(i));
        // The last column carries a host cell, with the same byte and attribute in the PC cell.
        // The row texts below are therefore compared over 79 columns only.
        row.cells[79 * 2] = 0xFE;
        row.host[79] = host_cell(U'\x0416' + char32_t(i), 0x07);  // Cyrillic, one a row
        s.keep(row);
    }
    uint8_t live[pc::kPageBytes];
    front::HostCell live_host[front::kCells] = {};
    for (int r = 0; r < pc::kRows; ++r) {
        // Attribute 0x1E marks live rows against the 0x07 of kept ones, so the picture shows which
        // source a row came from.
        KeptRow row = row_of("Bild " + std::to_string(r), 0x1E);
        std::memcpy(live + r * pc::kCols * 2, row.cells, sizeof row.cells);
        live_host[r * pc::kCols + 79] = host_cell(U'\x4E00' + char32_t(r), 0x1E);
    }
    // Row 0 is the view line. Below it, picture row r shows the kept row back - r + 1 while r is
    // at most `back`, then live row r - back - 1. For back = 12, row 1 is Zeile 19, row 12 is
    // Zeile 30, row 13 is Bild 0 and row 24 is Bild 11.
    struct Case {
        uint32_t back;
        const char* row1;
        char32_t host1;  // what a host program printed at the end of row 1
        const char* row24;
        char32_t host24;
        // The literals are split after \x81 because a hex escape takes in every hex digit that
        // follows, and the "c" of the word is one.
        const char* says;
    } cases[] = {
        {1, "Zeile 30", U'\x0416' + 30, "Bild 22", U'\x4E00' + 22, "R\x81" "ckblick 1 von 30 Zeilen"},
        {12, "Zeile 19", U'\x0416' + 19, "Bild 11", U'\x4E00' + 11, "R\x81" "ckblick 12 von 30 Zeilen"},
        {30, "Zeile 1", U'\x0416' + 1, "Zeile 24", U'\x0416' + 24, "R\x81" "ckblick 30 von 30 Zeilen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        front::ViewPicture out;
        front::compose_view(s, live, live_host, c.back, out);
        std::string line = text_of(out.cells);
        // Position 1, not 0: the line begins with a space.
        EXPECT_EQ(line.find(c.says), 1u) << line;
        EXPECT_NE(line.find("Umschalt+Bild\x18/\x19"), std::string::npos) << line;
        for (int col = 0; col < pc::kCols; ++col) {
            ASSERT_EQ(out.cells[col * 2 + 1], front::kViewLineAttr) << col;
            ASSERT_EQ(out.host[col].ch, 0u) << "the view line is the front-end's own text";
        }
        EXPECT_EQ(text_of(out.cells + pc::kCols * 2, 79), c.row1);
        EXPECT_EQ(text_of(out.cells + 24 * pc::kCols * 2, 79), c.row24);
        EXPECT_EQ(out.host[pc::kCols + 79].ch, c.host1);
        EXPECT_EQ(out.host[24 * pc::kCols + 79].ch, c.host24);
        // The expected attribute follows from the expected text: a row 24 that starts with "Bild"
        // is live, any other is kept.
        EXPECT_EQ(out.cells[24 * pc::kCols * 2 + 1], std::string(c.row24).rfind("Bild", 0) == 0 ? 0x1E : 0x07)
            << "each row with its own attributes";
    }
}

// In either language the line says how far back, of how many, and how to
// go on, within the screen's width.
TEST(ViewBack, TheLineFitsTheScreenInEitherLanguage) {
    struct Case {
        const char* lang;
        std::string starts, ends;
    } cases[] = {
        {"C.UTF-8", " R\x81" "ckblick 2048 von 2048 Zeilen: Umschalt+Bild\x18/\x19, Mausrad", "andere Taste: zur\x81" "ck"},
        {"en_US.UTF-8", " Looking back 2048 of 2048 rows: Shift+PgUp/PgDn, wheel", "any other key returns"},
    };
    // A copy is needed, since the setenv calls below may invalidate the pointer that getenv
    // returned.
    std::string before = std::getenv("LANG") ? std::getenv("LANG") : "";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setenv("LANG", c.lang, 1);
        // Both numbers are at the ring's full size, four digits each, which makes the line as long
        // as it can get.
        std::string line = front::view_line(kKeptRows, kKeptRows);
        EXPECT_EQ(line.size(), size_t(pc::kCols));
        EXPECT_EQ(line.rfind(c.starts, 0), 0u) << line;
        // The line is padded to the full width, so the padding has to go before its last words can
        // be compared.
        std::string text = line.substr(0, line.find_last_not_of(' ') + 1);
        EXPECT_EQ(text.substr(text.size() - c.ends.size()), c.ends) << "nothing cut off: " << line;
    }
    setenv("LANG", before.c_str(), 1);
}
