// MENU.DAT written in UTF-8 (as Linux editors write it). The PC reads such a
// file as its code page 437 equivalent. A character code page 437 lacks
// cannot be shown or matched as written.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace check {

struct Lacking {
    int line;     // 1-based, counted by line feeds
    char32_t c;
    int64_t line_start;  // the file's offset of the line's first byte
};

// The first character of each line that code page 437 lacks, in the order
// of the lines, from the regular file at `path` read a piece at a time. A
// file that is not UTF-8 text (pc::is_utf8_text) has none; the caller says
// whether it is.
class LackingCharacters {
public:
    LackingCharacters(const std::string& path, bool utf8);
    ~LackingCharacters();
    // The next one into `l`; false when there is none.
    bool next(Lacking& l);
    // The places, among the first `chars` characters of the code page 437
    // text of l's line, of every kNoCp437 that stands for a character code
    // page 437 lacks, in order. The line is read again from the file.
    std::vector<size_t> places_in_line(const Lacking& l, size_t chars) const;

private:
    bool more();
    int fd_ = -1;
    std::string piece_;
    size_t at_ = 0;
    int64_t read_ = 0;
    int64_t piece_start_ = 0, line_start_ = 0;  // the file's offsets of piece_[0] and of the line
    bool end_ = false, done_ = false;
    int line_ = 1, reported_ = 0;
};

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

// Whether a command line (code page 437, as the menu reads it; `lacking`
// holds a kNoCp437 where a character code page 437 lacks stood, any other
// byte where it did not) still has the small square where the character
// stood: in the text of one of the interpreter's own commands (echo shows
// it, cd, type, del and if take it as a DOS name) or in a DOS redirection's
// file name. A shell line, or a host command of a DOS line, gets the
// character as written.
bool square_stays_in_command(const std::string& lacking);
// The line's text with every kNoCp437 that stood for itself (a real small
// square) changed to another character; `lacking_at` are the places in the
// line of those that stood for a character code page 437 lacks.
std::string with_lacking_marked(const std::string& line, const std::vector<size_t>& lacking_at);

}  // namespace check
