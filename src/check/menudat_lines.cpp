/*
 * Turns the open MENU.DAT into lines with byte offsets, so that a file position can be mapped back
 * to its line, and splits header lines into name and batch mark.
 */
#include "check/menudat_lines.h"

#include <algorithm>

#include "menu/datfile.h"
#include "menu/state.h"

namespace check {

void MenuDatLines::read() {
    lines_.clear();
    dos::rewind(menudat);
    char buffer[kLineSize];
    bool cut = false;
    // A read that gets nothing ends the file before its stored length, as it
    // ends the menu's lookup.
    for (int32_t offset = 0; offset < datlaenge; offset = int32_t(dos::ftell(menudat))) {
        if (!readlinecut(buffer, kLineRead, menudat, &cut)) break;
        lines_.push_back(Line{offset, buffer, cut});
    }
    dos::rewind(menudat);
}

size_t MenuDatLines::index_at(int32_t offset) const {
    // The lines were stored in reading order, so their offsets rise, as the binary search needs.
    // An offset inside a line gives the line after it.
    auto it = std::lower_bound(lines_.begin(), lines_.end(), offset,
                               [](const Line& l, int32_t o) { return l.offset < o; });
    return size_t(it - lines_.begin());
}

bool MenuDatLines::block_start(size_t i) const {
    return !lines_[i].text.empty() && (i == 0 || lines_[i - 1].text.empty());
}

std::optional<Header> header_of(const std::string& line) {
    if (line.size() < 2 || line.back() != ':') return std::nullopt;
    std::string name = line.substr(0, line.size() - 1);
    // The size test keeps at least one character of name: "x-b:" gives "x" as batch, while "-b:"
    // gives the plain name "-b".
    bool batch = name.size() > 2 && name.compare(name.size() - 2, 2, "-b") == 0;
    if (batch) name.resize(name.size() - 2);
    return Header{name, batch};
}

std::string entry_name(const std::string& line) { return rstrip(line.substr(0, size_t(kNameMax))); }

std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace check
