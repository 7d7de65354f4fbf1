/*
 * Feeds byte sequences, as terminals send them for keys, UTF-8 text and the mouse, to an input
 * decoder and compares the events it appends with the expected ones. A table pairs each sequence
 * with its events, and one test runs the whole table with the bytes cut at different places, since
 * a read may end in the middle of a sequence. The other tests cover input that stays incomplete
 * until a timeout, mouse buttons remembered between reports, and malformed input. A decoder keeps
 * its state from one feed to the next, so each run starts with a new one. Both sides are turned
 * into text before they are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/terminal_input.h"
#include "pc/hardware/mouse_driver.h"

using front::InputDecoder;
using front::InputEvent;

namespace {

// A key is the pair of character and scan code. Keys without a character have 0 as the first: Up
// is key(0, 0x48), while the letter a is key('a', 0x1E).
InputEvent key(uint8_t ch, uint8_t scan) { return InputEvent::make_key(ch, scan); }
// The key FEh keeping a character code page 437 lacks.
InputEvent kept(char32_t c) { return InputEvent::of_key(pc::KeyCode{0xFE, 0, c}); }
// Row comes first and both count from 0, whereas the mouse reports give the column first and count
// from 1: "11;6" in a report is move(5, 10).
InputEvent move(int row, int col) { return InputEvent::move(row, col); }
// A button event carries no position, so the expected lists put a move to the report's cell before
// it.
InputEvent press(pc::Button b) { return InputEvent::press(b); }
InputEvent release(pc::Button b) { return InputEvent::release(b); }
// Besides its direction the event carries the key code with character 0 and this scan code, so a
// wrong code fails the comparison too.
InputEvent shift_page(bool back, uint8_t scan) { return InputEvent::page(back, pc::KeyCode{0, scan}); }
InputEvent wheel(bool back) { return InputEvent::wheel_notch(back); }
// The direction flag of both shift_page and wheel: PgUp and wheel up are back, PgDn and wheel down
// forward.
constexpr bool kBack = true, kForward = false;
constexpr pc::Button kLeft = pc::Button::left, kRight = pc::Button::right, kMiddle = pc::Button::middle;

// Joins the descriptions in order, so a missing, extra or misplaced event changes the text, and a
// failed comparison prints both lists readably.
std::string text_of(const std::vector<InputEvent>& events) {
    std::string s;
    for (const InputEvent& e : events) s += describe(e) + "; ";
    return s;
}

// The cuts are byte offsets in ascending order, none beyond the end; otherwise cut - at would wrap
// around as an unsigned number. One decoder gets all the pieces, so what it holds of an unfinished
// sequence must survive between feeds.
std::vector<InputEvent> decode_in_pieces(const std::string& bytes, const std::vector<size_t>& cuts) {
    InputDecoder d;
    std::vector<InputEvent> out;
    size_t at = 0;
    for (size_t cut : cuts) {
        d.feed(bytes.data() + at, cut - at, out);
        at = cut;
    }
    // The rest after the last cut; with no cuts this is the whole input in one feed.
    d.feed(bytes.data() + at, bytes.size() - at, out);
    // No timeout is called here, so each sequence in the table has to complete by its own last
    // byte.
    EXPECT_FALSE(d.pending()) << "bytes left over after " << text_of(out);
    return out;
}

// The bytes are built from a C string, which ends at the first NUL, so a sequence holding a zero
// byte would need another constructor.
struct Case {
    const char* what;
    std::string bytes;
    std::vector<InputEvent> events;
};

// In the X10 rows each value has 32 added: \x2b is 43, column 11, so index 10, and \x26 is 38, row
// 6, so index 5. Button byte \x20 is then 0, the left press, and \x23 is 3, a release. The urxvt
// row has 32 added to the button alone: 33 is button 1, the middle one, at column 5, row 7, so
// move(6, 4).
const std::vector<Case>& cases() {
    // Some literals are split, as "\x1b" "1", because a hex escape takes in every hex digit that
    // follows; unsplit, the 1 would belong to the escape.
    static const std::vector<Case> table = {
        {"letter", "a", {key('a', 0x1E)}},
        {"capital", "Q", {key('Q', 0x10)}},
        {"digit", "7", {key('7', 0x08)}},
        {"space", " ", {key(' ', 0x39)}},
        {"Enter", "\r", {key(0x0D, 0x1C)}},
        {"Ctrl+J as Ctrl+Enter", "\n", {key(0x0A, 0x1C)}},
        {"Ctrl+Enter, modifyOtherKeys", "\x1b[27;5;13~", {key(0x0A, 0x1C)}},
        {"Ctrl+Enter, CSI-u", "\x1b[13;5u", {key(0x0A, 0x1C)}},
        {"Shift+Enter, CSI-u", "\x1b[13;2u", {key(0x0D, 0x1C)}},
        {"Tab", "\t", {key(0x09, 0x0F)}},
        {"Shift+Tab", "\x1b[Z", {key(0, 0x0F)}},
        {"Backspace as DEL", "\x7f", {key(0x08, 0x0E)}},
        {"Backspace as BS", "\x08", {key(0x08, 0x0E)}},
        {"Ctrl+C", "\x03", {key(0x03, 0x2E)}},
        {"Esc before a cursor key", "\x1b\x1b[A", {key(0x1B, 0x01), key(0, 0x48)}},
        {"Alt+x", "\x1bx", {key(0, 0x2D)}},
        {"Alt+X", "\x1bX", {key(0, 0x2D)}},
        {"Alt+1", "\x1b" "1", {key(0, 0x78)}},
        {"Alt+0", "\x1b" "0", {key(0, 0x81)}},
        {"Alt+x, CSI-u", "\x1b[120;3u", {key(0, 0x2D)}},
        {"Ctrl+a, CSI-u", "\x1b[97;5u", {key(0x01, 0x1E)}},
        {"Up", "\x1b[A", {key(0, 0x48)}},
        {"Down", "\x1b[B", {key(0, 0x50)}},
        {"Right", "\x1b[C", {key(0, 0x4D)}},
        {"Left", "\x1b[D", {key(0, 0x4B)}},
        {"Up, application mode", "\x1bOA", {key(0, 0x48)}},
        {"Down, application mode", "\x1bOB", {key(0, 0x50)}},
        {"Ctrl+Left", "\x1b[1;5D", {key(0, 0x73)}},
        {"Ctrl+Up, older SS3 form", "\x1bO5A", {key(0, 0x8D)}},
        {"Shift+F2, older SS3 form", "\x1bO2Q", {key(0, 0x55)}},
        {"Ctrl+Right", "\x1b[1;5C", {key(0, 0x74)}},
        {"Alt+Up", "\x1b[1;3A", {key(0, 0x98)}},
        {"Home", "\x1b[H", {key(0, 0x47)}},
        {"Home, SS3", "\x1bOH", {key(0, 0x47)}},
        {"Home, VT", "\x1b[1~", {key(0, 0x47)}},
        {"Home, rxvt", "\x1b[7~", {key(0, 0x47)}},
        {"End", "\x1b[F", {key(0, 0x4F)}},
        {"End, VT", "\x1b[4~", {key(0, 0x4F)}},
        {"Ins", "\x1b[2~", {key(0, 0x52)}},
        {"Del", "\x1b[3~", {key(0, 0x53)}},
        {"PgUp", "\x1b[5~", {key(0, 0x49)}},
        {"PgDn", "\x1b[6~", {key(0, 0x51)}},
        {"Ctrl+PgUp", "\x1b[5;5~", {key(0, 0x84)}},
        {"Ctrl+PgDn", "\x1b[6;5~", {key(0, 0x76)}},
        // Shift alone with PgUp or PgDn is the front-end's key for its view,
        // with the BIOS key it is otherwise; with another modifier it is a key.
        {"Shift+PgUp", "\x1b[5;2~", {shift_page(kBack, 0x49)}},
        {"Shift+PgDn", "\x1b[6;2~", {shift_page(kForward, 0x51)}},
        {"Ctrl+Shift+PgUp", "\x1b[5;6~", {key(0, 0x84)}},
        {"Alt+Shift+PgDn", "\x1b[6;4~", {key(0, 0xA1)}},
        {"F1", "\x1bOP", {key(0, 0x3B)}},
        {"F2", "\x1bOQ", {key(0, 0x3C)}},
        {"F3", "\x1bOR", {key(0, 0x3D)}},
        {"F4", "\x1bOS", {key(0, 0x3E)}},
        {"F1, VT", "\x1b[11~", {key(0, 0x3B)}},
        {"F1, Linux console", "\x1b[[A", {key(0, 0x3B)}},
        {"F5", "\x1b[15~", {key(0, 0x3F)}},
        {"F6", "\x1b[17~", {key(0, 0x40)}},
        {"F7", "\x1b[18~", {key(0, 0x41)}},
        {"F8", "\x1b[19~", {key(0, 0x42)}},
        {"F9", "\x1b[20~", {key(0, 0x43)}},
        {"F10", "\x1b[21~", {key(0, 0x44)}},
        {"F11", "\x1b[23~", {key(0, 0x85)}},
        {"F12", "\x1b[24~", {key(0, 0x86)}},
        {"Shift+F1", "\x1b[1;2P", {key(0, 0x54)}},
        {"Ctrl+F5", "\x1b[15;5~", {key(0, 0x62)}},
        {"Alt+F12", "\x1b[24;3~", {key(0, 0x8C)}},
        {"a umlaut as UTF-8", "\xc3\xa4", {key(0x84, 0)}},
        {"o umlaut", "\xc3\xb6", {key(0x94, 0)}},
        {"u umlaut", "\xc3\xbc", {key(0x81, 0)}},
        {"sharp s", "\xc3\x9f", {key(0xE1, 0)}},
        {"capital A umlaut", "\xc3\x84", {key(0x8E, 0)}},
        {"box drawing, three bytes", "\xe2\x95\x94", {key(0xC9, 0)}},
        {"character without a code page 437 code", "\xe2\x82\xac", {kept(U'\u20AC')}},
        {"en dash", "\xe2\x80\x93", {kept(U'\u2013')}},
        {"CJK, then a letter", "\xe6\x97\xa5" "a", {kept(U'\u65E5'), key('a', 0x1E)}},
        {"emoji, four bytes", "\xf0\x9f\x98\x80", {kept(U'\U0001F600')}},
        {"a combining accent alone", "\xcc\x81", {kept(U'\u0301')}},
        {"a character code page 437 holds on Enter's code", "\xe2\x99\xaa", {kept(U'\u266A')}},
        {"a character code page 437 holds on Ctrl+U's code", "\xc2\xa7", {kept(U'\u00A7')}},
        {"the small square itself", "\xe2\x96\xa0", {key(0xFE, 0)}},
        {"euro sign, CSI-u", "\x1b[8364u", {kept(U'\u20AC')}},
        {"overlong form of a letter", "\xe0\x81\x81", {}},
        {"a surrogate", "\xed\xa0\x80", {}},
        {"broken UTF-8 then a letter", "\xc3" "a", {key('a', 0x1E)}},
        {"focus report", "\x1b[I", {}},
        {"reply to a query", "\x1b[?1;2c", {}},
        {"keys in a row", "ab\x1b[Bc", {key('a', 0x1E), key('b', 0x30), key(0, 0x50), key('c', 0x2E)}},
        // Mouse, SGR: button code; column; row, 1-based; M press or motion, m release.
        {"SGR left press", "\x1b[<0;11;6M", {move(5, 10), press(kLeft)}},
        {"SGR left release", "\x1b[<0;11;6m", {move(5, 10), release(kLeft)}},
        {"SGR middle press", "\x1b[<1;1;1M", {move(0, 0), press(kMiddle)}},
        {"SGR right press", "\x1b[<2;80;25M", {move(24, 79), press(kRight)}},
        {"SGR motion, no button", "\x1b[<35;41;13M", {move(12, 40)}},
        {"SGR motion, left held", "\x1b[<32;42;13M", {move(12, 41)}},
        {"SGR press with Ctrl", "\x1b[<16;3;4M", {move(3, 2), press(kLeft)}},
        {"SGR wheel up", "\x1b[<64;10;10M", {move(9, 9), wheel(kBack)}},
        {"SGR wheel down", "\x1b[<65;3;20M", {move(19, 2), wheel(kForward)}},
        {"SGR wheel with Shift", "\x1b[<68;10;10M", {move(9, 9), wheel(kBack)}},
        {"SGR wheel release ignored", "\x1b[<64;10;10m", {}},
        {"SGR sideways wheel ignored", "\x1b[<66;10;10M", {}},
        {"SGR extra button ignored", "\x1b[<128;10;10M", {}},
        // X10: ESC [ M then button, column, row, each + 32.
        {"X10 left click", "\x1b[M\x20\x2b\x26\x1b[M\x23\x2b\x26", {move(5, 10), press(kLeft), move(5, 10), release(kLeft)}},
        {"X10 right click", "\x1b[M\x22!!\x1b[M\x23!!", {move(0, 0), press(kRight), move(0, 0), release(kRight)}},
        {"X10 motion", "\x1b[M\x43\x2b\x26", {move(5, 10)}},
        {"X10 wheel up", "\x1b[M\x60!!", {move(0, 0), wheel(kBack)}},
        {"X10 wheel down", "\x1b[M\x61\x2b\x26", {move(5, 10), wheel(kForward)}},
        {"X10 release with nothing held", "\x1b[M\x23!!", {move(0, 0)}},
        {"urxvt middle press", "\x1b[33;5;7M", {move(6, 4), press(kMiddle)}},
    };
    return table;
}

}  // namespace

// Six bytes, as in Shift+PgUp, are decoded seven times: whole, in two pieces at each of the five
// inner places, and in single bytes.
TEST(InputDecoder, EverySequenceGivesTheSameEventsHoweverTheBytesAreSplit) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        std::string want = text_of(c.events);
        EXPECT_EQ(text_of(decode_in_pieces(c.bytes, {})), want) << "in one read";
        // From 1 to size - 1, so neither piece is empty; a sequence of one byte skips the loop.
        for (size_t cut = 1; cut < c.bytes.size(); ++cut)
            EXPECT_EQ(text_of(decode_in_pieces(c.bytes, {cut})), want) << "split after byte " << cut;
        std::vector<size_t> every;
        // The last cut is size - 1, which leaves the final byte to the feed after the loop in
        // decode_in_pieces.
        for (size_t cut = 1; cut < c.bytes.size(); ++cut) every.push_back(cut);
        EXPECT_EQ(text_of(decode_in_pieces(c.bytes, every)), want) << "byte by byte";
    }
}

// An introducer with nothing after it becomes a key, Esc or an Alt combination, but a sequence cut
// off further on gives no event.
TEST(InputDecoder, WhatIsPendingWhenNothingFollowsIsTakenAsItStands) {
    struct Pending {
        const char* what;
        std::string bytes;
        std::vector<InputEvent> events;
    } table[] = {
        {"a lone ESC is Esc", "\x1b", {key(0x1B, 0x01)}},
        {"ESC [ alone is Alt+[", "\x1b[", {key(0, 0x1A)}},
        {"ESC O alone is Alt+O", "\x1bO", {key(0, 0x18)}},
        {"a cut-off sequence is dropped", "\x1b[1;5", {}},
        {"cut-off UTF-8 is dropped", "\xe2\x95", {}},
        {"Esc after keys", "ab\x1b", {key('a', 0x1E), key('b', 0x30), key(0x1B, 0x01)}},
    };
    for (const Pending& p : table) {
        SCOPED_TRACE(p.what);
        InputDecoder d;
        std::vector<InputEvent> out;
        d.feed(p.bytes.data(), p.bytes.size(), out);
        // Shows that the decoder is still waiting; without this a decoder that guessed at once
        // would pass as well.
        EXPECT_TRUE(d.pending());
        // Appends to the same list, so keys decoded before the lone ESC stay in front of it.
        d.timeout(out);
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(text_of(out), text_of(p.events));
    }
}

// The timeout between the two feeds makes the difference: the same bytes without it are Alt+x,
// key(0, 0x2D), as in the table.
TEST(InputDecoder, EscFollowedLaterByAKeyIsEscThenTheKeyOnlyAfterTheDelay) {
    InputDecoder d;
    std::vector<InputEvent> out;
    d.feed("\x1b", 1, out);
    d.timeout(out);
    d.feed("x", 1, out);
    EXPECT_EQ(text_of(out), text_of({key(0x1B, 0x01), key('x', 0x2D)}));
}

// An X10 release does not say which button went up, so the decoder has to remember the ones held
// and release them all.
TEST(InputDecoder, OlderMouseEncodingReleasesEveryButtonHeld) {
    InputDecoder d;
    std::vector<InputEvent> out;
    // The release has column byte \x22, 34 - 32 = 2, and row byte !, 33 - 32 = 1, hence move(0, 1)
    // before the two releases.
    std::string bytes = "\x1b[M\x20!!\x1b[M\x22!!\x1b[M\x23\x22!";  // left, right, then one release
    d.feed(bytes.data(), bytes.size(), out);
    EXPECT_EQ(text_of(out), text_of({move(0, 0), press(kLeft), move(0, 0), press(kRight), move(0, 1),
                                     release(kLeft), release(kRight)}));
}

// What the overlong sequence itself gives is left open; only the letter after it must arrive as
// the last event, with nothing pending.
TEST(InputDecoder, GarbageNeverStallsTheInput) {
    InputDecoder d;
    std::vector<InputEvent> out;
    // A parameter of a hundred digits, too large for any integer type, then a final byte and the
    // letter.
    std::string noise = "\x1b[" + std::string(100, '1') + "A" + "z";
    d.feed(noise.data(), noise.size(), out);
    // Stops the test here if there are no events, as back() on an empty vector is undefined.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(describe(out.back()), describe(key('z', 0x2C)));
    EXPECT_FALSE(d.pending());
}
