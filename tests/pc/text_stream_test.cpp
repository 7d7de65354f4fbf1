// DOS text streams over host files: line breaks, Ctrl-Z, byte offsets, names.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "pc/core/options.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/text.h"
#include "tests/pc/dos_fixture.h"
#include "tests/support/runaway.h"

// Tests put exact bytes into a host file, read them through the dos:: stream calls and compare
// lines and offsets, or write through those calls and compare the bytes on the host. The lines
// helper reads a whole file until fgets gives null, so one comparison covers the line breaks, the
// splitting and the end of the text. Reading turns CR LF into a single line feed while positions
// go on counting both bytes, which is why lines and offsets are checked separately.
class TextStream : public DosTest {
protected:
    // Every line fgets gives with a buffer of n bytes.
    std::vector<std::string> lines(const char* name, int n = 128) {
        dos::FILE* f = dos::fopen(name, "r");
        // An ASSERT would return without a value, which a function with a result cannot do; hence
        // the plain expectation and the null check below.
        EXPECT_NE(f, nullptr) << name;
        std::vector<std::string> out;
        if (!f) return out;
        // The buffer holds 128 bytes, so n must not be larger.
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
    // The CRs count: 9 + 2 for the first line, 7 + 2 for the second and 8 for the rest make 28.
    EXPECT_EQ(dos::ftell(f), 28);
    EXPECT_EQ(dos::fclose(f), 0);
    EXPECT_EQ(root.read("OUT.TXT"), "@echo off\r\ncd \\SUB\r\nno break");
}

TEST_F(TextStream, ReadsLineBreaksAndCtrlZ) {
    // A CR is dropped only in front of a line feed; elsewhere it is text. Ctrl-Z (1Ah) ends the
    // text even in mid-line, and what stands before it is still given as a last line. The literals
    // are split after \x1A because a following letter such as "e" would be read as another hex
    // digit.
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
    // The position is not that of the Ctrl-Z, which is 5, but the full size: 5 bytes, the Ctrl-Z
    // and 4 hidden bytes.
    EXPECT_EQ(dos::ftell(f), 10) << "at the end of the file";
    EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
    // A second try shows that the end holds and that reading does not resume behind the Ctrl-Z.
    EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
    dos::rewind(f);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "ab\n");
    dos::fclose(f);
}

// A line break takes one place in the buffer although it is two bytes in the file. With n = 7 the
// six letters fill the buffer and the break comes alone in the next call; with n = 8 it still
// fits.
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
    // A size of 1 has room for the terminator alone: the call succeeds with an empty string and
    // takes nothing from the file.
    EXPECT_EQ(dos::fgets(buf, 1, f), buf);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(dos::ftell(f), 0);
    dos::fclose(f);
}

// The lines start at 0, 5 and 9 and the file ends at 16, since the middle line has no CR.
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
    // 16 - 7 is 9, the start of the last line.
    EXPECT_EQ(dos::fseek(f, -7, dos::seek_end), 0);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "three\n");
    EXPECT_EQ(dos::fseek(f, 4, dos::seek_set), 0);
    // The relative seek starts from the 4 just set and lands on 5, the start of "two".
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
    // A leading backslash starts at the root, which is the current directory here, so both
    // spellings reach the same file.
    EXPECT_EQ(lines("\\SUB\\HELP.HLP"), Lines{"h\n"});

    dos::FILE* f = dos::fopen("menu.dat", "w");
    ASSERT_NE(f, nullptr);
    dos::fputs("new\n", f);
    dos::fclose(f);
    EXPECT_EQ(root.read("Menu.Dat"), "new\r\n") << "an existing file is written in place";
    // On a host that tells upper from lower case, a second file under the typed name would show
    // here.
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
    // A directory that exists keeps its host spelling; just the new file's name is put in upper
    // case.
    EXPECT_TRUE(std::filesystem::exists(root.file("Sub/MENU_OPT.DAT")));
    EXPECT_FALSE(std::filesystem::exists(root.file("menu2.bat")));
}

TEST_F(TextStream, OpenFailures) {
    mkdirs("Sub");
    EXPECT_EQ(dos::fopen("MISSING.TXT", "r"), nullptr);
    // Opening for writing creates a file but not the directory it would stand in.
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
    // The three leading bytes are the byte order mark. Each two-byte letter becomes one byte: C3
    // B6 is 94h, C3 9F is E1h and C3 9C is 9Ah. The literals are split where the next letter would
    // count as a hex digit.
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
    // Offsets are in converted text, 12 + 7 = 19. The host file's own offset would be 24, with the
    // mark and two longer letters in front.
    long at = dos::ftell(f);
    EXPECT_EQ(at, 19);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_STREQ(buf, "\x9A" "bersicht      >\n");
    // In the raw bytes this would be at index 16, because the first letter takes two bytes there.
    EXPECT_EQ(buf[15], '>') << "the 16th character";
    EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(dos::fseek(f, at, dos::seek_set), 0);
    ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
    EXPECT_EQ(buf[0], '\x9A');
    EXPECT_NE(dos::fseek(f, -1, dos::seek_set), 0);
    dos::fclose(f);
}

// Content stays as it is for three reasons: it is not valid UTF-8 (94h cannot begin a character),
// its name is one of the hand-over files, or the option turns conversion off.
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
        // The options are built afresh for each case, so the temporary root has to be named again.
        o.root = root.path();
        o.no_utf8 = c.no_utf8;
        power(o);
        root.write(c.name, c.content);
        EXPECT_EQ(lines(c.name), Lines{c.content}) << c.what;
        // TEXT.TXT serves two cases, so no content is left for the next one.
        std::filesystem::remove(root.file(c.name));
    }
}

// A file that grows while a program reads it: code page 437 text is read
// from the disk as it is, the growth too, until the stream has met the end;
// a UTF-8 file's text is what the file held when the stream was opened.
TEST_F(TextStream, AFileGrownWhileReadIsReadAsItWasOrAsItIs) {
    struct Case {
        const char* what;
        std::string content;
        Lines before_end, after_growth;
    } cases[] = {
        {"code page 437", "a\r\nb\r\n", {"a\n", "b\n", "c\n"}, {}},
        {"UTF-8", "\xC3\xA4\nb\n", {"\x84\n", "b\n"}, {}},
    };
    for (const Case& c : cases) {
        root.write("GROW.TXT", c.content);
        dos::FILE* f = dos::fopen("GROW.TXT", "r");
        ASSERT_NE(f, nullptr);
        char buf[16];
        ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
        std::ofstream(root.file("GROW.TXT"), std::ios::app) << "c\r\n";
        Lines got{buf};
        while (dos::fgets(buf, sizeof buf, f)) got.push_back(buf);
        EXPECT_EQ(got, c.before_end) << c.what;
        std::ofstream(root.file("GROW.TXT"), std::ios::app) << "d\r\n";
        EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr) << c.what << ": the end, once met, stays until a seek";
        dos::fclose(f);
    }
}

// Files of some megabytes, read through the stream's window: what each
// fgets gives and where it leaves the stream are what the definition gives
// for the file's text held whole, at every place a window or a piece of the
// UTF-8 test can end (inside a CR LF, inside a character, inside a line).
class LargeTextStream : public TextStream {
protected:
    // The file's text as the PC reads it, held whole.
    static std::string text_of(const std::string& bytes) {
        std::string text;
        return pc::utf8_as_cp437(bytes, text) ? text : bytes;
    }
    // fgets as DOS text streams define it, a character at a time, on the
    // text held whole; -1 for nullptr.
    static int model_fgets(const std::string& text, size_t& at, int n, std::string& line) {
        line.clear();
        while (int(line.size()) < n - 1 && at < text.size()) {
            char c = text[at++];
            if (c == '\x1A') {
                at = text.size();
                break;
            }
            if (c == '\r' && at < text.size() && text[at] == '\n') c = text[at++];
            line += c;
            if (c == '\n') break;
        }
        return line.empty() && n != 1 ? -1 : int(line.size());
    }
    // Random lines: every length around the menu's 80, CR LF, LF, a lone
    // CR, CR CR LF, and characters of one to four bytes in a UTF-8 file.
    static std::string random_file(bool utf8, unsigned seed) {
        std::mt19937 random(seed);
        const char* const utf8_pieces[] = {"\xC3\xBC", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE2\x95\x94", "\xC2\xA7",
                                           "\xE2\x96\xA0", "a", "\r", "\t"};
        const char* const breaks[] = {"\r\n", "\n", "\r\r\n", "\n\n"};
        std::string bytes;
        while (bytes.size() < 3 * 1024 * 1024) {
            size_t length = random() % 200;
            for (size_t i = 0; i < length; ++i) {
                if (utf8) bytes += utf8_pieces[random() % std::size(utf8_pieces)];
                else bytes += char(' ' + random() % 224);
            }
            bytes += breaks[random() % std::size(breaks)];
        }
        return bytes;
    }
    void expect_read_as_model(const std::string& bytes, const char* what) {
        root.write("BIG.TXT", bytes);
        const std::string text = text_of(bytes);
        for (int n : {2, 5, 81, 128}) {
            dos::FILE* f = dos::fopen("BIG.TXT", "r");
            ASSERT_NE(f, nullptr);
            size_t at = 0;
            char buf[128];
            std::string want;
            for (size_t line = 0;; ++line) {
                int got = dos::fgets(buf, n, f) ? int(std::strlen(buf)) : -1;
                int expected = model_fgets(text, at, n, want);
                ASSERT_EQ(got, expected) << what << ", n " << n << ", line " << line;
                if (got < 0) break;
                ASSERT_EQ(std::string(buf), want) << what << ", n " << n << ", line " << line;
                ASSERT_EQ(dos::ftell(f), long(at)) << what << ", n " << n << ", line " << line;
            }
            dos::fclose(f);
        }
    }
};

TEST_F(LargeTextStream, EveryLineAndPlaceIsTheTextsWhole) {
    std::string cp437 = random_file(false, 1), utf8 = random_file(true, 2);
    std::string with_mark = "\xEF\xBB\xBF" + random_file(true, 3);
    with_mark.insert(with_mark.size() / 2, "\x94 a malformed byte after a byte order mark\n");
    std::string ctrl_z = random_file(false, 4);
    ctrl_z.insert(ctrl_z.size() - 1000, "\x1A");
    expect_read_as_model(cp437, "code page 437");
    expect_read_as_model(utf8, "UTF-8");
    expect_read_as_model(with_mark, "UTF-8 with a byte order mark");
    expect_read_as_model(ctrl_z, "a Ctrl-Z near the end");
}

// A seek goes to the place of the text a program read, however far from the
// stream's window, backwards and forwards: in a UTF-8 file the offset of the
// code page 437 text.
TEST_F(LargeTextStream, ASeekFindsEveryLineWhereFtellSaidItWas) {
    for (bool utf8 : {true, false}) {
        std::string bytes = random_file(utf8, 5);
        root.write("BIG.TXT", bytes);
        const std::string text = text_of(bytes);
        ASSERT_EQ(text.size() < bytes.size(), utf8);
        dos::FILE* f = dos::fopen("BIG.TXT", "r");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(dos::fseek(f, 0, dos::seek_end), 0);
        EXPECT_EQ(dos::ftell(f), long(text.size()));
        dos::rewind(f);
        std::vector<std::pair<long, std::string>> lines;
        char buf[128];
        for (long at = dos::ftell(f); dos::fgets(buf, sizeof buf, f); at = dos::ftell(f)) lines.emplace_back(at, buf);
        std::mt19937 random(6);
        for (int i = 0; i < 2000; ++i) {
            const auto& [at, line] = lines[random() % lines.size()];
            ASSERT_EQ(dos::fseek(f, at, dos::seek_set), 0);
            ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
            ASSERT_EQ(buf, line) << "utf8 " << utf8 << " at " << at;
            size_t model = size_t(at);
            std::string want;
            model_fgets(text, model, sizeof buf, want);
            ASSERT_EQ(buf, want) << "the text's own line at " << at;
        }
        EXPECT_EQ(dos::fseek(f, long(text.size()) + 5, dos::seek_set), 0) << "beyond the end";
        EXPECT_EQ(dos::fgets(buf, sizeof buf, f), nullptr);
        EXPECT_EQ(dos::ftell(f), long(text.size()) + 5);
        dos::fclose(f);
    }
}

// The decision is the whole file's: one byte that is no UTF-8, at the very
// end of megabytes of UTF-8, makes every byte read as it is.
TEST_F(LargeTextStream, OneByteThatIsNoUtf8AtTheEndMakesTheFileCodePage437) {
    std::string bytes = random_file(true, 7) + "\x94";
    root.write("BIG.TXT", bytes);
    dos::FILE* f = dos::fopen("BIG.TXT", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(pc::stream_text(f).utf8);
    ASSERT_EQ(dos::fseek(f, 0, dos::seek_end), 0);
    EXPECT_EQ(dos::ftell(f), long(bytes.size())) << "its size is its bytes'";
    dos::rewind(f);
    char buf[256];
    size_t at = 0, line = 0;
    std::string want;
    for (; dos::fgets(buf, sizeof buf, f); ++line) {
        ASSERT_NE(model_fgets(bytes, at, sizeof buf, want), -1) << line;
        ASSERT_EQ(buf, want) << line;
    }
    EXPECT_EQ(at, bytes.size()) << "every byte read, the last one too";
    EXPECT_EQ(want.back(), '\x94');
    dos::fclose(f);
}

// Every line of a UTF-8 file of megabytes keeps what its FEh stand for, the
// lines a window ends in too: the host gets each as written.
TEST_F(LargeTextStream, EveryLineOfAUtf8FileKeepsItsCharacters) {
    std::mt19937 random(8);
    const char* const pieces[] = {"\xE2\x82\xAC", "\xE2\x80\x9E", "\xC3\xBC", "a", "b", " ", "1"};
    std::vector<std::string> written;
    std::string bytes;
    while (bytes.size() < 2 * 1024 * 1024) {
        std::string line = "echo " + std::to_string(written.size()) + " \xE2\x82\xAC";
        for (size_t i = 0, n = random() % 150; i < n; ++i) line += pieces[random() % std::size(pieces)];
        written.push_back(line);
        bytes += line + "\n";
    }
    root.write("BIG.TXT", bytes);
    dos::FILE* f = dos::fopen("BIG.TXT", "r");
    ASSERT_NE(f, nullptr);
    char buf[256];
    for (const std::string& line : written) {
        ASSERT_NE(dos::fgets(buf, sizeof buf, f), nullptr);
        std::string read = buf;
        ASSERT_EQ(read.back(), '\n');
        read.pop_back();
        ASSERT_EQ(pc::host_text(read), line);
    }
    dos::fclose(f);
}
