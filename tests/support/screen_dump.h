// The screens the replay front-end dumps: "=== screen N label ===", 25 rows
// of characters (code page 437 shown as UTF-8, one character a cell), then
// "--- attributes ---" and the rows' attributes in hex, cursor and pointer.
#pragma once
#include <string>
#include <vector>

namespace testing_pc {

// The last screen of a dump text (its "=== screen" line to the end).
std::string last_screen(const std::string& dumps);
// The screen whose label is `label`; empty when there is none.
std::string screen_labelled(const std::string& dumps, const std::string& label);
int count_screens(const std::string& dumps);
// The 25 character rows of a screen, trailing blanks removed.
std::vector<std::string> rows_of(const std::string& screen);
// A row's text cut into its cells, each cell's character as UTF-8.
std::vector<std::string> cells_of(const std::string& row);

}  // namespace testing_pc
