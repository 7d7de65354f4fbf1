// What the check keeps of MENU.DAT after reading it once, so that it needs
// memory for the file's blocks, not for its lines: the first line of every
// block (a non-empty line after an empty one or at the start) as a header
// or as what keeps it from being one, with its line and offset; which
// headers repeat an earlier one's name; the lines too long for the menu.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace check {

struct Block {
    enum Kind : uint8_t {
        header,          // a name of at most 17 characters and ":" or "-b:"
        long_header,     // the name is longer
        headless,        // no header
        blank_after_colon,  // no header, but one with its trailing blanks removed
    };
    uint32_t line;   // index, from 0
    int32_t offset;  // in the text the menu reads
    uint8_t kind : 2;
    uint8_t batch : 1;
    uint8_t reached : 1;  // a lookup of the walk found it
    uint8_t name_size;    // a header's
    char name[17];
    std::string_view name_view() const { return std::string_view(name, name_size); }
};

// A line too long for the menu: its index and the last 12 characters the menu reads.
struct CutLine {
    uint32_t line;
    uint8_t tail_size;
    char tail[12];
};

class MenuDatBlocks {
public:
    // Reads the open MENU.DAT (menudat) from its start.
    void read();
    size_t lines() const { return lines_; }
    size_t size() const { return size_; }
    const Block& operator[](size_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    Block& operator[](size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    // The first header with `name`, as an index; size() when there is none.
    size_t first_named(std::string_view name) const;
    // The last block that starts before `offset`; size() when there is none.
    size_t last_before(int32_t offset) const;
    // The headers that repeat an earlier header's name: (its block, the first one's block), in order.
    const std::vector<std::pair<uint32_t, uint32_t>>& repeats() const { return repeats_; }

    // The lines too long for the menu, up to kCutLinesKept of them; when
    // there were more, the reading goes on from `cut_resume()` for the rest.
    static constexpr size_t kCutLinesKept = 4096;
    const std::vector<CutLine>& cut_lines() const { return cut_; }
    bool all_cut_lines_kept() const { return !resume_; }
    // The line of the first cut line not kept, and its offset.
    std::pair<size_t, int32_t> cut_resume() const { return {resume_line_, resume_offset_}; }

private:
    static constexpr size_t kChunk = 1 << 16;  // blocks a chunk: no copy of them all as they grow
    void add_block(size_t line, int32_t offset, std::string_view text);
    void index_names();
    size_t slot_of(std::string_view name, uint64_t hash) const;
    static uint64_t hash(std::string_view name);

    std::vector<std::unique_ptr<Block[]>> chunks_;
    size_t size_ = 0, lines_ = 0;
    std::vector<uint64_t> names_;  // open addressing: 0 for a free slot
    std::vector<std::pair<uint32_t, uint32_t>> repeats_;
    std::vector<CutLine> cut_;
    bool resume_ = false;
    size_t resume_line_ = 0;
    int32_t resume_offset_ = 0;
};

}  // namespace check
