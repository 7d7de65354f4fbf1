// Screens of the replay front-end in a form small enough to read in a golden
// file: the 25 rows of characters, then one symbol per cell for attributes.
#pragma once
#include <ostream>
#include <string>

#include "tests/support/screen_dump.h"

namespace menu_test {

using testing_pc::screen_labelled;

// The screen as text rows and an attribute map: '.' 07h, 'f' 06h (frames),
// '#' 20h (the bar), other attributes as letters listed below the map.
std::string compact(const std::string& dump);
// The characters of one row of a dump, trailing blanks cut.
std::string row_of(const std::string& dump, int row);

struct Bar {
    int row = -1, col = -1;  // left frame of the column holding the bar
    bool operator==(const Bar&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Bar& b);
// Where the highlight bar of a dump stands: 18 cells of attribute 20h.
Bar bar_of(const std::string& dump);
// "shown" or "hidden", and the cell, of the pointer of a dump.
std::string pointer_of(const std::string& dump);

}  // namespace menu_test
