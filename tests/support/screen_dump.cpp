/*
 * Cuts the text of a replay's dumps into screens, a screen into rows and a row into cells. A
 * screen runs from its "=== screen " marker to the next marker or the end of the text. The
 * functions keep no state and each takes the text the one before it returned.
 */
#include "tests/support/screen_dump.h"

#include <sstream>

#include "pc/hardware/cp437.h"

namespace testing_pc {

std::string last_screen(const std::string& dumps) {
    size_t at = dumps.rfind("=== screen ");
    return at == std::string::npos ? "" : dumps.substr(at);
}

std::string screen_labelled(const std::string& dumps, const std::string& label) {
    // The blank in front keeps the label "menu" from matching "submenu"; of several matches the
    // first is returned.
    std::string head = " " + label + " ===\n";
    for (size_t at = dumps.find("=== screen "); at != std::string::npos; at = dumps.find("=== screen ", at + 1)) {
        size_t eol = dumps.find('\n', at);
        std::string first = dumps.substr(at, eol - at + 1);
        if (first.size() >= head.size() && first.compare(first.size() - head.size(), head.size(), head) == 0) {
            size_t next = dumps.find("=== screen ", at + 1);
            return dumps.substr(at, next == std::string::npos ? std::string::npos : next - at);
        }
    }
    return "";
}

int count_screens(const std::string& dumps) {
    int n = 0;
    for (size_t at = dumps.find("=== screen "); at != std::string::npos; at = dumps.find("=== screen ", at + 1)) ++n;
    return n;
}

std::vector<std::string> rows_of(const std::string& screen) {
    std::vector<std::string> rows;
    std::istringstream in(screen);
    std::string line;
    std::getline(in, line);  // the label
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        // In a row of blanks only, npos + 1 wraps to 0 and the whole row is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        rows.push_back(line);
    }
    return rows;
}

std::vector<std::string> cells_of(const std::string& row) {
    std::vector<std::string> cells;
    for (size_t at = 0; at < row.size();) {
        char32_t c;
        size_t used = pc::decode_utf8(row, at, c);
        // A length of 0 would leave the loop at the same place for ever.
        if (used == 0) used = row.size() - at;  // a character cut short at the end is one cell
        cells.push_back(row.substr(at, used));
        at += used;
    }
    return cells;
}

}  // namespace testing_pc
