// What a terminal sends, turned into what the PC's keyboard and mouse deliver.
// Keys become BIOS keys (character and scan code; an extended key is 0 and
// its scan code). The mouse's moves, presses and releases are in text cells.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "pc/core/state.h"
#include "pc/hardware/mouse_driver.h"

namespace front {

// Shift+PgUp, Shift+PgDn and the wheel are the terminal front-end's own: they
// move its view over the rows that scrolled off the PC screen. A Shift+PgUp
// or Shift+PgDn carries the BIOS key it is where there is nothing to view.
struct InputEvent {
    enum Kind : uint8_t { key, mouse_move, mouse_press, mouse_release, shift_page, wheel };
    Kind kind = key;
    pc::KeyCode code{};              // key, shift_page
    int row = 0, col = 0;            // mouse_move: the cell, from 0
    pc::Button button = pc::Button::left;  // press and release
    bool back = false;               // shift_page, wheel: towards older rows (PgUp, the wheel turned up)

    static InputEvent make_key(uint8_t ch, uint8_t scan);
    static InputEvent of_key(pc::KeyCode k);
    static InputEvent move(int row, int col);
    static InputEvent press(pc::Button b);
    static InputEvent release(pc::Button b);
    static InputEvent page(bool back, pc::KeyCode as_key);
    static InputEvent wheel_notch(bool back);
    bool operator==(const InputEvent& o) const;
};

std::string describe(const InputEvent& e);

// A lone ESC is the Esc key only once no further byte has come for a while.
// That is ESCDELAY milliseconds when it is set (as for curses programs), else
// this long, enough for the rest of a sequence that a remote link split.
constexpr int kDefaultEscapeDelayMs = 100;

// Understands the xterm family: xterm, VTE, tmux and screen, rxvt, the Linux
// console. It reads CSI and SS3 keys with modifiers, modifyOtherKeys and CSI-u
// forms, ESC-prefixed Alt keys and UTF-8 text. Mouse reports come in the SGR
// (1006), urxvt (1015) and X10 encodings. Bytes may arrive split anywhere.
class InputDecoder {
public:
    void feed(const char* data, size_t n, std::vector<InputEvent>& out);
    // True while the bytes so far could still be the start of a longer sequence.
    bool pending() const { return !buf_.empty(); }
    // No byte came within the escape delay: take what is pending as it stands.
    void timeout(std::vector<InputEvent>& out);

private:
    enum class Parse { done, incomplete };
    Parse parse_one(std::string_view s, std::vector<InputEvent>& out, size_t& used);
    Parse parse_escape(std::string_view s, std::vector<InputEvent>& out, size_t& used);
    Parse parse_csi(std::string_view s, std::vector<InputEvent>& out, size_t& used);
    void mouse_report(int cb, int x, int y, bool sgr_release, std::vector<InputEvent>& out);

    std::string buf_;
    uint8_t held_ = 0;  // buttons pressed according to the reports, bit per pc::Button
};

}  // namespace front
