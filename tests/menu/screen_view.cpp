#include "tests/menu/screen_view.h"

#include <map>
#include <sstream>
#include <vector>

namespace menu_test {
namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string row_of(const std::string& dump, int row) {
    std::vector<std::string> lines = lines_of(dump);
    if (lines.size() < size_t(row + 2)) return "";
    return trim_right(lines[size_t(row + 1)]);
}

std::string compact(const std::string& dump) {
    std::vector<std::string> lines = lines_of(dump);
    if (lines.size() < 53) return "not a screen dump:\n" + dump;
    std::ostringstream out;
    for (int r = 0; r < 25; ++r) out << (r < 10 ? "0" : "") << r << '|' << trim_right(lines[size_t(1 + r)]) << '\n';
    out << "--- attributes: . 07  f 06  # 20 ---\n";
    std::map<std::string, char> others;
    for (int r = 0; r < 25; ++r) {
        const std::string& hex = lines[size_t(27 + r)];
        out << (r < 10 ? "0" : "") << r << '|';
        for (size_t c = 0; c + 1 < hex.size(); c += 2) {
            std::string a = hex.substr(c, 2);
            if (a == "07") out << '.';
            else if (a == "06") out << 'f';
            else if (a == "20") out << '#';
            else {
                auto it = others.find(a);
                // The size is read before the insertion, so the first new attribute gets A and the
                // second B.
                if (it == others.end()) it = others.emplace(a, char('A' + others.size())).first;
                out << it->second;
            }
        }
        out << '\n';
    }
    // The map sorts by attribute, not by letter: with 70 met first and 1E second, B = 1E is listed
    // before A = 70.
    for (const auto& [a, symbol] : others) out << symbol << " = " << a << '\n';
    for (size_t i = 52; i < lines.size(); ++i) out << lines[i] << '\n';
    return out.str();
}

std::ostream& operator<<(std::ostream& o, const Bar& b) { return o << "bar at " << b.row << "," << b.col; }

Bar bar_of(const std::string& dump) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line) && line != "--- attributes ---") {}
    std::string bar;
    for (int i = 0; i < 18; ++i) bar += "20";
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        size_t at = line.find(bar);
        // Cells of 02h also contain the digits 2020, but at odd offsets; only an even offset
        // starts a cell. Offset 42 is cell 21, so the frame is column 20.
        if (at != std::string::npos && at % 2 == 0) return {r, int(at / 2) - 1};
    }
    return {};
}

std::string pointer_of(const std::string& dump) {
    size_t at = dump.find("\npointer ");
    if (at == std::string::npos) return "";
    // The search starts behind the newline that opens the 9-character marker. Without a closing
    // newline the count is huge and substr stops at the end of the dump.
    size_t eol = dump.find('\n', at + 1);
    return dump.substr(at + 9, eol - at - 9);
}

}  // namespace menu_test
