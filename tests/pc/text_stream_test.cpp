// DOS text streams over host files: line breaks, Ctrl-Z, byte offsets, names.
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "pc/core/options.h"
#include "tests/pc/dos_fixture.h"
#include "tests/support/runaway.h"

class TextStream : public DosTest {
protected:
    // Every line fgets gives with a buffer of n bytes.
    std::vector<std::string> lines(const char* name, int n = 128) {
        dos::FILE* f = dos::fopen(name, "r");
        EXPECT_NE(f, nullptr) << name;
        std::vector<std::string> out;
        if (!f) return out;
        char buf[128];
        while (dos::fgets(buf, n, f)) out.push_back(buf);
        dos::fclose(f);
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TextStream, WritesCrLfForALineBreak) {
    dos::FILE* f = dos::fopen("OUT.TXT", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_GE(dos::fputs("@echo off\ncd \\SUB\n", f), 0);
    EXPECT_GE(dos::fputs("no break", f), 0);
    EXPECT_EQ(dos::ftell(f), 28);
    EXPECT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(root.read("OUT.TXT"), "@echo off\r\ncd \\SUB\r\nno break");
}

TEST_F(TextStream, ReadsLineBreaksAndCtrlZ) {
    struct Case { const char* content; Lines want; } cases[] = {
        {"one\r\ntwo\nthree\r\n", {"one\n", "two\n", "three\n"}},
        {"lone\rcr\r\n", {"lone\rcr\n"}},
        {"end\r", {"end\r"}},
        {"last line", {"last line"}},
        {"\r\n\n", {"\n", "\n"}},
        {"ab\ncd\x1A" "ef\n", {"ab\n", "cd"}},
        {"ab\n\x1A\nmore\n", {"ab\n"}},
        {"\x1A" "all hidden\n", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        root.write("IN.TXT", c.content);
        EXPECT_EQ(lines("in.txt"), c.want) << c.content;
    }
}

TEST_F(TextStream, CtrlZLeavesTheStreamAtTheEnd) {
    root.write("Z.TXT", "ab\ncd\x1A" "efgh");
    dos::FILE* f = dos::fopen("Z.TXT", "r");
    ASSERT_NE(f, nullptr);
    char buf[16];
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "cd");
    EXPECT_EQ(dos::ftell(f), 10) << "at the end of the file";
    EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
    dos::rewind(f);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "ab\n");
    dos::fclose(f);
}

TEST_F(TextStream, FgetsTakesAtMostNMinusOne) {
    root.write("L.TXT", "abcdef\r\nxy\r\n");
    struct Case { int n; Lines want; } cases[] = {
        {4, {"abc", "def", "\n", "xy\n"}},
        {7, {"abcdef", "\n", "xy\n"}},
        {8, {"abcdef\n", "xy\n"}},
        {2, {"a", "b", "c", "d", "e", "f", "\n", "x", "y", "\n"}},
    };
    for (const Case& c : cases) EXPECT_EQ(lines("L.TXT", c.n), c.want) << c.n;

    dos::FILE* f = dos::fopen("L.TXT", "r");
    ASSERT_NE(f, nullptr);
    char buf[4] = "zzz";
    EXPECT_EQ(dos::fgets(buf, 0, f), nullptr);
    EXPECT_STREQ(buf, "zzz") << "nothing written for n = 0";
    EXPECT_EQ(dos::fgets(buf, 1, f), buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(dos::ftell(f), 0);
    dos::fclose(f);
}

TEST_F(TextStream, PositionsAreByteOffsets) {
    root.write("P.TXT", "one\r\ntwo\nthree\r\n");
    dos::FILE* f = dos::fopen("P.TXT", "r");
    ASSERT_NE(f, nullptr);
    char buf[32];
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(dos::ftell(f), 5) << "the CR counts";
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(dos::ftell(f), 9);
    long at = dos::ftell(f);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(dos::fseek(f, at, dos::seek_set), 0);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "three\n");
    EXPECT_EQ(dos::fseek(f, -7, dos::seek_end), 0);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "three\n");
    EXPECT_EQ(dos::fseek(f, 4, dos::seek_set), 0);
    EXPECT_EQ(dos::fseek(f, 1, dos::seek_cur), 0);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "two\n");
    EXPECT_NE(dos::fseek(f, -100, dos::seek_set), 0);
    dos::rewind(f);
    EXPECT_EQ(dos::ftell(f), 0);
    dos::fclose(f);
}

TEST_F(TextStream, NamesMatchRegardlessOfCase) {
    mkdirs("Sub");
    root.write("Menu.Dat", "x\n");
    root.write("Sub/Help.Hlp", "h\n");
    EXPECT_EQ(lines("MENU.DAT"), Lines{"x\n"});
    EXPECT_EQ(lines("sub\\help.hlp"), Lines{"h\n"});
    EXPECT_EQ(lines("\\SUB\\HELP.HLP"), Lines{"h\n"});

    dos::FILE* f = dos::fopen("menu.dat", "w");
    ASSERT_NE(f, nullptr);
    dos::fputs("new\n", f);
    dos::fclose(f);
    EXPECT_EQ(root.read("Menu.Dat"), "new\r\n") << "an existing file is written in place";
    EXPECT_FALSE(std::filesystem::exists(root.file("MENU.DAT")));
}

TEST_F(TextStream, NewFileGetsTheUpperCaseName) {
    mkdirs("Sub");
    for (const char* name : {"menu2.bat", "sub\\Menu_Opt.dat"}) {
        dos::FILE* f = dos::fopen(name, "w");
        ASSERT_NE(f, nullptr) << name;
        dos::fclose(f);
    }
    EXPECT_TRUE(std::filesystem::exists(root.file("MENU2.BAT")));
    EXPECT_TRUE(std::filesystem::exists(root.file("Sub/MENU_OPT.DAT")));
    EXPECT_FALSE(std::filesystem::exists(root.file("menu2.bat")));
}

TEST_F(TextStream, OpenFailures) {
    mkdirs("Sub");
    EXPECT_EQ(dos::fopen("MISSING.TXT", "r"), nullptr);
    EXPECT_EQ(dos::fopen("NODIR\\NEW.TXT", "w"), nullptr);
    EXPECT_EQ(dos::fopen("SUB", "r"), nullptr) << "a directory is no file";
    EXPECT_EQ(dos::fopen("SUB", "w"), nullptr);
    EXPECT_EQ(dos::fclose(nullptr), -1);
}

// A stream on a FIFO without a writer would wait for ever, one on /dev/zero
// read without end: they open none, as a missing file.
TEST_F(TextStream, OnlyARegularFileOpensForReading) {
    testing_pc::bound_a_runaway(30);
    mkdirs("Sub");
    root.write("echt.txt", "Zeile\r\n");
    ASSERT_EQ(symlink("/dev/zero", root.file("ZERO.DAT").c_str()), 0);
    ASSERT_EQ(symlink("/dev/urandom", root.file("ZUFALL.DAT").c_str()), 0);
    ASSERT_EQ(mkfifo(root.file("FIFO.DAT").c_str(), 0600), 0);
    ASSERT_EQ(symlink(root.file("Sub").c_str(), root.file("ZUMDIR").c_str()), 0);
    ASSERT_EQ(symlink(root.file("echt.txt").c_str(), root.file("LINK.TXT").c_str()), 0);
    for (const char* name : {"ZERO.DAT", "ZUFALL.DAT", "FIFO.DAT", "SUB", "ZUMDIR"})
        EXPECT_EQ(dos::fopen(name, "r"), nullptr) << name;
    EXPECT_EQ(lines("LINK.TXT"), Lines{"Zeile\n"}) << "a link to a regular file opens as the file";
    alarm(0);
}

TEST_F(TextStream, Remove) {
    root.write("Menu_Opt.Dat", "1\n");
    EXPECT_EQ(dos::remove("MENU_OPT.DAT"), 0);
    EXPECT_FALSE(std::filesystem::exists(root.file("Menu_Opt.Dat")));
    EXPECT_EQ(dos::remove("MENU_OPT.DAT"), -1);
}

// A UTF-8 file reads as its code page 437 text: its size, the positions and
// what the lines hold are those of that text.
TEST_F(TextStream, AUtf8FileReadsAsItsCodePage437Text) {
    root.write("MENU.DAT", "\xEF\xBB\xBFhauptmenu:\r\nGr\xC3\xB6\xC3\x9F" "e\r\n\xC3\x9C" "bersicht      >\r\n");
    dos::FILE* f = dos::fopen("menu.dat", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dos::fseek(f, 0, dos::seek_end), 0);
    EXPECT_EQ(dos::ftell(f), 12 + 7 + 18) << "the size of the code page 437 text";
    dos::rewind(f);
    char buf[64];
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "hauptmenu:\n") << "the byte order mark is no text";
    EXPECT_EQ(dos::ftell(f), 12);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "Gr\x94\xE1" "e\n");
    long at = dos::ftell(f);
    EXPECT_EQ(at, 19);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "\x9A" "bersicht      >\n");
    EXPECT_EQ(buf[15], '>') << "the 16th character";
    EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(dos::fseek(f, at, dos::seek_set), 0);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(buf[0], '\x9A');
    EXPECT_NE(dos::fseek(f, -1, dos::seek_set), 0);
    dos::fclose(f);
}

TEST_F(TextStream, WhatIsReadByteForByte) {
    const std::string utf8 = "Gr\xC3\xB6\xC3\x9F" "e\n";
    struct Case {
        const char* what;
        const char* name;
        std::string content;
        bool no_utf8;
    } cases[] = {
        {"a code page 437 file", "TEXT.TXT", "Gr\x94\xE1" "e\n", false},
        {"the hand-over files, which the PC's programs write", "MENU_OPT.DAT", utf8, false},
        {"", "menu2.bat", utf8, false},
        {"any file with PC_NOUTF8", "TEXT.TXT", utf8, true},
    };
    for (const Case& c : cases) {
        pc::Options o;
        o.root = root.path();
        o.no_utf8 = c.no_utf8;
        power(o);
        root.write(c.name, c.content);
        EXPECT_EQ(lines(c.name), Lines{c.content}) << c.what;
        std::filesystem::remove(root.file(c.name));
    }
}
