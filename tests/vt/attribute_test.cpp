// Colours and renditions a command writes, as attributes of the PC's cells.
#include "pc/core/options.h"
#include "pc/hardware/video.h"
#include "tests/support/pc_test.h"
#include "vt/pc_terminal.h"

namespace {

struct AttrCase {
    const char* sgr;
    uint8_t attr;
};

std::string visible(const char* sgr) {
    std::string s;
    for (; *sgr; ++sgr) s += *sgr == '\033' ? std::string("ESC") : std::string(1, *sgr);
    return s;
}

class TerminalAttributes : public testing_pc::PcTest {
protected:
    uint8_t attribute_after(const char* sgr) {
        pc::clear_screen();
        vt::PcTerminal term;
        std::string text = std::string(sgr) + "X\033[0m";
        term.feed(text.data(), text.size());
        EXPECT_EQ(ch(0, 0), 'X') << sgr;
        return attr(0, 0);
    }
};

TEST_F(TerminalAttributes, ColourAdapter) {
    const AttrCase cases[] = {
        {"", 0x07},                    // default colours
        {"\033[31m", 0x04},            // red in CGA order
        {"\033[34m", 0x01},            // blue
        {"\033[33m", 0x06},            // yellow is the CGA's brown
        {"\033[1m", 0x0F},             // bold as bright
        {"\033[1;31m", 0x0C},
        {"\033[91m", 0x0C},            // bright red
        {"\033[44m", 0x17},
        {"\033[34;47m", 0x71},
        {"\033[7m", 0x70},             // reverse of the default colours
        {"\033[7;31m", 0x40},
        {"\033[7;31;42m", 0x42},
        {"\033[5m", 0x87},             // blink is bit 7
        {"\033[104m", 0x17},           // a bright background loses its brightness
        {"\033[4m", 0x07},             // underline and italic have no colour of their own
        {"\033[3m", 0x07},
        {"\033[38;5;9m", 0x0C},        // palette entries 0-15 are the 16 colours
        {"\033[38;5;196m", 0x04},      // the 256-colour cube to the nearest CGA colour
        {"\033[38;5;231m", 0x0F},
        {"\033[38;2;250;250;90m", 0x0E},
        {"\033[48;2;0;0;160m", 0x17},
        {"\033[31m\033[39m", 0x07},    // back to the default foreground
        {"\033[1;31m\033[22m", 0x04},  // bold off
    };
    for (const AttrCase& c : cases) EXPECT_EQ(attribute_after(c.sgr), c.attr) << visible(c.sgr);
}

TEST_F(TerminalAttributes, MonochromeAdapterUsesItsOwnAttributes) {
    pc::Options mono;
    mono.mono = true;
    power(mono);
    const AttrCase cases[] = {
        {"", 0x07}, {"\033[1m", 0x0F}, {"\033[7m", 0x70}, {"\033[4m", 0x01}, {"\033[1;4m", 0x09},
        {"\033[31m", 0x07}, {"\033[5m", 0x87}, {"\033[30;40m", 0x00},
    };
    for (const AttrCase& c : cases) EXPECT_EQ(attribute_after(c.sgr), c.attr) << visible(c.sgr);
}

TEST_F(TerminalAttributes, ErasedCellsTakeTheBackgroundButNotTheRendition) {
    vt::PcTerminal term;
    std::string text = "\033[1;7;33;44m\033[2J\033[0m";
    term.feed(text.data(), text.size());
    EXPECT_EQ(attr(0, 0), 0x16);
    EXPECT_EQ(attr(24, 79), 0x16);
    EXPECT_EQ(ch(12, 40), ' ');
}

}  // namespace
