// MENU.DAT access on small files: section counts and signs, where a lookup
// leaves the stream, wrap-around, duplicates, what is and is not a header.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "menu/datfile.h"
#include "menu/state.h"
#include "pc/core/options.h"
#include "pc/hardware/video.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/runaway.h"

using namespace testing_pc;

namespace {

// Checks the section lookup on small texts written as MENU.DAT. A lookup returns the number of
// body lines, negative under a "-b" header, and leaves the stream on the first body line, which
// the next read then gives. Stream and stored length are shared by the calls of a test, so a
// lookup starts where the one before it stopped and their order matters. Lookups and opens that
// end the program run as death tests in a child process, with a key queued for the message.
std::string with_breaks(const std::vector<std::string>& lines, const std::string& br, bool final_break = true) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        s += lines[i];
        if (i + 1 < lines.size() || final_break) s += br;
    }
    return s;
}

class DatTest : public menu_test::MenuDatTest {
protected:
    long at() { return dos::ftell(menudat); }
};

// An empty line ends a section, and the first line after it is the next header. "Spiele         >"
// stands here both as an entry of hauptmenu and, with a colon, as a header; only the latter may be
// found.
const std::vector<std::string> kSections = {
    "hauptmenu:", "Spiele         >", "Texte", "",
    "Spiele         >:", "Schach", "", "",
    "Drei:", "x", "y", "z", "",
    "Stapel-b:", "s1", "s2", "s3", "",
    "Leer:", "",
    "LeerStapel-b:", "",
    "Letzte:", "l1", "l2",
};

struct Lookup {
    const char* name;
    int count;
    const char* first_body;  // the line a read right after the lookup gives
};

// Same order as the sections above, which the walk in file order relies on. Names are given
// without "-b", whose only trace is the sign: Stapel gives -3. An empty batch section gives 0,
// like an empty plain one.
const Lookup kLookups[] = {
    {"hauptmenu", 2, "Spiele         >"},
    {"Spiele         >", 1, "Schach"},
    {"Drei", 3, "x"},
    {"Stapel", -3, "s1"},
    {"Leer", 0, ""},
    {"LeerStapel", 0, ""},
    {"Letzte", 2, "l1"},
};

class LineEnds : public DatTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LineEnds, EverySectionGivesItsSignedCountAndStandsOnItsFirstBodyLine) {
    // No break after the last line, so "l2" is ended by the end of the file and must still count.
    open(with_breaks(kSections, GetParam(), false));
    for (const Lookup& l : kLookups) {
        dos::rewind(menudat);
        EXPECT_EQ(findsection(l.name), l.count) << l.name;
        EXPECT_EQ(next_line(), l.first_body) << l.name;
    }
}

TEST_P(LineEnds, LookupsInFileOrderFromWhereTheLastOneEnded) {
    open(with_breaks(kSections, GetParam()));
    for (const Lookup& l : kLookups) {
        int n = findsection(l.name);
        EXPECT_EQ(n, l.count) << l.name;
        // A batch count is negative, so -3 stands for three reads. After them the stream is at the
        // section's end, where the next lookup starts.
        for (int i = 0; i < (n < 0 ? -n : n); ++i) next_line();
    }
}

INSTANTIATE_TEST_SUITE_P(CrLfAndLf, LineEnds, ::testing::Values("\r\n", "\n"));

TEST_F(DatTest, AnEmptySectionLeavesTheStreamDirectlyBehindItsHeader) {
    open("A:\n\nB:\nb\n");
    EXPECT_EQ(findsection("A"), 0);
    // "A:\n" is 3 bytes long, so offset 3 is the empty line itself, not yet read.
    EXPECT_EQ(at(), 3);
    // Here the header is the last thing in the file, without a line break: the stream then stands
    // at the stored length.
    open("A:\na\n\nB:");
    EXPECT_EQ(findsection("B"), 0);
    EXPECT_EQ(at(), datlaenge);
}

TEST_F(DatTest, TheLastSectionWithoutFinalEmptyLineCountsItsLastLine) {
    open("A:\na\n\nB:\nb1\nb2\n");
    EXPECT_EQ(findsection("B"), 2);
    open("A:\na\n\nB:\nb1\nb2");
    EXPECT_EQ(findsection("B"), 2);
}

TEST_F(DatTest, ALookupWrapsToTheStartOfTheFile) {
    open("A:\na\n\nB:\nb\n\nC:\nc1\nc2\n");
    EXPECT_EQ(findsection("C"), 2);
    // A lies before the stream now, so only a second pass from the start can reach it.
    EXPECT_EQ(findsection("A"), 1);
    EXPECT_EQ(next_line(), "a");
    dos::fseek(menudat, 0, dos::seek_end);
    EXPECT_EQ(findsection("B"), 1);
    EXPECT_EQ(next_line(), "b");
}

// The counts tell the two Dup blocks apart: 1 for the first, 2 for the second. From X the search
// runs forward to the second; from Y nothing follows, so it wraps to the first.
TEST_F(DatTest, OfTwoBlocksWithOneHeaderTheNextOneFromTheReadPositionIsFound) {
    open("Dup:\nerste\n\nX:\nx\n\nDup:\nzweite\nmehr\n\nY:\ny\n");
    EXPECT_EQ(findsection("Dup"), 1);
    EXPECT_EQ(findsection("X"), 1);
    EXPECT_EQ(findsection("Dup"), 2);
    EXPECT_EQ(next_line(), "zweite");
    EXPECT_EQ(findsection("Y"), 1);
    EXPECT_EQ(findsection("Dup"), 1);
    EXPECT_EQ(next_line(), "erste");
}

TEST_F(DatTest, ABlockBeginningBeforeTheStartIsFoundInTheWrapPass) {
    open("A:\na1\na2\na3\n\nB:\nb\n");
    ASSERT_EQ(findsection("A"), 3);
    next_line();  // the lookup now starts inside A's body
    // The block spans the place where the lookup starts, and the wrap pass must still count it
    // whole: 3, not the one line before that place.
    EXPECT_EQ(findsection("A"), 3);
    EXPECT_EQ(next_line(), "a1");
}

TEST_F(DatTest, ALineOfEightyOrMoreCharactersIsReadAsItsFirstEightyAndTheRestIsSkipped) {
    // Of the 85 characters, 5 are dropped; taken as a line of their own they would make the count
    // 4. After exactly 80, the line break must not be read as an empty line, which would end the
    // section early.
    std::string longer(85, 'L'), exact(80, 'E');
    open("A:\n" + longer + "\n" + exact + "\nkurz\n\nB:\nb\n");
    ASSERT_EQ(findsection("A"), 3);
    EXPECT_EQ(next_line(), std::string(80, 'L'));
    EXPECT_EQ(next_line(), exact);
    EXPECT_EQ(next_line(), "kurz");
    EXPECT_EQ(findsection("B"), 1);
}

TEST_F(DatTest, FileSizeRewindsTheStream) {
    open("A:\nabc\n");
    next_line();
    // "A:\n" and "abc\n" make 3 + 4 = 7 bytes.
    EXPECT_EQ(filesize(menudat), 7);
    EXPECT_EQ(at(), 0);
}

// A name that is not there, in any of these files, ends the program.
struct Missing {
    const char* what;
    const char* content;
    const char* name;
};

// A header counts only as the first line of a block and only character for character. The last
// case does match its header, but its 18 characters are one over the limit for a name.
const Missing kMissing[] = {
    {"other letter case", "Hauptmenu:\na\n", "hauptmenu"},
    {"blank before the name", " hauptmenu:\na\n", "hauptmenu"},
    {"blank before the colon", "hauptmenu :\na\n", "hauptmenu"},
    {"blank after the colon", "hauptmenu: \na\n", "hauptmenu"},
    {"blank after the batch mark", "hauptmenu-b: \na\n", "hauptmenu"},
    {"header as the second line of a block", "A:\nhauptmenu:\na\n", "hauptmenu"},
    {"header inside another section's body", "A:\na\nhauptmenu:\nb\n\nB:\n", "hauptmenu"},
    {"no such section at all", "A:\na\n", "B"},
    {"a name longer than 17 characters", "Achtzehn Zeichen!!:\na\n", "Achtzehn Zeichen!!"},
};

using DatDeathTest = DatTest;

TEST_F(DatDeathTest, NoExactHeaderIsFatalWithExitCodeOne) {
    for (const Missing& m : kMissing) {
        open(m.content);
        // The exit happens in the child, so the loop goes on with the next file. The empty pattern
        // accepts whatever is written to stderr.
        EXPECT_EXIT(
            {
                input.add("key x");
                findsection(m.name);
            },
            ::testing::ExitedWithCode(1), "")
            << m.what;
    }
}

// The limit of 17 holds for the name alone: with "-b:" the second header line is 20 characters
// long.
TEST_F(DatTest, ANameOfSeventeenCharactersIsFoundInBothKinds) {
    open("A:\na\n\nSiebzehn Zeichen!:\neins\nzwei\n\nSiebzehn Zeichen?-b:\ndrei\n");
    EXPECT_EQ(findsection("Siebzehn Zeichen!"), 2);
    EXPECT_EQ(next_line(), "eins");
    EXPECT_EQ(findsection("Siebzehn Zeichen?"), -1);
    EXPECT_EQ(next_line(), "drei");
}

// A screen cell takes two bytes, the character first, hence c * 2. Run at exit, this carries the
// message from the emulated screen to stderr, where the death test can match it.
void print_top_row() {
    std::string row;
    for (int c = 0; c < 80; ++c) row += char(pc::active_page()[c * 2]);
    std::fprintf(stderr, "top row: %s\n", row.c_str());
}

// The menu has read hauptmenu at the start of a file over 4 KB; the file is
// then cut to 600 bytes in place, and a section past the first 4 KB is looked
// up. The lookup ends at the real end of the file, not at the stored length.
TEST_F(DatDeathTest, AFileCutShortWhileOpenEndsTheLookupWithTheMessage) {
    std::string content = "hauptmenu:\r\nWeit           >\r\n\r\n";
    // Filler up to 4500 bytes puts the section looked up later beyond the first 4 KB and far
    // beyond the cut at 600.
    for (int i = 0; content.size() < 4500; ++i) content += "Fueller " + std::to_string(i) + ":\r\nx\r\n\r\n";
    content += "Weit           >:\r\nEintrag\r\n";
    open(content);
    ASSERT_EQ(findsection("hauptmenu"), 1);
    ASSERT_EQ(next_line(), "Weit           >");
    ASSERT_EQ(truncate(dir.file("MENU.DAT").c_str(), 600), 0);
    EXPECT_EXIT(
        {
            alarm(20);  // a lookup that never ends is ended by the signal
            input.add("key x");
            dos::atexit(print_top_row);
            findsection("Weit           >");
        },
        ::testing::ExitedWithCode(1), "top row: In der Datei MENU.DAT stimmt etwas nicht.");
}

// A FIFO without a writer, a link to /dev/zero or /dev/urandom, a directory:
// the menu's open fails, with its message, as for a missing file; it neither
// waits for a writer nor reads without end.
TEST_F(DatDeathTest, AMenuDatThatIsNoRegularFileFailsToOpenWithTheMessage) {
    pc::Options o;
    o.root = dir.path();
    power(o);
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    // Makes the current directory the home directory, which is where opendat looks for the file.
    getpath(heimverz);
    const std::vector<std::pair<const char*, std::function<int(const char*)>>> kinds = {
        {"a FIFO", [](const char* p) { return mkfifo(p, 0600); }},
        {"a link to /dev/zero", [](const char* p) { return symlink("/dev/zero", p); }},
        {"a link to /dev/urandom", [](const char* p) { return symlink("/dev/urandom", p); }},
        {"a directory", [](const char* p) { return mkdir(p, 0755); }},
    };
    for (const auto& [what, make] : kinds) {
        // The name must be free before the next kind is made. For a link this removes the link,
        // not the device it points to.
        std::filesystem::remove(dir.file("MENU.DAT"));
        ASSERT_EQ(make(dir.file("MENU.DAT").c_str()), 0) << what;
        // The pattern stops before the "ö" of the message, since the row is printed as the
        // screen's own bytes and not as UTF-8.
        EXPECT_EXIT(
            {
                bound_a_runaway(20);
                input.add("key x");
                dos::atexit(print_top_row);
                opendat();
            },
            ::testing::ExitedWithCode(1), "top row: Die Datei MENU.DAT konnte nicht ge")
            << what;
    }
    ASSERT_EQ(chdir(cwd), 0);
}

TEST_F(DatTest, BlanksInsideTheNameAreMatchedExactly) {
    // The first header has one blank fewer; a lookup that squeezed blanks would stop there and
    // read "falsch".
    open("Spiele        >:\nfalsch\n\nSpiele         >:\nrichtig\n");
    EXPECT_EQ(findsection("Spiele         >"), 1);
    EXPECT_EQ(next_line(), "richtig");
}

TEST_F(DatTest, OpendatOpensTheHomeDirectorysFileAndKeepsTheCurrentDirectory) {
    pc::Options o;
    o.root = dir.path();
    power(o);
    mkdir(dir.file("unter").c_str(), 0755);
    dir.write("MENU.DAT", "hauptmenu:\na\n");
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    getpath(heimverz);
    EXPECT_STREQ(heimverz, "\\");
    // From here the current directory differs from home and holds no MENU.DAT, so opendat can
    // succeed only by way of heimverz.
    setpath("\\unter");
    char now[kHomeSize];
    EXPECT_STREQ(getpath(now), "\\unter");
    opendat();
    // "hauptmenu:\n" is 11 bytes and "a\n" 2.
    EXPECT_EQ(datlaenge, 13);
    EXPECT_STREQ(getpath(now), "\\unter");
    EXPECT_EQ(findsection("hauptmenu"), 1);
    ASSERT_EQ(chdir(cwd), 0);
}

}  // namespace
