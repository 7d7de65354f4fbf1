// Screens of the replay front-end in a form small enough to read in a golden
// file: the 25 rows of characters, then one symbol per cell for attributes.
#pragma once
#include <string>

#include "tests/support/screen_dump.h"

namespace menu_test {

using testing_pc::screen_labelled;

// The screen as text rows and an attribute map: '.' 07h, 'f' 06h (frames),
// '#' 20h (the bar), other attributes as letters listed below the map.
std::string compact(const std::string& dump);
// The characters of one row of a dump, trailing blanks cut.
std::string row_of(const std::string& dump, int row);

}  // namespace menu_test
