// DOS's directory functions on host directories: 47h get and 3Bh change the
// current directory, in DOS form below the drive's root.
#include "tests/pc/dos_fixture.h"

class DosDirs : public DosTest {};

TEST_F(DosDirs, CurrentDirectoryInDosForm) {
    mkdirs("Sub/x");
    mkdirs("Sub/Deeper Name");
    struct Case { const char* dir; const char* dos; } cases[] = {
        {"", ""}, {"Sub", "Sub"}, {"Sub/x", "Sub\\x"}, {"Sub/Deeper Name", "Sub\\Deeper Name"}};
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(host(c.dir).c_str()), 0);
        for (uint8_t drive : {0, 3}) {
            CurrentDir d = dos_getcwd(drive);
            EXPECT_FALSE(d.carry) << c.dir;
            EXPECT_EQ(d.ax, 0x0100);
            EXPECT_TRUE(d.written);
            EXPECT_EQ(d.text, c.dos);
        }
    }
}

TEST_F(DosDirs, OtherDrivesAreInvalid) {
    CurrentDir d = dos_getcwd(1);
    EXPECT_TRUE(d.carry);
    EXPECT_EQ(d.ax, 0x0F);
    EXPECT_FALSE(d.written);
}

// DOS's buffer holds 64 bytes with the closing zero: 63 characters fit, a
// longer path is reported with the carry flag and nothing is written.
TEST_F(DosDirs, PathLongerThanDosHoldsIsAnErrorNeverTruncated) {
    struct Case { size_t length; bool fits; } cases[] = {{63, true}, {64, false}, {120, false}};
    for (const Case& c : cases) {
        std::string rel = std::string(c.length - 2, 'd') + "/e";  // c.length characters in DOS form
        mkdirs(rel);
        ASSERT_EQ(chdir(host(rel).c_str()), 0);
        CurrentDir d = dos_getcwd();
        EXPECT_EQ(d.carry, !c.fits) << c.length;
        EXPECT_FALSE(d.past_64) << c.length;
        if (c.fits) {
            EXPECT_EQ(d.text, std::string(c.length - 2, 'd') + "\\e");
        } else {
            EXPECT_EQ(d.ax, 0x0F);
            EXPECT_FALSE(d.written) << c.length;
        }
    }
}

TEST_F(DosDirs, OutsideTheRootIsAnError) {
    mkdirs("inner");
    mkdirs("inner2");
    pc::Options o;
    o.root = host("inner");
    power(o);
    // The root's parent, and a sibling whose name starts with the root's name.
    for (const char* dir : {"", "inner2"}) {
        ASSERT_EQ(chdir(host(dir).c_str()), 0);
        CurrentDir d = dos_getcwd();
        EXPECT_TRUE(d.carry) << dir;
        EXPECT_FALSE(d.written) << dir;
    }
    ASSERT_EQ(chdir(host("inner").c_str()), 0);
    EXPECT_FALSE(dos_getcwd().carry);
}

TEST_F(DosDirs, ChangeDirectory) {
    mkdirs("Sub/x");
    struct Case { const char* from; const char* path; const char* want; } cases[] = {
        {"", "SUB", "Sub"},
        {"", "sub\\X", "Sub/x"},
        {"", "Sub/x", "Sub/x"},
        {"Sub/x", "\\", ""},
        {"Sub/x", "..", "Sub"},
        {"Sub/x", "..\\..\\..", ""},  // no way above the root
        {"Sub", "\\SUB\\.\\x", "Sub/x"},
        {"", "C:\\sub", "Sub"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(chdir(host(c.from).c_str()), 0);
        EXPECT_TRUE(dos_chdir(c.path)) << c.path;
        EXPECT_EQ(host_cwd(), host(c.want)) << c.path;
    }
}

TEST_F(DosDirs, ChangeToAMissingDirectorySetsCarry) {
    mkdirs("Sub");
    root.write("Sub/file.txt", "x");
    ASSERT_EQ(chdir(host("Sub").c_str()), 0);
    for (const char* path : {"nowhere", "\\nowhere\\sub", "file.txt", "FILE.TXT\\x", ""}) {
        uint16_t ax = 0;
        EXPECT_FALSE(dos_chdir(path, &ax)) << '"' << path << '"';
        EXPECT_EQ(ax, 0x03) << path;
        EXPECT_EQ(host_cwd(), host("Sub")) << "the current directory stays";
    }
}
