// Every character of a command line reaches the host as it was written or
// typed, while the PC's programs see code page 437 with the small square for
// what it lacks: lines of a UTF-8 MENU.DAT in several scripts, in both
// editions, through a batch section and from a batch file of the user's own;
// keys typed into a host program and into the options dialog.
#include <sys/stat.h>

#include <sstream>

#include "pc/dos/text.h"
#include "tests/shell/shell_runner.h"
#include "tests/support/dos_text.h"
#include "tests/support/files.h"

using namespace shell_test;
using testing_pc::crlf;
using testing_pc::read_file_or_missing;
using testing_pc::write_file;

namespace {

struct Text {
    const char* script;
    std::string text;
};

const Text kTexts[] = {
    {"German", "Grüße aus Köln – „Straße“"},
    {"Greek", "Καλημέρα κόσμε"},
    {"Cyrillic", "Съешь же ещё"},
    {"CJK", "日本語 中文"},
    {"emoji", "😀 👍🏽"},
    {"euro, dash and a real small square", "5 € – ■ 7"},
};

// The words of `text`, each followed by '|', as `printf "%s|"` prints them.
std::string each_followed_by_bar(const std::string& text) {
    std::istringstream in(text);
    std::string out, word;
    while (in >> word) out += word + "|";
    return out;
}

// For each text, a shell line (the shell's quotes) and a DOS pipe of two host
// commands (the first runs beside the screen, the second on it).
std::vector<std::string> lines_writing_the_texts() {
    std::vector<std::string> lines;
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        lines.push_back("printf '%s\\n' '" + kTexts[i].text + "' > s" + std::to_string(i) + ".txt");
        lines.push_back("printf \"%s|\" " + kTexts[i].text + " | cat > p" + std::to_string(i) + ".txt");
    }
    return lines;
}

enum class Edition { restarting, resident };
const char* name_of(Edition e) { return e == Edition::restarting ? "menuneu" : "menures"; }

// `menu` in `home` as a terminal starts it, the start procedure naming the
// edition (the build's names the restarting one).
Ran run_menu(Edition edition, const std::string& home, const std::string& script) {
    testing_pc::TempDir runtime, bin;
    std::string bat = read_file_or_missing(std::string(MENU_BIN_DIR) + "/MENU.BAT");
    size_t at = bat.find("\r\nmenuneu ");
    if (edition == Edition::resident && at != std::string::npos) bat.replace(at + 2, 7, "menures");
    write_file(bin.file("MENU.BAT"), bat);
    std::string path = bin.path() + ":" + std::string(MENU_BIN_DIR) + ":/usr/bin:/bin";
    return launch(Launch{"menu", {}, script, home, {{"PATH", path}, {"XDG_RUNTIME_DIR", runtime.path()}}});
}

const std::string kRunFirstEntry = "wait 10\nkey Space Enter\nwait 40\nkey x\nwait 20\nkey Esc\n";

TEST(Characters, EveryLineReachesTheHostAsWritten) {
    std::vector<std::string> lines = lines_writing_the_texts();
    struct Way {
        const char* name;
        std::string header;
        bool own_batch;
    } ways[] = {{"a section", "Zeichen:", false}, {"a batch section", "Zeichen-b:", false},
                {"the user's own batch file", "Zeichen:", true}};
    for (Edition edition : {Edition::restarting, Edition::resident}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(name_of(edition)) + ", " + way.name);
            testing_pc::TempDir home;
            std::vector<std::string> menu{"hauptmenu:", "Zeichen", "", way.header};
            if (way.own_batch) {
                std::vector<std::string> batch = lines;
                batch.push_back("printf '%%s|' \"%1 – %2\" > q.txt");
                home.write("MEINE.BAT", crlf(batch));
                menu.push_back("call meine 日本€ Ωμέγα");
            } else {
                menu.insert(menu.end(), lines.begin(), lines.end());
                menu.push_back("cp MENU2.BAT m2.txt");
            }
            home.write("MENU.DAT", crlf(menu));
            Ran r = run_menu(edition, home.path(), kRunFirstEntry);
            EXPECT_EQ(r.exit_code, 0) << r.err;
            for (size_t i = 0; i < std::size(kTexts); ++i) {
                SCOPED_TRACE(kTexts[i].script);
                EXPECT_EQ(home.read("s" + std::to_string(i) + ".txt"), kTexts[i].text + "\n") << "the shell line";
                EXPECT_EQ(home.read("P" + std::to_string(i) + ".TXT"), each_followed_by_bar(kTexts[i].text))
                    << "the DOS pipe";
            }
            if (way.own_batch) {
                EXPECT_EQ(home.read("q.txt"), "日本€ – Ωμέγα|") << "its parameters in a line";
            }
            // MENU2.BAT holds the lines as the menu reads them, code page 437,
            // each with the blank the empty options come after.
            bool handed_over = !way.own_batch && (edition == Edition::restarting || way.header == "Zeichen-b:");
            if (handed_over) {
                std::string cp437, with_options;
                for (const std::string& l : lines) with_options += l + " \r\n";
                ASSERT_TRUE(pc::utf8_as_cp437(with_options, cp437));
                EXPECT_EQ(home.read("m2.txt").substr(0, 11 + cp437.size()), "@echo off\r\n" + cp437);
            }
        }
    }
}

// The code page 437 text of UTF-8 text `utf8`.
std::string cp437_of(const std::string& utf8) {
    std::string text;
    EXPECT_TRUE(pc::utf8_as_cp437(utf8, text)) << utf8;
    return text;
}

// An echo of a MENU.DAT line into a file or a pipe writes the text as the
// user wrote it: a UTF-8 MENU.DAT's line as its UTF-8 (with characters code
// page 437 lacks or without), a code page 437 one as its bytes (as on DOS),
// CR LF kept; the screen shows the code page 437 view. Both editions, an
// ordinary section and a batch section (MENU2.BAT). An echo's text of
// lacking characters alone, the same code page 437 text as another line's,
// is told by its own line. A line alike in a code page 437 batch file of the
// user's own writes its bytes.
TEST(Characters, EchoOfAMenuLineWritesItsTextAsWritten) {
    const std::string own = "Größe\r\n";
    struct File {
        const char* name;
        bool as_cp437;  // the file holds the lines' code page 437 text
        std::string to_file, into_pipe, on_screen, shown, alone, other_alone;
    } files[] = {
        {"UTF-8, characters code page 437 lacks", false, "Größe €", "Größe € – ■", "Größe €", "Größe ■", "€", "–"},
        {"UTF-8, every character in code page 437", false, "Größe ä", "Größe ½ ■", "Größe ä", "Größe ä", "ä", "ö"},
        {"code page 437", true, "Größe ä", "Größe ½ ■", "Größe ä", "Größe ä", "ä", "ö"},
    };
    for (Edition edition : {Edition::restarting, Edition::resident}) {
        for (const char* header : {"Notiz:", "Notiz-b:"}) {
            for (const File& f : files) {
                SCOPED_TRACE(std::string(name_of(edition)) + ", " + header + ", " + f.name);
                std::string lines = crlf({"echo " + f.to_file + " > notiz.txt", "if exist notiz.txt echo Ärger >> notiz.txt",
                                          "echo " + f.into_pipe + " | cat > pipe.txt", "echo " + f.on_screen,
                                          "echo " + f.alone + " > alone.txt", "echo " + f.other_alone + " > other.txt",
                                          "echo Größe >> c.txt", "call c"});
                std::string menu = crlf({"hauptmenu:", "Notiz", "", header}) + (f.as_cp437 ? cp437_of(lines) : lines);
                ASSERT_EQ(pc::is_utf8_text(menu), !f.as_cp437);
                testing_pc::TempDir home;
                home.write("MENU.DAT", menu);
                home.write("C.BAT", cp437_of("@echo Größe >> c.txt\r\n"));
                Ran r = run_menu(edition, home.path(), "wait 10\nkey Space Enter\nwait 40\ndump shown\nkey x\nwait 20\nkey Esc\n");
                EXPECT_EQ(r.exit_code, 0) << r.err;
                auto written = [&](const std::string& utf8) { return f.as_cp437 ? cp437_of(utf8) : utf8; };
                EXPECT_EQ(home.read("NOTIZ.TXT"), written(f.to_file + "\r\nÄrger\r\n")) << "into a file";
                EXPECT_EQ(home.read("PIPE.TXT"), written(f.into_pipe + "\r\n")) << "into a host program through a DOS pipe";
                EXPECT_EQ(home.read("ALONE.TXT"), written(f.alone + "\r\n")) << "a text of one character";
                EXPECT_EQ(home.read("OTHER.TXT"), written(f.other_alone + "\r\n")) << "another, the same in code page 437";
                EXPECT_EQ(home.read("C.TXT"), written(own) + cp437_of(own)) << "the menu's line, then the batch file's";
                std::vector<std::string> rows = rows_of(screen_labelled(r.dumps, "shown"));
                EXPECT_NE(std::find(rows.begin(), rows.end(), f.shown), rows.end()) << r.dumps;
            }
        }
    }
}

// A section of more lines than the PC keeps characters for, in the
// restarting edition (all of them in MENU2.BAT at once): every echo writes
// its UTF-8, and the first line keeps its euro sign.
TEST(Characters, EchoWritesUtf8ThroughASectionOfManyLines) {
    std::vector<std::string> menu{"hauptmenu:", "Viele", "", "Viele:", "echo Größe € > erste.txt"};
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        menu.push_back("echo Zeile " + std::to_string(i) + " für Jürgen >> viele.txt");
        expected += "Zeile " + std::to_string(i) + " für Jürgen\r\n";
    }
    testing_pc::TempDir home;
    home.write("MENU.DAT", crlf(menu));
    Ran r = run_menu(Edition::restarting, home.path(), kRunFirstEntry);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(home.read("ERSTE.TXT"), "Größe €\r\n");
    EXPECT_EQ(home.read("VIELE.TXT"), expected);
}

// The options dialog shows what code page 437 lacks as the small square; the
// command gets what was typed. Typed in the order it stands, or corrected at
// its end, it is known; after a move within the text the order of its
// characters is not, and they stay the small square.
TEST(Characters, OptionsTypedInTheDialogReachTheCommand) {
    const std::string square = "\u25a0";
    struct Case {
        const char* name;
        std::string keys;
        std::string shown, got;
    } cases[] = {
        {"typed", "text Grüße – € 日本 😀 § ♪\n", "Grüße ■ ■ ■■ ■ ■ ■", "[Grüße][–][€][日本][😀][§][♪]"},
        {"corrected at its end", "text – €x\nkey Backspace\n", "■ ■", "[–][€]"},
        {"a move within the text", "text €\nkey Home\ntext –\n", "■■", "[" + square + square + "]"},
    };
    for (Edition edition : {Edition::restarting, Edition::resident}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name_of(edition)) + ", " + c.name);
            testing_pc::TempDir home;
            home.write("MENU.DAT", crlf({"hauptmenu:", "Optionen", "", "Optionen:", "printf '[%s]' > o.txt"}));
            Ran r = run_menu(edition, home.path(),
                             "wait 10\nkey Space CtrlEnter\n" + c.keys + "dump typed\nkey Enter\nwait 40\nkey x\nwait 20\nkey Esc\n");
            EXPECT_EQ(r.exit_code, 0) << r.err;
            std::string typed = screen_labelled(r.dumps, "typed");
            std::vector<std::string> rows = rows_of(typed);
            ASSERT_GT(rows.size(), 12u) << r.dumps;
            EXPECT_NE(rows[12].find("\u2551 " + c.shown), std::string::npos) << rows[12];
            EXPECT_EQ(home.read("o.txt"), c.got);
        }
    }
}

// Keys reach a host program as the terminal sent them: also those code page
// 437 lacks, and those it holds on a control code ("§" would be Ctrl+U,
// which erases the line typed so far; "♪" would be Enter).
TEST(Characters, KeysReachAHostProgramAsTyped) {
    const std::string typed = "Grüße – € 日本 😀 § ♪ ■";
    for (Edition edition : {Edition::restarting, Edition::resident}) {
        SCOPED_TRACE(name_of(edition));
        testing_pc::TempDir home;
        home.write("MENU.DAT", crlf({"hauptmenu:", "Tippen", "", "Tippen:", "cat > k.txt"}));
        Ran r = run_menu(edition, home.path(),
                         "wait 10\nkey Space Enter\ntext " + typed + "\nkey Enter Ctrl+D\nwait 40\nkey x\nwait 20\nkey Esc\n");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(home.read("K.TXT"), typed + "\n");
    }
}

// A line typed at the interpreter's prompt runs as typed.
TEST(Characters, ALineTypedAtThePromptRunsAsTyped) {
    testing_pc::TempDir home;
    const std::string line = "printf '%s|' Grüße – € 日本 😀 > t.txt";
    Ran r = launch(Launch{"command", {}, "text " + line + "\nkey Enter\ntext exit\nkey Enter\n", home.path(),
                          {{"PC_ROOT", home.path()}}});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(home.read("t.txt"), "Grüße|–|€|日本|😀|");
}

}  // namespace
