// MENU.DAT as the menu reads it: every line through the menu's own readline
// (the 80-character rule, CR LF or LF, Ctrl-Z), with its byte offset. So a
// position the menu's lookup leaves can be named as a line of the file.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace check {

struct Line {
    int32_t offset;
    std::string text;  // code page 437, as read
    bool cut;          // longer than the menu reads; the rest was skipped
};

// The open MENU.DAT (menudat) read a line at a time from the line that
// starts at `offset`, the file's line number `index` (from 0), up to the
// file's stored length. A read that gets nothing ends the file before its
// stored length, as it ends the menu's lookup. Nothing of the file is kept.
class LineReader {
public:
    LineReader(int32_t offset, size_t index);
    // The next line into `line`; false at the end.
    bool next(Line& line);
    // The same into a buffer of kLineSize characters, with its offset.
    bool next(char* buffer, bool& cut, int32_t& offset);
    // The index of the line next() gives next.
    size_t index() const { return index_; }

private:
    int32_t offset_;
    size_t index_;
};

// A header line as the lookup compares it: the name, and whether it is the
// batch form "-b:".
struct Header {
    std::string name;
    bool batch;
};

// The header a line would be if it stood first in a block: the name before
// ":" or "-b:". A line without the colon at its end, or with an empty name,
// is none.
std::optional<Header> header_of(const std::string& line);
// The same, the name as a part of `line`.
bool header_parts(std::string_view line, std::string_view& name, bool& batch);
// The text of an entry as the menu reads it back from its column: its first
// 17 characters, trailing blanks removed.
std::string entry_name(const std::string& line);
// `s` without its trailing blanks.
std::string rstrip(std::string s);

}  // namespace check
