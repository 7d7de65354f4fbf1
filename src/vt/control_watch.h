// What libvterm's terminal state does not keep, followed in a command's output
// before libvterm reads it: the character sets that DECSC saves with the
// cursor and DECRC brings back, concealed text (SGR 8), and the switch of the
// column mode (DECCOLM), which clears the screen.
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
    };

    unsigned step(uint8_t b);
    bool concealed() const { return now_.conceal; }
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

    Mode mode_ = Mode::ground;
    std::string params_;   // of a CSI sequence: parameter bytes, private marker included
    std::string inter_;    // intermediate bytes
    Saved now_, saved_;
};

}  // namespace vt
