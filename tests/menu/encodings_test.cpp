// MENU.DAT in the encodings a user's editor may save it in: the first
// picture, and whether the entry with '>' in its 16th place opens its
// submenu or is taken for a leaf.
#include <string>
#include <vector>

#include "pc/hardware/cp437.h"
#include "tests/menu/scenario.h"
#include "tests/menu/screen_view.h"

using namespace menu_test;

namespace {

// UTF-8 text as code page 437 bytes (every character of it has a code).
std::string cp437(const std::string& utf8) {
    std::string out;
    for (size_t at = 0; at < utf8.size();) {
        char32_t c;
        at += pc::decode_utf8(utf8, at, c);
        out += c < 0x80 ? char(c) : char(pc::unicode_to_cp437(c));
    }
    return out;
}

std::string lines(const std::vector<std::string>& text, const std::string& line_break) {
    std::string s;
    for (const std::string& l : text) s += l + line_break;
    return s;
}

const std::vector<std::string> kGerman = {"hauptmenu:", "\u00dcbersicht      >", "Gr\u00f6\u00dfe", "",
                                          "\u00dcbersicht      >:", "Eins", "Zwei", "", "Gr\u00f6\u00dfe:",
                                          "echo gro\u00df"};
const std::vector<std::string> kLacking = {"hauptmenu:", "Preise in \u20ac    >", "\u201eZitat\u201c \u2013 5 \u20ac", "",
                                           "Preise in \u20ac    >:", "Eins", "Zwei"};

// Latin-1 for the one word: no UTF-8 any more, so every byte is code page 437.
std::string spoilt_utf8() {
    std::string s = lines(kGerman, "\n");
    s.replace(s.find("Gr\u00f6\u00dfe"), 7, "Gr\xF6\xDF" "e");
    return s;
}

std::string framed(const std::string& field) {  // a row of the deepest column, its 17-cell field given
    return "\u2551 " + field + "\u2551";
}

TEST(Encodings, MenuDatInEveryEncodingAnEditorSaves) {
    const std::string umlauts = "\u00dcbersicht      > ", size = "Gr\u00f6\u00dfe            ";
    struct Case {
        const char* what;
        std::string bytes;
        std::string row1, row2;  // the fields of the first two entries as the screen shows them
        bool opens;              // the first entry opens its submenu; else it is a leaf
    } cases[] = {
        {"code page 437, CR LF", cp437(lines(kGerman, "\r\n")), umlauts, size, true},
        {"code page 437, LF", cp437(lines(kGerman, "\n")), umlauts, size, true},
        {"UTF-8", lines(kGerman, "\n"), umlauts, size, true},
        {"UTF-8 with a byte order mark, CR LF", "\xEF\xBB\xBF" + lines(kGerman, "\r\n"), umlauts, size, true},
        {"invalid UTF-8 reads byte for byte", spoilt_utf8(), "\u251c\u00a3bersicht      >", "Gr\u00f7\u2580e            ",
         false},
        {"characters code page 437 lacks", lines(kLacking, "\n"), "Preise in \u25a0    > ",
         "\u25a0Zitat\u25a0 \u25a0 5 \u25a0    ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Home home("example");
        home.write("MENU.DAT", c.bytes);
        testing_pc::RunResult r =
            home.run("menuneu", {}, "wait 10\ndump first\nkey Down Enter\nwait 10\ndump after\nkey Esc\n");
        EXPECT_EQ(r.exit_code, 0);
        std::string first = screen_labelled(r.dumps, "first");
        EXPECT_EQ(row_of(first, 1), framed(c.row1));
        EXPECT_EQ(row_of(first, 2), framed(c.row2));
        if (c.opens) {
            std::string after = screen_labelled(r.dumps, "after");
            EXPECT_NE(row_of(after, 1).find("Eins"), std::string::npos) << after;
            EXPECT_NE(row_of(after, 2).find("Zwei"), std::string::npos) << after;
            EXPECT_FALSE(home.has("MENU2.BAT"));
        } else {
            EXPECT_NE(home.read("MENU2.BAT").find("\r\nEins \r\nZwei \r\n"), std::string::npos)
                << "a leaf: its section's lines are commands";
        }
    }
}

}  // namespace
