// What each small square of a line going to the host stands for: found from
// the lines read from UTF-8 texts, the text just typed and the lines handed
// on, by the code page 437 text around it; the small square where that does
// not tell.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "pc/core/state.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/mouse_driver.h"
#include "pc/hardware/scan_codes.h"
#include "pc/seam.h"
#include "tests/pc/dos_fixture.h"
#include "tests/support/pc_test.h"

using testing_pc::PcTest;

namespace {

const std::string kSquare = "\u25a0";

// A line of a UTF-8 file as a stream of the PC reads it.
void read_line(const std::string& utf8) {
    std::string text;
    std::vector<pc::LackingAt> lacking;
    ASSERT_TRUE(pc::utf8_as_cp437(utf8, text, &lacking)) << utf8;
    pc::keep_read_line(pc::line_of_text(text, 0, text.size(), lacking));
}

// Keys as the terminal sends them, read by the program.
void type(const std::string& utf8) {
    for (size_t at = 0; at < utf8.size();) {
        char32_t c;
        at += pc::decode_utf8(utf8, at, c);
        pc::KeyCode k = c < 0x80 ? pc::KeyCode{uint8_t(c), 0} : pc::key_of_character(c);
        ASSERT_TRUE(pc::key_push(k));
        dos::getch();
    }
}

void key(uint8_t ch, uint8_t scan) {
    ASSERT_TRUE(pc::key_push(ch, scan));
    if (dos::getch() == 0) dos::getch();
}
void enter() { key('\r', pc::scan::enter); }

// The line as the PC holds it: `utf8` in code page 437.
std::string dos(const std::string& utf8) {
    std::string text;
    return pc::utf8_as_cp437(utf8, text) ? text : utf8;
}

class KeptCharacters : public PcTest {};

TEST_F(KeptCharacters, ALineFindsItsOwnByTheTextAroundThem) {
    struct Case {
        const char* what;
        std::function<void()> before;
        std::string line;  // the PC's line, written in UTF-8 with "■" for its FEh
        std::string host;
    } cases[] = {
        {"the line read", [] { read_line("ls 日本€"); }, "ls ■■■", "ls 日本€"},
        {"a part of it: a pipe's command", [] { read_line("grep € a.txt | sort"); }, "grep ■ a.txt", "grep € a.txt"},
        {"with typed options behind it", [] { read_line("printf %s €"); }, "printf %s ■ -x", "printf %s € -x"},
        {"indented and hidden by @", [] { read_line("  @ls €"); }, "ls ■", "ls €"},
        {"a real small square beside it stays one", [] { read_line("echo ■ €"); }, "echo ■ ■", "echo ■ €"},
        {"another line with squares in the same places", [] { read_line("ls 日本"); }, "rm ■■", "rm ■■"},
        {"two lines alike: the newer decides",
         [] {
             read_line("ls €");
             read_line("ls –");
         },
         "ls ■", "ls –"},
        {"one line placing two characters on one square", [] { read_line("x € x –"); }, "x ■", "x ■"},
        {"squares alone tell nothing", [] { read_line("日本"); }, "■■", "■■"},
        {"a malformed byte after a byte order mark, as it stood", [] { read_line("\xEF\xBB\xBFls \x94!"); }, "ls ■!",
         "ls \x94!"},
        {"typed text at the end, after a blank",
         [] {
             type("€x");
             enter();
         },
         "cmd ■x", "cmd €x"},
        {"typed text glued to the line before it",
         [] {
             type("€x");
             enter();
         },
         "cmd-■x", "cmd-■x"},
        {"typed text, then another key",
         [] {
             type("€");
             enter();
             key(0, pc::scan::up);
         },
         "cmd ■", "cmd ■"},
        {"typed text, then a click",
         [] {
             type("€");
             enter();
             pc::mouse_button(pc::Button::left, true);
             pc::mouse_deliver_one();
         },
         "cmd ■", "cmd ■"},
        {"typed text ended by a click",
         [] {
             type("€");
             pc::mouse_button(pc::Button::left, true);
             pc::mouse_deliver_one();
         },
         "cmd ■", "cmd €"},
        {"typed text corrected at its end",
         [] {
             type("€–");
             key('\b', pc::scan::backspace);
             type("ä");
         },
         "cmd ■ä", "cmd €ä"},
        {"typed text after a move within it",
         [] {
             type("€");
             key(0, pc::scan::home);
             type("–");
         },
         "cmd ■■", "cmd ■■"},
        {"typed text newer than a line alike",
         [] {
             read_line("cmd €");
             type("–");
             enter();
         },
         "cmd ■", "cmd –"},
        {"a line read after the typed text tells its part, the typed text the rest",
         [] {
             type("–");
             enter();
             read_line("echo € x");
         },
         "echo ■ x ■", "echo € x –"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        power(pc::Options{});
        c.before();
        EXPECT_EQ(pc::host_text(dos(c.line)), c.host);
    }
}

// The next program of the PC (the interpreter reading MENU2.BAT, the one
// system() starts) has none of the lines this one read: it finds the line
// handed on in the PC's state.
TEST_F(KeptCharacters, ALineHandedOnIsFoundByTheNextProgram) {
    read_line("ls 日本€");
    type("– x");
    enter();
    pc::hand_on(dos("ls 日本€ – x") + "\r\n" + dos("echo ■") + "\n");
    pc::forget_read_lines();
    key(0, pc::scan::up);  // the typed text is gone too
    EXPECT_EQ(pc::host_text(dos("ls 日本€ – x")), "ls 日本€ – x");
    EXPECT_EQ(pc::host_text(dos("ls 日本€")), "ls 日本€") << "a part of it";
    EXPECT_EQ(pc::host_text(dos("echo ■")), "echo ■") << "a line nothing told of is not kept";
}

TEST_F(KeptCharacters, TheOldestLineHandedOnMakesRoomFirst) {
    for (int i = 0; i <= pc::kKeptLines; ++i) {
        read_line("l" + std::to_string(i) + " €");
        pc::hand_on(dos("l" + std::to_string(i) + " €"));
    }
    pc::forget_read_lines();
    EXPECT_EQ(pc::host_text(dos("l0 €")), "l0 ■");
    EXPECT_EQ(pc::host_text(dos("l1 €")), "l1 €");
    EXPECT_EQ(pc::host_text(dos("l" + std::to_string(pc::kKeptLines) + " €")),
              "l" + std::to_string(pc::kKeptLines) + " €");
}

// Any program of the user can write the state: what it planted there never
// puts back anything but a character the small square can stand for, and a
// slot that does not hold together is passed over.
TEST_F(KeptCharacters, WhatAnotherProgramPlantedPutsBackNothingElse) {
    struct Case {
        const char* what;
        std::vector<uint8_t> originals;
        std::string host;
    } cases[] = {
        {"a character code page 437 lacks", {3, 0xE2, 0x82, 0xAC}, "ls €"},
        {"a semicolon", {1, ';'}, "ls ■"},
        {"a semicolon in an overlong form", {2, 0xC0, 0xBB}, "ls ■"},
        {"a character code page 437 has", {2, 0xC3, 0xA4}, "ls ■"},
        {"more bytes than the slot holds", {4, 0xF0, 0x9F}, "ls ■"},
        {"a length beyond a character", {5, 0xE2, 0x82, 0xAC, 0x20, 0x20}, "ls ■"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        power(pc::Options{});
        pc::KeptLineState& slot = pc::state().kept.lines[7];
        std::memcpy(slot.text, "ls \xFE", 4);
        slot.length = 4;
        std::memcpy(slot.originals, c.originals.data(), c.originals.size());
        slot.original_bytes = uint16_t(c.originals.size());
        slot.serial = 1;
        pc::state().kept.last_serial = 1;
        EXPECT_EQ(pc::host_text("ls \xFE"), c.host);
    }
}

// A part of a line (an echo's text) takes its characters from the whole
// line: alone, a text of squares tells nothing, and a part two lines share
// would take the newer one's.
TEST_F(KeptCharacters, APartOfALineTakesTheCharactersOfItsLine) {
    struct Case {
        const char* what;
        std::string line;  // in UTF-8 with "■" for the PC's FEh
        size_t from;       // in the PC's line
        std::string host;
    } cases[] = {
        {"the squares after the command", "echo ■■ > a.txt", 5, "日本 > a.txt"},
        {"a square before the part stays out", "x■ ■ y", 2, " € y"},
        {"from the start", "x■ ■ y", 0, "x– € y"},
        {"past the end", "x■", 9, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        power(pc::Options{});
        read_line("echo 日本 > a.txt");
        read_line("echo €– > b.txt");
        read_line("x– € y");
        EXPECT_EQ(pc::host_text(dos(c.line), c.from), c.host);
    }
}

// Where a line handed on came from: a line of MENU.DAT the menu writes into
// MENU2.BAT or gives to system() stands for UTF-8 when the line read that it
// is (or that it holds, options typed behind it) came from a UTF-8 file.
class HandedOnLines : public DosTest {
protected:
    // Every line of `bytes`, as a file of the PC, read through a stream.
    void read_through_stream(const std::string& bytes) {
        root.write("MENU.DAT", bytes);
        dos::FILE* f = dos::fopen("MENU.DAT", "r");
        ASSERT_NE(f, nullptr);
        char line[128];
        while (dos::fgets(line, sizeof line, f)) continue;
        dos::fclose(f);
    }
};

TEST_F(HandedOnLines, ALineReadFromAUtf8FileStandsForUtf8) {
    const std::string utf8 = "[Notiz]\r\necho Größe > f.txt\r\n", cp437 = dos(utf8), line = "echo Größe > f.txt";
    struct Step {
        std::string file;    // read through a stream, when not empty
        std::string handed;  // then handed on (in UTF-8), when not empty
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::string asked;
        bool from_utf8;
    } cases[] = {
        {"a UTF-8 file's line", {{utf8, line}}, line, true},
        {"with the blank of empty options, asked hidden by @", {{utf8, line + " "}}, "@" + line, true},
        {"with options typed behind it", {{utf8, line + " -x ä"}}, line + " -x ä", true},
        {"an ASCII line of a UTF-8 file, options beyond ASCII behind it", {{"Größe\r\necho\r\n", "echo ä"}}, "echo ä", true},
        {"a code page 437 file's line", {{cp437, line}}, line, false},
        {"an ASCII file's line, options beyond ASCII behind it", {{"echo\r\n", "echo ä"}}, "echo ä", false},
        {"a line no line read stands in", {{utf8, "echo Grüße"}}, "echo Grüße", false},
        {"a line changed in between", {{utf8, line}}, "echo Größe > g.txt", false},
        {"a code page 437 file read after the UTF-8 one", {{utf8, ""}, {cp437, line}}, line, false},
        {"a UTF-8 file read after the code page 437 one", {{cp437, ""}, {utf8, line}}, line, true},
        {"handed on again from a code page 437 file", {{utf8, line}, {cp437, line}}, line, false},
        {"handed on again from a UTF-8 file", {{cp437, line}, {utf8, line}}, line, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pc::Options o;
        o.root = root.path();
        power(o);
        pc::forget_read_lines();
        for (const Step& step : c.steps) {
            if (!step.file.empty()) read_through_stream(step.file);
            if (!step.handed.empty()) pc::hand_on(dos(step.handed));
        }
        pc::forget_read_lines();  // the next program: the interpreter
        EXPECT_EQ(pc::handed_on_from_utf8(dos(c.asked)), c.from_utf8);
    }
}

// A batch section of many lines, written into MENU2.BAT a line after the
// line read: each line keeps its note up to the newest kUtf8Lines, and the
// notes take no room from the lines whose squares need their characters.
TEST_F(HandedOnLines, ManyLinesKeepTheirNotesAndTheSquaresTheirCharacters) {
    std::string file = "ls €\r\n";
    for (int i = 0; i <= pc::kUtf8Lines; ++i) file += "echo ö " + std::to_string(i) + "\r\n";
    root.write("MENU.DAT", file);
    dos::FILE* f = dos::fopen("MENU.DAT", "r");
    ASSERT_NE(f, nullptr);
    char line[128];
    while (dos::fgets(line, sizeof line, f)) {
        line[std::strcspn(line, "\n")] = 0;
        pc::hand_on(line);
    }
    dos::fclose(f);
    pc::forget_read_lines();
    EXPECT_EQ(pc::host_text(dos("ls €")), "ls €");
    EXPECT_FALSE(pc::handed_on_from_utf8(dos("ls €"))) << "the oldest note made room";
    EXPECT_FALSE(pc::handed_on_from_utf8(dos("echo ö 0")));
    EXPECT_TRUE(pc::handed_on_from_utf8(dos("echo ö 1")));
    EXPECT_TRUE(pc::handed_on_from_utf8(dos("echo ö " + std::to_string(pc::kUtf8Lines))));
}

}  // namespace
