// MENU.DAT as the menu reads it: every line through the menu's own readline
// (the 80-character rule, CR LF or LF, Ctrl-Z), with its byte offset. So a
// position the menu's lookup leaves can be named as a line of the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace check {

struct Line {
    int32_t offset;
    std::string text;  // code page 437, as read
    bool cut;          // longer than the menu reads; the rest was skipped
};

// A header line as the lookup compares it: the name, and whether it is the
// batch form "-b:".
struct Header {
    std::string name;
    bool batch;
};

class MenuDatLines {
public:
    // Reads the open MENU.DAT (menudat) from its start up to its stored length.
    void read();
    const std::vector<Line>& lines() const { return lines_; }
    // The index of the line that starts at `offset`; the number of lines for
    // the end of the file.
    size_t index_at(int32_t offset) const;
    // The first line of a block: a non-empty line after an empty one or at the start.
    bool block_start(size_t i) const;

private:
    std::vector<Line> lines_;
};

// The header a line would be if it stood first in a block: the name before
// ":" or "-b:". A line without the colon at its end, or with an empty name,
// is none.
std::optional<Header> header_of(const std::string& line);
// The text of an entry as the menu reads it back from its column: its first
// 17 characters, trailing blanks removed.
std::string entry_name(const std::string& line);
// `s` without its trailing blanks.
std::string rstrip(std::string s);

}  // namespace check
