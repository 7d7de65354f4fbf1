#include "check/blocks.h"

#include <algorithm>
#include <cstring>

#include "check/menudat_lines.h"
#include "menu/state.h"

namespace check {

void MenuDatBlocks::read() {
    LineReader reader(0, 0);
    char buffer[kLineSize];
    bool cut = false, after_empty = true;
    int32_t offset = 0;
    // Only a block's first line and a line too long are taken as text.
    while (reader.next(buffer, cut, offset)) {
        size_t i = reader.index() - 1;
        if (cut) {
            if (cut_.size() < kCutLinesKept) {
                CutLine c{uint32_t(i), 0, {}};
                size_t size = std::strlen(buffer), from = size - std::min(size, sizeof c.tail);
                c.tail_size = uint8_t(size - from);
                std::memcpy(c.tail, buffer + from, c.tail_size);
                cut_.push_back(c);
            } else if (!resume_) {
                resume_ = true;
                resume_line_ = i;
                resume_offset_ = offset;
            }
        }
        if (buffer[0] && after_empty) add_block(i, offset, buffer);
        after_empty = !buffer[0];
    }
    lines_ = reader.index();
    index_names();
}

void MenuDatBlocks::add_block(size_t line, int32_t offset, std::string_view text) {
    if (size_ % kChunk == 0) chunks_.emplace_back(new Block[kChunk]);
    Block& b = (*this)[size_];
    b.line = uint32_t(line);
    b.offset = offset;
    b.batch = 0;
    b.reached = 0;
    b.name_size = 0;
    std::string_view name;
    bool batch = false;
    if (!header_parts(text, name, batch)) {
        b.kind = header_of(rstrip(std::string(text))) ? Block::blank_after_colon : Block::headless;
    } else if (name.size() > size_t(kNameMax)) {
        b.kind = Block::long_header;
    } else {
        b.kind = Block::header;
        b.batch = batch;
        b.name_size = uint8_t(name.size());
        name.copy(b.name, name.size());
    }
    ++size_;
}

// FNV-1a, its bits then mixed: names that differ in their last digit
// (F0000001, F0000002) would otherwise crowd neighbouring slots.
uint64_t MenuDatBlocks::hash(std::string_view name) {
    uint64_t h = 14695981039346656037ull;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// The slot that holds `name`, or the free one where it would go. A slot
// holds the block's index + 1 and the high half of its name's hash, so that
// a name is compared only with the names of the same hash.
size_t MenuDatBlocks::slot_of(std::string_view name, uint64_t h) const {
    size_t mask = names_.size() - 1;
    uint32_t tag = uint32_t(h >> 32);
    for (size_t s = size_t(h) & mask;; s = (s + 1) & mask) {
        uint64_t slot = names_[s];
        if (slot == 0) return s;
        if (uint32_t(slot >> 32) == tag && (*this)[uint32_t(slot) - 1].name_view() == name) return s;
    }
}

// Every header's name into a table made once, at most half full. The
// table's slots are fetched a few headers ahead: most of the time goes to
// waiting for them otherwise.
void MenuDatBlocks::index_names() {
    size_t headers = 0;
    for (size_t i = 0; i < size_; ++i) headers += (*this)[i].kind == Block::header;
    size_t slots = 1024;
    while (slots < 2 * headers) slots *= 2;
    names_.assign(slots, 0);
    constexpr size_t kAhead = 16;
    uint64_t hashes[kAhead] = {};
    auto fetch = [&](size_t i) {
        if (i >= size_ || (*this)[i].kind != Block::header) return;
        hashes[i % kAhead] = hash((*this)[i].name_view());
        __builtin_prefetch(&names_[size_t(hashes[i % kAhead]) & (slots - 1)]);
    };
    for (size_t i = 0; i < kAhead; ++i) fetch(i);
    for (size_t i = 0; i < size_; ++i) {
        const Block& b = (*this)[i];
        uint64_t h = hashes[i % kAhead];
        fetch(i + kAhead);
        if (b.kind != Block::header) continue;
        size_t s = slot_of(b.name_view(), h);
        if (names_[s] == 0) names_[s] = (h >> 32 << 32) | (uint64_t(i) + 1);
        else repeats_.emplace_back(uint32_t(i), uint32_t(names_[s]) - 1);
    }
}

size_t MenuDatBlocks::first_named(std::string_view name) const {
    if (names_.empty()) return size_;
    uint32_t b = uint32_t(names_[slot_of(name, hash(name))]);
    return b == 0 ? size_ : b - 1;
}

size_t MenuDatBlocks::last_before(int32_t offset) const {
    size_t low = 0, high = size_;  // the first block at or after `offset` lies in [low, high]
    while (low < high) {
        size_t mid = low + (high - low) / 2;
        if ((*this)[mid].offset < offset) low = mid + 1;
        else high = mid;
    }
    return low == 0 ? size_ : low - 1;
}

}  // namespace check
