// The rows that scrolled off the top of the PC screen, kept for the terminal
// front-end's view back over a command's output. Every program of the PC
// keeps them in one file of the state folder ("scrollback"), so the rows a
// command printed in the interpreter are there for the pause in `halteda` or
// the resident menu. The file is read and written, never mapped: one shrunk
// or spoilt under the PC reads as fewer rows or none, never as a bus error.
// One program of the PC runs at a time: each writes out what it kept before
// another one runs (the terminal front-end does at every frame), and reads
// the file afresh after one ran.
#pragma once
#include <cstdint>
#include <vector>

#include "front/host_text.h"
#include "pc/core/state.h"

namespace front {

// A row as the screen showed it: what a host program printed in a cell is
// shown while the cell still holds the DOS view it stood for, as on the screen.
struct KeptRow {
    uint8_t cells[pc::kCols * 2];  // character and attribute, as in video memory
    HostCell host[pc::kCols];
};

// At least 2000 rows: a ring of this many, the oldest overwritten.
constexpr uint32_t kKeptRows = 2048;

class Scrollback {
public:
    // `folder`: the state folder, open; -1 keeps nothing.
    explicit Scrollback(int folder) : folder_(folder) {}
    ~Scrollback();
    Scrollback(const Scrollback&) = delete;
    Scrollback& operator=(const Scrollback&) = delete;

    // A row that leaves the top. It waits in this program until write_out().
    void keep(const KeptRow& row);
    // Rows kept here and not yet written out: when this reaches kKeptRows,
    // the next keep() overwrites the oldest of them.
    uint32_t waiting() const { return kept_here_ < kKeptRows ? uint32_t(kept_here_) : kKeptRows; }
    // The rows kept since the last write_out(), oldest first (for the
    // terminal's own scrollback); `i` below waiting().
    const KeptRow& waiting_row(uint32_t i) const;
    // The waiting rows go into the file, where every program of the PC finds them.
    void write_out();
    // Every row is dropped, those in the file too.
    void drop_all();
    // Another program may have changed the file meanwhile (this one waited for a child).
    // What waits here is written out first.
    void forget_what_was_read() {
        write_out();
        header_valid_ = false;
    }

    // Rows kept, those waiting here included.
    uint32_t count();
    // The row `back` rows above the screen's top (1: the newest); false when
    // there is none.
    bool row(uint32_t back, KeptRow& out);

    struct Header {
        uint32_t magic;
        uint16_t version;
        uint16_t row_bytes;
        uint32_t capacity;
        uint32_t reserved;
        uint64_t total;  // rows kept since the file was made: the next row's number
        uint64_t first;  // the number of the oldest row still kept
    };

private:
    bool open_file(bool create);
    bool read_header();
    void write_header();
    uint64_t next() const { return header_.total + kept_here_; }
    uint64_t oldest() const;

    int folder_;
    int fd_ = -1;
    bool header_valid_ = false;
    Header header_{};
    // Rows kept here since the last write-out, at the slots the file gives
    // their numbers; the newest kKeptRows of them are held.
    std::vector<KeptRow> ring_;
    uint64_t kept_here_ = 0;
};

}  // namespace front
