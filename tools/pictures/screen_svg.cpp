// screen_svg DUMPFILE LABEL: writes the screen labelled LABEL of a replay dump
// as an SVG picture to standard output: the 80 x 25 cells in the CGA colours
// of their attributes, the mouse pointer where the dump shows it.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 25, kCols = 80;
constexpr int kCellWidth = 9, kCellHeight = 18;

const char* const kCga[16] = {"#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa",
                              "#aa5500", "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff",
                              "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

struct Screen {
    std::vector<std::vector<std::string>> chars;  // one UTF-8 character per cell
    std::vector<std::vector<int>> attrs;
    int pointer_row = -1, pointer_col = -1;
};

std::vector<std::string> utf8_cells(const std::string& line) {
    std::vector<std::string> cells;
    for (size_t i = 0; i < line.size();) {
        unsigned char b = static_cast<unsigned char>(line[i]);
        size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        cells.push_back(line.substr(i, len));
        i += len;
    }
    cells.resize(kCols, " ");
    return cells;
}

bool read_screen(const std::string& path, const std::string& label, Screen& s) {
    std::ifstream in(path);
    std::string line;
    std::string wanted = " " + label + " ===";
    while (std::getline(in, line))
        if (line.rfind("=== screen ", 0) == 0 && line.size() >= wanted.size() &&
            line.compare(line.size() - wanted.size(), wanted.size(), wanted) == 0)
            break;
    if (!in) return false;
    for (int r = 0; r < kRows && std::getline(in, line); ++r) s.chars.push_back(utf8_cells(line));
    std::getline(in, line);  // --- attributes ---
    for (int r = 0; r < kRows && std::getline(in, line); ++r) {
        std::vector<int> row;
        for (int c = 0; c < kCols; ++c) row.push_back(std::stoi(line.substr(size_t(c) * 2, 2), nullptr, 16));
        s.attrs.push_back(row);
    }
    std::getline(in, line);  // cursor
    std::string word, shown;
    if (std::getline(in, line)) {
        std::istringstream p(line);
        int row, col;
        if (p >> word >> row >> col >> shown && shown == "shown") {
            s.pointer_row = row;
            s.pointer_col = col;
        }
    }
    return s.chars.size() == kRows && s.attrs.size() == kRows;
}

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
            if (r == s.pointer_row && c == s.pointer_col) attr ^= 0x77;  // the driver's text pointer
            int end = c + 1;
            while (end < kCols && s.attrs[size_t(r)][size_t(end)] == attr &&
                   !(r == s.pointer_row && end == s.pointer_col))
                ++end;
            std::string text;
            bool blank = true;
            for (int i = c; i < end; ++i) {
                const std::string& ch = s.chars[size_t(r)][size_t(i)];
                text += escaped(ch);
                if (ch != " ") blank = false;
            }
            int x = c * kCellWidth, y = r * kCellHeight;
            if ((attr >> 4 & 7) != 0)
                std::printf("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n", x, y,
                            (end - c) * kCellWidth, kCellHeight, kCga[attr >> 4 & 7]);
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
    if (!read_screen(argv[1], argv[2], s)) {
        std::fprintf(stderr, "screen_svg: no screen labelled \"%s\" in %s\n", argv[2], argv[1]);
        return 1;
    }
    write_svg(s);
    return 0;
}
