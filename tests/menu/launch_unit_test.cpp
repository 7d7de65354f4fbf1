// The options rule and the reading of a saved path, on their own.
#include <cstring>
#include <string>

#include "menu/launch.h"
#include "tests/menu/menu_fixture.h"

using namespace testing_pc;

namespace {

// Checks two pieces of the launch code without running a whole program. A table of lines and
// options goes through optionsrule, which changes the line in its buffer, and texts for
// MENU_OPT.DAT are written to a temporary folder and read back by readsavedpath, whose result says
// whether the path was accepted.
struct Rule {
    std::string line, options, result;
};

// Options are added only if line, space and options fit in 80 characters: 77 + 1 + 2 = 80 is
// joined, 78 + 1 + 2 = 81 leaves the line alone. Lower-case cd followed by a backslash, with or
// without a space between, is left alone too, but "cd..", "cdrom" and "CD \texte" are not.
const Rule kRules[] = {
    {"edit", "", "edit "},
    {"abcde", "xy", "abcde xy"},
    {std::string(77, 'a'), "xy", std::string(77, 'a') + " xy"},
    {std::string(78, 'a'), "xy", std::string(78, 'a')},
    {std::string(79, 'a'), "", std::string(79, 'a') + " "},
    {std::string(80, 'a'), "", std::string(80, 'a')},
    {std::string(39, 'a'), std::string(40, 'o'), std::string(39, 'a') + " " + std::string(40, 'o')},
    {"cd \\texte", "/a", "cd \\texte"},
    {"cd\\texte", "/a", "cd\\texte"},
    {"cd", "/a", "cd /a"},
    {"CD \\texte", "/a", "CD \\texte /a"},
    {"Cd \\texte", "/a", "Cd \\texte /a"},
    {"cd..", "/a", "cd.. /a"},
    {"cdrom", "/a", "cdrom /a"},
};

TEST(OptionsRule, LengthsAndTheCdExemption) {
    for (const Rule& r : kRules) {
        char line[kLineSize];
        std::strcpy(line, r.line.c_str());
        optionsrule(line, r.options.c_str());
        EXPECT_EQ(line, r.result) << r.line.size() << " + " << r.options.size() << ": " << r.line;
    }
}

class SavedPathTest : public PcTest {
protected:
    bool read(const std::string& content, SavedPath& s) {
        dir.write("MENU_OPT.DAT", content);
        dos::FILE* f = dos::fopen(dir.file("MENU_OPT.DAT").c_str(), "r");
        EXPECT_NE(f, nullptr);
        bool ok = readsavedpath(f, s);
        dos::fclose(f);
        return ok;
    }
    TempDir dir;
};

TEST_F(SavedPathTest, TheNumbersReadAsTheCLibraryReadsThem) {
    SavedPath s;
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // is no digit, so "1x" gives 1. An empty line and "abc" give 0.
    ASSERT_TRUE(read("  7 Zeilen\n+2\n1x\n0\n4\n5\n\n0\nabc\n0\n0\n0\n0\n0\nhauptmenu\nA\nB\n", s));
    EXPECT_EQ(s.row, 7);
    EXPECT_EQ(s.level, 2);
    EXPECT_EQ(s.col, 1);
    EXPECT_EQ(s.tops[1], 4);
    EXPECT_EQ(s.tops[3], 0);
    EXPECT_STREQ(s.names[2], "B");
}

TEST_F(SavedPathTest, HugeNumbersDoNotWrapIntoRange) {
    SavedPath s;
    // Cut to 16 bits, 65540 would become 4, a valid row, and the rest of this file is a sound path
    // of level 0. The range must be checked before the value is narrowed.
    EXPECT_FALSE(read("65540\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nhauptmenu\n", s));
    EXPECT_FALSE(read("4\n65537\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nhauptmenu\n", s));
}

TEST_F(SavedPathTest, ALastNameWithoutLineBreakCounts) {
    SavedPath s;
    EXPECT_TRUE(read("1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nhauptmenu", s));
    // Level 1 needs two names and the file ends after one, so the end of the file does not count
    // as an empty name.
    EXPECT_FALSE(read("1\n1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nhauptmenu", s));
}

}  // namespace
