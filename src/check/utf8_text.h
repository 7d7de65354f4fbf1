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

// Whether a command line (code page 437, as the menu reads it; `lacking`
// holds a kNoCp437 where a character code page 437 lacks stood, any other
// byte where it did not) still has the small square where the character
// stood: in the text of one of the interpreter's own commands (echo shows
// it, cd, type, del and if take it as a DOS name) or in a DOS redirection's
// file name. A shell line, a host command of a DOS line, and an echo into a
// file or a pipe get the character as written (unless the pipe's more, or
// "> con", puts it on the screen after all).
bool square_stays_in_command(const std::string& lacking);
// The line's text with every kNoCp437 that stood for itself (a real small
// square) changed to another character; `lacking_at` are the places in the
// line of those that stood for a character code page 437 lacks.
std::string with_lacking_marked(const std::string& line, const std::vector<size_t>& lacking_at);

}  // namespace check
