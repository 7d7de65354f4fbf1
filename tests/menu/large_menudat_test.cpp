// MENU.DAT of some megabytes, read through the stream's window: a lookup
// finds its section at the same place as in a small file, from the start and
// from the end, whether the file is code page 437 or UTF-8 or UTF-8 spoilt by
// one byte; a file cut short or grown while open ends where it did before.
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#include "menu/datfile.h"
#include "menu/state.h"
#include "tests/menu/menu_fixture.h"

using namespace testing_pc;

namespace {

enum class Encoding { cp437, utf8, utf8_spoilt };

// A section's place: its count and first body line, and where that line
// starts in the text the PC reads.
struct Place {
    int count;
    std::string first_body;
    long offset;
};

// hauptmenu, 20 000 filler sections with an umlaut in every line, and
// between them Viertel, Mitte, Gr\x81\xE1e (its name with umlauts) and last Ziel.
struct LargeFile {
    explicit LargeFile(Encoding e) : encoding(e) {
        const char* nl = e == Encoding::cp437 ? "\r\n" : "\n";
        section("hauptmenu", {"Ziel", "Mitte"}, nl);
        for (int i = 1; i <= 20000; ++i) {
            if (i == 5000) section("Viertel", {"v1"}, nl);
            if (i == 10000) section("Mitte", {"m1", "m2", "m3"}, nl);
            if (i == 15000) section("Gr\x81\xE1" "e", {"echo gr\x81\xE1" "e"}, nl);
            std::string name = "F" + std::to_string(100000 + i);
            section(name, {"echo F\x81llzeile 1 von " + name, "echo F\x81llzeile 2 von " + name}, nl);
        }
        section("Ziel-b", {"true"}, nl);
        // A block of its own, so that it changes nothing but the encoding.
        if (e == Encoding::utf8_spoilt) add("\x94");
    }
    // The text of `cp437` as this file holds it.
    std::string held(const std::string& cp437) const {
        if (encoding == Encoding::cp437) return cp437;
        std::string s;
        for (char c : cp437) s += c == '\x81' ? "\xC3\xBC" : c == '\xE1' ? "\xC3\x9F" : std::string(1, c);
        return s;
    }
    // What the PC reads the held text as.
    std::string read_as(const std::string& cp437) const { return encoding == Encoding::utf8_spoilt ? held(cp437) : cp437; }
    void section(const std::string& name, const std::vector<std::string>& body, const char* nl) {
        bool batch = name.size() > 2 && name.compare(name.size() - 2, 2, "-b") == 0;
        std::string plain = batch ? name.substr(0, name.size() - 2) : name;
        add(name + ":" + nl);
        places[read_as(plain)] = Place{batch ? -int(body.size()) : int(body.size()), read_as(body[0]), text_size};
        for (const std::string& line : body) add(line + nl);
        add(nl);
    }
    void add(const std::string& cp437) {
        bytes += held(cp437);
        text_size += long(encoding == Encoding::utf8 ? cp437.size() : held(cp437).size());
    }
    Encoding encoding;
    std::string bytes;
    long text_size = 0;
    std::map<std::string, Place> places;
};

class LargeMenuDat : public menu_test::MenuDatTest, public ::testing::WithParamInterface<Encoding> {};

TEST_P(LargeMenuDat, EachLookupStandsOnItsSectionsFirstBodyLineFromTheStartAndFromTheEnd) {
    LargeFile file(GetParam());
    open(file.bytes);
    ASSERT_EQ(datlaenge, file.text_size);
    const char* const names[] = {"hauptmenu", "Viertel", "Mitte", "Gr\x81\xE1" "e", "Gr\xC3\xBC\xC3\x9F" "e", "Ziel", "Fehlt"};
    for (const char* name : names) {
        auto place = file.places.find(name);
        for (bool from_end : {false, true}) {
            if (from_end) dos::fseek(menudat, 0, dos::seek_end);
            else dos::rewind(menudat);
            int16_t count = 0;
            bool found = locatesection(name, &count);
            ASSERT_EQ(found, place != file.places.end()) << name << (from_end ? " from the end" : "");
            if (!found) continue;
            EXPECT_EQ(count, place->second.count) << name;
            EXPECT_EQ(dos::ftell(menudat), place->second.offset) << name;
            EXPECT_EQ(next_line(), place->second.first_body) << name;
        }
    }
}

// The file cut to half while open: a lookup ends at the real end of the
// file, not at the stored length, in every encoding; what lies before the
// cut is found as before.
TEST_P(LargeMenuDat, AFileCutShortWhileOpenEndsWhereTheDiskEndsIt) {
    LargeFile file(GetParam());
    open(file.bytes);
    int16_t count = 0;
    ASSERT_TRUE(locatesection("hauptmenu", &count));
    ASSERT_EQ(truncate(dir.file("MENU.DAT").c_str(), off_t(file.bytes.size() / 2)), 0);
    EXPECT_FALSE(locatesection("Ziel", &count));
    dos::rewind(menudat);
    EXPECT_TRUE(locatesection("Viertel", &count));
    EXPECT_EQ(next_line(), "v1");
}

// Lines added while the file is open lie beyond its stored length: the
// lookup does not reach them, and finds everything else.
TEST_P(LargeMenuDat, AFileGrownWhileOpenIsReadUpToItsStoredLength) {
    LargeFile file(GetParam());
    open(file.bytes);
    int16_t count = 0;
    ASSERT_TRUE(locatesection("hauptmenu", &count));
    std::ofstream(dir.file("MENU.DAT"), std::ios::app) << "\n\nNeu:\nneu\n";
    EXPECT_FALSE(locatesection("Neu", &count));
    EXPECT_TRUE(locatesection("Ziel", &count));
    EXPECT_EQ(next_line(), "true");
}

INSTANTIATE_TEST_SUITE_P(Encodings, LargeMenuDat,
                         ::testing::Values(Encoding::cp437, Encoding::utf8, Encoding::utf8_spoilt),
                         [](const ::testing::TestParamInfo<Encoding>& i) {
                             return i.param == Encoding::cp437  ? std::string("CodePage437")
                                    : i.param == Encoding::utf8 ? std::string("Utf8")
                                                                : std::string("Utf8WithOneByteThatIsNot");
                         });

}  // namespace
