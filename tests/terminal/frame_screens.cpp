/*
 * Draws a fixed set of named screens, from blank to random, each with its own mix of frames,
 * coloured blanks, wide characters and renditions. A draw function fills the HostPc it is given,
 * with put for PC cells and print for host text. screen_of starts from a fresh HostPc, lets the
 * chosen function draw and sets the monochrome flag last.
 */
#include "tests/terminal/frame_screens.h"

#include <string>

#include "front/terminal_view.h"

namespace terminal_test {

front::HostCell host_cell(char32_t ch, uint8_t dos, uint8_t attr, uint16_t rendition, uint8_t nearest) {
    front::HostCell h{};
    h.ch = ch;
    h.rendition = rendition;
    h.dos_char = dos;
    h.dos_attr = attr;
    h.nearest = nearest;
    // Bit 7 of the attribute is left out of the colours: 9Fh gives 1Fh, while dos_attr keeps the
    // full value.
    h.colours = uint8_t(attr & 0x0F) | uint8_t(attr & 0x70);
    return h;
}

// Takes two numbers from rng for each cell, so a second call with the same generator draws another
// picture.
void fill_random(Pc& p, std::mt19937& rng) {
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) p.put(r, c, uint8_t(rng() % 256), uint8_t(rng() % 256));
}

void blank_screen(HostPc&) {}

void menu_screen(HostPc& p) {
    const uint8_t frame = 0x0E;
    p.put(0, 0, 0xC9, frame);
    p.put(0, 20, 0xBB, frame);
    p.put(9, 0, 0xC8, frame);
    p.put(9, 20, 0xBC, frame);
    for (int c = 1; c < 20; ++c) {
        p.put(0, c, 0xCD, frame);
        p.put(9, c, 0xCD, frame);
    }
    const char* entries[] = {"Dateien        >", "System         >", "Tiefer hinab   >", "Datum und Zeit",
                             "Wo bin ich?",      "Notiz bearbeiten", "Batch-Eintrag",    "Kleine Helfer  >"};
    // The eight entries fill the rows between the frame's lines at 0 and 9. Text starts in column
    // 2, so up to 18 characters fit before the frame in column 20.
    for (int r = 1; r <= 8; ++r) {
        p.put(r, 0, 0xBA, frame);
        p.put(r, 20, 0xBA, frame);
        for (size_t i = 0; entries[r - 1][i]; ++i) p.put(r, 2 + int(i), uint8_t(entries[r - 1][i]), 0x07);
    }
    // Reads back the characters of row 4, so it has to follow the loop that writes the entries.
    for (int c = 1; c < 20; ++c) p.put(4, c, p.ch(4, c), 0x70);  // the bar
    p.put(12, 40, ' ', 0x50);                                      // the pointer
    // The literal is split because the two letters f after \x94 would otherwise count as further
    // hex digits.
    const char f1[] = "F1 \x94" "ffnet Hilfe";
    for (size_t i = 0; f1[i]; ++i) p.put(24, 64 + int(i), uint8_t(f1[i]), 0x07);
}

void coloured_runs(HostPc& p) {
    // The background comes first, since the runs below overwrite parts of it.
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) p.put(r, c, ' ', 0x1F);
    for (int c = 10; c < 70; ++c) p.put(2, c, ' ', 0x40);  // in the middle, long
    for (int c = 40; c < 80; ++c) p.put(3, c, ' ', 0x20);  // to the row's end
    for (int c = 5; c < 8; ++c) p.put(4, c, ' ', 0x30);    // in the middle, short
    p.put(5, 0, 'T', 0x1F);
    p.put(5, 79, 'x', 0x1F);
    for (int c = 0; c < 30; ++c) p.put(6, c, ' ', 0x9F);   // blinking
    for (int c = 0; c < 80; ++c) p.put(7, c, 0x00, 0x1F);  // NUL shows as a blank
    for (int c = 20; c < 60; ++c) p.put(8, c, 0xFF, 0x1F); // a no-break space is no blank
    for (int c = 0; c < 40; ++c) p.put(23, c, ' ', 0x01);  // underlined on the monochrome adapter
    for (int c = 0; c < 80; ++c) p.put(24, c, ' ', 0x07);
}

void host_screen(HostPc& p) {
    const char text[] = "-rw-r--r-- 1 pc pc 4096 notiz.txt";
    for (size_t i = 0; text[i]; ++i) p.print(3, int(i), char32_t(text[i]), uint8_t(text[i]));
    // A wide character takes two cells: the left holds it, the right a blank marked as its other
    // half.
    p.print(3, 40, U'\u65e5', 0xFE, front::kHostWide);
    p.print(3, 41, U' ', ' ', front::kHostWideRight);
    for (int c = 10; c < 30; ++c) {  // blanks a command printed on red
        p.print(5, c, U' ', ' ');
        // The colours are set directly in the host cell, after print: 47h is foreground 7 on
        // background 4.
        p.host[5 * pc::kCols + c].colours = 0x47;
    }
    // Blanks in renditions an erase does not give.
    for (int c = 0; c < 10; ++c) p.print(6, c, U' ', ' ', front::kHostUnderline);
    for (int c = 0; c < 20; ++c) p.print(9, c, U' ', ' ', front::kHostBold);
    for (int c = 0; c < 20; ++c) p.print(10, c, U' ', ' ', front::kHostReverse);
    for (int c = 60; c < 80; ++c) p.print(11, c, U' ', ' ', front::kHostBlink);
    for (int c = 50; c < 80; ++c) {  // and on green to the row's end
        p.print(7, c, U' ', ' ');
        p.host[7 * pc::kCols + c].colours = 0x27;
    }
}

// The view back over the kept rows: its line on top of the screen.
void view_screen(HostPc& p) {
    // The menu goes first, because the view's line replaces its top row.
    menu_screen(p);
    std::string line = front::view_line(12, 40);
    for (int c = 0; c < pc::kCols; ++c) p.put(0, c, uint8_t(line[size_t(c)]), front::kViewLineAttr);
}

void text_screen(HostPc& p) {
    // 80 leaves 2 when divided by 26, so row 0 starts with A and row 1 with C: neighbouring rows
    // differ in every column, and no cell is blank.
    for (int i = 0; i < front::kCells; ++i) p.put(i / pc::kCols, i % pc::kCols, uint8_t('A' + i % 26), 0x07);
}

void random_screen(HostPc& p) {
    // The fixed seed gives the same numbers in every run, so the picture can be compared between
    // runs.
    std::mt19937 rng(17);
    fill_random(p, rng);
}

const Screen kScreens[7] = {{"blank", blank_screen},    {"menu", menu_screen}, {"coloured runs", coloured_runs},
                            {"host text", host_screen}, {"view", view_screen}, {"text", text_screen},
                            {"random", random_screen}};

HostPc screen_of(const Screen& s, bool mono) {
    HostPc p;
    s.draw(p);
    p.picture.mono = mono;
    return p;
}

}  // namespace terminal_test
