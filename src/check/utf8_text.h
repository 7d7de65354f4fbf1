// MENU.DAT written in UTF-8 (as Linux editors write it). The PC reads such a
// file as its code page 437 equivalent. A character code page 437 lacks
// cannot be shown or matched as written.
#pragma once
#include <string>
#include <vector>

namespace check {

struct Lacking {
    int line;     // 1-based, counted by line feeds
    char32_t c;
};

// The first character of each line that code page 437 lacks; none for a file
// that is not UTF-8 (pc::is_utf8_text).
std::vector<Lacking> lacking_characters(const std::string& bytes);
// "U+20AC" and the character itself.
std::string describe(char32_t c);

}  // namespace check
