// Batch files are read one line at a time, each line afresh from its byte
// offset, as DOS does. A batch that rewrites itself is read as it is now; so
// is a new MENU2.BAT written by a program the batch started.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "pc/dos/text.h"

namespace shell {

enum class BatchRead { line, end, missing };

// Longest batch line kept; the rest of a longer line is skipped.
constexpr size_t kMaxBatchLine = 4096;

// What tells one state of a file from the next: its identity and change stamp.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    timespec modified{}, changed{};
    bool operator==(const FileStamp& o) const;
};

// A batch file's text as it was read last, kept by its frame. A line then
// does not read the whole file again while the file stays as it was.
struct BatchText {
    std::string text;     // code page 437 (a UTF-8 file converted), offsets into it
    std::vector<pc::LackingAt> lacking;  // what FEh of a UTF-8 file's text stand for
    bool utf8 = false;    // the file is UTF-8: `text` is its code page 437 view
    FileStamp stamp;      // the file's when `text` was read
    bool settled = false; // the stamp will tell a later change: `text` may stand for the file
};

// Reads the line that starts at `offset` into `line` (without its line break)
// and moves `offset` behind it. Ctrl-Z ends the text. `kept` is the text read
// for the same file before, brought up to date here. A line of a UTF-8 file
// keeps what its FEh stand for (pc::keep_read_line).
BatchRead read_batch_line(const std::string& path, uint64_t& offset, std::string& line, BatchText& kept);

}  // namespace shell
