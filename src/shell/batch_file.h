// Batch files are read one line at a time, each line afresh from its byte
// offset, as DOS does: a batch that rewrites itself, or a new MENU2.BAT
// written by a program the batch started, is read as it is now.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

enum class BatchRead { line, end, missing };

// Longest batch line kept; the rest of a longer line is skipped.
constexpr size_t kMaxBatchLine = 4096;

// Reads the line that starts at `offset` into `line` (without its line break)
// and moves `offset` behind it. Ctrl-Z ends the text.
BatchRead read_batch_line(const std::string& path, uint64_t& offset, std::string& line);

}  // namespace shell
