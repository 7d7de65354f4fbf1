// screen_svg DUMPFILE LABEL: writes the screen labelled LABEL of a replay dump
// as an SVG picture to standard output. It draws the 80 x 25 cells in the CGA
// colours of their attributes, and the mouse pointer where the dump shows it.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Turns one screen of a text dump into an SVG. The reader finds the labelled screen and fills a
// Screen with characters, attributes and an optional pointer position, and the writer starts only
// once that has succeeded. Each row is then split into runs of cells with equal attributes; a run
// gets its background first, then box and block characters as shapes, then the remaining
// characters as one text element. SVG paints later elements over earlier ones, so this order of
// output matters.
constexpr int kRows = 25, kCols = 80;
// In SVG units; 80 x 25 cells make a picture of 720 x 450.
constexpr int kCellWidth = 9, kCellHeight = 18;

// Indexed by attribute: the low four bits pick any of the 16 as foreground, bits 4 to 6 one of the
// first eight as background.
const char* const kCga[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                              "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                              "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

struct Screen {
    std::vector<std::vector<std::string>> chars;  // one UTF-8 character per cell
    std::vector<std::vector<int>> attrs;
    // Zero-based; -1 matches no cell, so no pointer is drawn.
    int pointer_row = -1, pointer_col = -1;
};

// Splits by the lead byte of each character: "═" starts with 0xE2, and 0xE2 >> 4 is 14, so it
// takes three bytes.
std::vector<std::string> utf8_cells(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
        unsigned char b = static_cast<unsigned char>(line[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        cells.push_back(line.substr(i, len));
        i += len;
    }
    // Pads short lines with blanks and cuts long ones, so that a row can be indexed by any column
    // below kCols.
    cells.resize(kCols, " ");
    return cells;
}

bool read_screen(const std::string& path, const std::string& label, Screen& s) {
    std::ifstream in(path);
    std::string line;
    // The label is compared with the end of the header line, whatever stands between it and "===
    // screen "; the first match wins.
    std::string wanted = " " + label + " ===";
    while (std::getline(in, line))
        if (line.rfind("=== screen ", 0) == 0 && line.size() >= wanted.size() &&
            line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0)
            break;
    // The stream has failed here if the file did not open or the lines ran out before a match.
    if (!in) return false;
    for (int r = 0; r < kRows && std::getline(in, line); ++r) s.chars.push_back(utf8_cells(line));
    std::getline(in, line);  // --- attributes ---
    for (int r = 0; r < kRows && std::getline(in, line); ++r) {
        std::vector<int> row;
        // Two hex digits per cell without separators: column 3 is read from offset 6, and "1f"
        // gives 31, white on blue.
        for (int c = 0; c < kCols; ++c) row.push_back(std::stoi(line.substr(size_t(c) * 2, 2), nullptr, 16));
        s.attrs.push_back(row);
    }
    std::getline(in, line);  // cursor
    std::string word, shown;
    if (std::getline(in, line)) {
        std::istringstream p(line);
        int row, col;
        // The position is stored only if the whole line parses and ends in "shown"; otherwise the
        // pointer stays at -1.
        if (p >> word >> row >> col >> shown && shown == "shown") {
            s.pointer_row = row;
            s.pointer_col = col;
        }
    }
    // write_svg indexes all rows unchecked, so a screen cut short must be refused here.
    return s.chars.size() == kRows && s.attrs.size() == kRows;
}

// Box-drawing characters are drawn as lines, so that frames join whatever the
// viewer's font: the weight of each arm, left, right, up, down (1 single,
// 2 double).
struct Arms {
    const char* glyph;
    int l, r, u, d;
};
constexpr Arms kBox[] = {
    {"─", 1, 1, 0, 0}, {"│", 0, 0, 1, 1}, {"┌", 0, 1, 0, 1}, {"┐", 1, 0, 0, 1}, {"└", 0, 1, 1, 0},
    {"┘", 1, 0, 1, 0}, {"├", 0, 1, 1, 1}, {"┤", 1, 0, 1, 1}, {"┬", 1, 1, 0, 1}, {"┴", 1, 1, 1, 0},
    {"┼", 1, 1, 1, 1}, {"═", 2, 2, 0, 0}, {"║", 0, 0, 2, 2}, {"╔", 0, 2, 0, 2}, {"╗", 2, 0, 0, 2},
    {"╚", 0, 2, 2, 0}, {"╝", 2, 0, 2, 0}, {"╠", 0, 2, 2, 2}, {"╣", 2, 0, 2, 2}, {"╦", 2, 2, 0, 2},
    {"╩", 2, 2, 2, 0}, {"╬", 2, 2, 2, 2}, {"╒", 0, 2, 0, 1}, {"╓", 0, 1, 0, 2}, {"╕", 2, 0, 0, 1},
    {"╖", 1, 0, 0, 2}, {"╘", 0, 2, 1, 0}, {"╙", 0, 1, 2, 0}, {"╛", 2, 0, 1, 0}, {"╜", 1, 0, 2, 0},
    {"╞", 0, 2, 1, 1}, {"╟", 0, 1, 2, 2}, {"╡", 2, 0, 1, 1}, {"╢", 1, 0, 2, 2}, {"╤", 2, 2, 0, 1},
    {"╥", 1, 1, 0, 2}, {"╧", 2, 2, 1, 0}, {"╨", 1, 1, 2, 0}, {"╪", 2, 2, 1, 1}, {"╫", 1, 1, 2, 2},
};

const Arms* box_arms(const std::string& c) {
    for (const Arms& a : kBox)
        if (c == a.glyph) return &a;
    return nullptr;
}

void line(double x1, double y1, double x2, double y2, const char* colour) {
    std::printf("<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.2\"/>\n", x1, y1,
                x2, y2, colour);
}

// One arm from the cell's centre towards its edge in direction (dx, dy). The
// perpendicular arms on either side decide where the lines of a double arm
// begin, so that corners and junctions close.
void draw_arm(double cx, double cy, int dx, int dy, int weight, int side_neg, int side_pos, const char* colour) {
    // Half a unit past the cell's edge, 5 across or 9.5 down, so that arms of neighbouring cells
    // overlap without a gap.
    double reach = dx ? kCellWidth / 2.0 + 0.5 : kCellHeight / 2.0 + 0.5;
    double nx = dy ? 1 : 0, ny = dx ? 1 : 0;  // the perpendicular, towards right or down
    if (weight == 1) {
        // Beside a double arm a single one starts 2 units behind the centre, to meet the farther
        // of its two lines, as in "╓".
        double t0 = (side_neg == 2 || side_pos == 2) ? -2 : 0;
        line(cx + dx * t0, cy + dy * t0, cx + dx * reach, cy + dy * reach, colour);
        return;
    }
    for (int o : {-2, 2}) {
        int side = o < 0 ? side_neg : side_pos, other = o < 0 ? side_pos : side_neg;
        // Each line of a double arm starts according to the arm on its own side. For the right arm
        // of "╔", the lower line has the double down arm beside it and starts at +2, the inner
        // corner; the upper line has nothing beside it but a double arm opposite, so it starts at
        // -2, the outer corner. The down arm's lines begin at the same two points.
        double t0 = side == 2 ? 2 : side == 1 ? 0 : other == 2 ? -2 : 0;
        line(cx + dx * t0 + nx * o, cy + dy * t0 + ny * o, cx + dx * reach + nx * o, cy + dy * reach + ny * o, colour);
    }
}

void draw_box(int row, int col, const Arms& a, const char* colour) {
    double cx = col * kCellWidth + kCellWidth / 2.0, cy = row * kCellHeight + kCellHeight / 2.0;
    if (a.l) draw_arm(cx, cy, -1, 0, a.l, a.u, a.d, colour);
    if (a.r) draw_arm(cx, cy, 1, 0, a.r, a.u, a.d, colour);
    if (a.u) draw_arm(cx, cy, 0, -1, a.u, a.l, a.r, colour);
    if (a.d) draw_arm(cx, cy, 0, 1, a.d, a.l, a.r, colour);
}

// Block characters as rectangles: the part of the cell they fill and how densely.
bool draw_block(int row, int col, const std::string& c, const char* colour) {
    struct Block { const char* glyph; double x, y, w, h, opacity; };
    constexpr Block blocks[] = {{"█", 0, 0, 1, 1, 1}, {"▀", 0, 0, 1, 0.5, 1}, {"▄", 0, 0.5, 1, 0.5, 1},
                                {"▌", 0, 0, 0.5, 1, 1}, {"▐", 0.5, 0, 0.5, 1, 1}, {"░", 0, 0, 1, 1, 0.25},
                                {"▒", 0, 0, 1, 1, 0.5}, {"▓", 0, 0, 1, 1, 0.75}};
    for (const Block& b : blocks) {
        if (c != b.glyph) continue;
        std::printf("<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"%s\" fill-opacity=\"%.2f\"/>\n",
                    col * kCellWidth + b.x * kCellWidth, row * kCellHeight + b.y * kCellHeight, b.w * kCellWidth,
                    b.h * kCellHeight, colour, b.opacity);
        return true;
    }
    return false;
}

// Takes one cell's character, not a whole string; the result goes into element content, where
// quotes need no escaping.
std::string escaped(const std::string& c) {
    if (c == "&") return "&amp;";
    if (c == "<") return "&lt;";
    if (c == ">") return "&gt;";
    return c;
}

void write_svg(const Screen& s) {
    std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                "font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"15\">\n",
                kCols * kCellWidth, kRows * kCellHeight);
    std::printf("<rect width=\"100%%\" height=\"100%%\" fill=\"#000000\"/>\n");
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols;) {
            int attr = s.attrs[size_t(r)][size_t(c)];
            // Flips the three low colour bits of foreground and background but keeps bits 3 and 7:
            // 0x1f becomes 0x68.
            if (r == s.pointer_row && c == s.pointer_col) attr ^= 0x77;  // the driver's text pointer
            int end = c + 1;
            // The pointer's cell never joins a run begun to its left, since its stored attribute
            // is not the one it is drawn with.
            while (end < kCols && s.attrs[size_t(r)][size_t(end)] == attr &&
                   !(r == s.pointer_row && end == s.pointer_col))
                ++end;
            std::string text;
            bool blank = true;
            int x = c * kCellWidth, y = r * kCellHeight;
            // Black backgrounds are left to the rectangle behind the whole picture.
            if ((attr >> 4 & 7) != 0)
                std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y,
                            (end - c) * kCellWidth, kCellHeight, kCga[attr >> 4 & 7]);
            for (int i = c; i < end; ++i) {
                const std::string& ch = s.chars[size_t(r)][size_t(i)];
                if (const Arms* a = box_arms(ch)) {
                    draw_box(r, i, *a, kCga[attr & 15]);
                    // A blank holds the column of each drawn shape, so that the text after it
                    // stays in place.
                    text += ' ';
                } else if (draw_block(r, i, ch, kCga[attr & 15])) {
                    text += ' ';
                } else {
                    text += escaped(ch);
                    if (ch != " ") blank = false;
                }
            }
            // textLength stretches the text to the width of its run, which keeps it on the cell
            // grid whatever font the viewer has.
            if (!blank)
                std::printf("<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\" lengthAdjust=\"spacingAndGlyphs\" "
                            "xml:space=\"preserve\">%s</text>\n",
                            x, y + kCellHeight - 5, kCga[attr & 15], (end - c) * kCellWidth, text.c_str());
            c = end;
        }
    }
    std::printf("</svg>\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: screen_svg DUMPFILE LABEL\n");
        return 2;
    }
    Screen s;
    // Nothing has been printed to standard output yet, so a failed read leaves it empty. Status 1
    // also covers an unopened file or an incomplete screen; 2 is for wrong usage.
    if (!read_screen(argv[1], argv[2], s)) {
        std::fprintf(stderr, "screen_svg: no screen labelled \"%s\" in %s\n", argv[2], argv[1]);
        return 1;
    }
    write_svg(s);
    return 0;
}
