// What libvterm's terminal state does not keep, followed in a command's output
// before libvterm reads it: the character sets that DECSC saves with the
// cursor and DECRC brings back, concealed text (SGR 8), the switch of the
// column mode (DECCOLM), which clears the screen, and what ECMA-48 has and
// libvterm lacks: scrolling left and right (SL, SR) and protected areas (SPA,
// EPA, the erasure mode ERM); and it keeps libvterm from repeating a
// character (REP) that did not come just before.
#pragma once
#include <cstdint>
#include <string>

namespace vt {

class ControlWatch {
public:
    // What the terminal does once libvterm has read the byte that ended a
    // sequence (a set of these bits).
    enum Action : unsigned {
        kNothing = 0,
        kConcealChanged = 1,   // concealed() changed
        kCharsetsRestored = 2, // charset_sequence() brings back the saved character sets
        kColumnMode = 4,       // DECCOLM: the screen is cleared and the cursor goes home
        kDrop = 8,             // the sequence is not for libvterm: REP with no character just before it
        kScrollLeft = 16,      // SL: the scrolling region's rows move count() columns left
        kScrollRight = 32,     // SR: ... right
        kProtectChanged = 64,  // protecting() or erases_protected() changed
    };

    // What step() tells is as of the byte it read; the terminal acts on an
    // action before libvterm reads further, so that its callbacks see the
    // state as of their place in the output.
    unsigned step(uint8_t b);
    bool concealed() const { return now_.conceal; }
    // Characters written now are protected (SPA until EPA).
    bool protecting() const { return protect_; }
    // ERM set: erasing takes protected characters too.
    bool erases_protected() const { return erase_protected_; }
    int count() const { return count_; }
    // Within an escape or control sequence (not a string).
    bool in_sequence() const {
        return mode_ == Mode::escape || mode_ == Mode::escape_intermediate || mode_ == Mode::csi;
    }
    // The scrolling region (DECSTBM): its first row and the row after it, 0
    // for the screen's end.
    int region_top() const { return top_; }
    int region_end() const { return end_; }
    // The designations of G0-G3 and the shift into GL, as libvterm reads them.
    std::string charset_sequence() const;

private:
    enum class Mode { ground, escape, escape_intermediate, csi, string, string_escape };
    // The part of the terminal's state that DECSC saves and libvterm leaves out.
    struct Saved {
        char sets[4] = {'B', 'B', 'B', 'B'};
        int shift = 0;  // the set in GL
        bool conceal = false;
    };

    unsigned escape_final(uint8_t b);
    unsigned csi_final(uint8_t b);
    unsigned select_graphic_rendition();
    unsigned save(bool restore);
    unsigned reset();
    void control(uint8_t b);

    void graphic(uint8_t b);
    int first_parameter(int fallback) const;

    Mode mode_ = Mode::ground;
    bool protect_ = false, erase_protected_ = false;
    bool graphic_last_ = false;     // the last byte ended a graphic character
    bool graphic_before_ = false;   // so did the byte before the sequence being read
    size_t partial_left_ = 0;
    int count_ = 0;
    int top_ = 0, end_ = 0;
    std::string params_;   // of a CSI sequence: parameter bytes, private marker included
    std::string inter_;    // intermediate bytes
    Saved now_, saved_;
};

}  // namespace vt
