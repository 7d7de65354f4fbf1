// The record of what host programs printed is forgotten where a DOS program
// wrote since, so that writing the old character back later does not bring
// the host program's character back.
#include <gtest/gtest.h>

#include <cstring>

#include "front/host_text.h"

namespace {

front::HostCell printed(char32_t ch, uint8_t dos, uint16_t rendition = 0) {
    front::HostCell h{};
    h.ch = ch;
    h.rendition = rendition;
    h.dos_char = dos;
    h.dos_attr = 0x07;
    return h;
}

TEST(HostText, ACellADosProgramWroteForgetsItsRecordAndAWideCharacterBothHalves) {
    static front::HostScreen host{};
    uint8_t page[pc::kPageBytes];
    for (int i = 0; i < pc::kPageBytes; i += 2) {
        page[i] = ' ';
        page[i + 1] = 0x07;
    }
    auto put = [&](int i, uint8_t ch, uint8_t attr = 0x07) {
        page[i * 2] = ch;
        page[i * 2 + 1] = attr;
    };
    host.at(0, 0) = printed(U'\u20ac', 0xFE);
    put(0, 0xFE);
    host.at(0, 1) = printed(U'\u0416', 0xFE);
    put(1, 0xFE);
    host.at(0, 2) = printed(U'\u65e5', 0xFE, front::kHostWide);
    put(2, 0xFE);
    host.at(0, 3) = printed(U' ', ' ', front::kHostWideRight);
    host.at(0, 5) = printed(U'\u65e5', 0xFE, front::kHostWide);
    put(5, 0xFE);
    host.at(0, 6) = printed(U' ', ' ', front::kHostWideRight);

    put(1, 'x');             // another character
    put(0, 0xFE, 0x17);      // the same one in another attribute
    put(5, 'y');             // the first half of a wide character
    front::drop_replaced(host, page);
    EXPECT_EQ(host.at(0, 0).ch, 0u);
    EXPECT_EQ(host.at(0, 1).ch, 0u);
    EXPECT_EQ(host.at(0, 2).ch, U'\u65e5') << "untouched";
    EXPECT_EQ(host.at(0, 3).ch, U' ');
    EXPECT_EQ(host.at(0, 5).ch, 0u);
    EXPECT_EQ(host.at(0, 6).ch, 0u) << "the second half without its first";
    put(1, 0xFE);  // the old DOS view written back
    front::drop_replaced(host, page);
    EXPECT_EQ(host.at(0, 1).ch, 0u);
}

}  // namespace
