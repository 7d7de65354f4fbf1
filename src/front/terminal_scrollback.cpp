/*
 * Rows are numbered in the order they are kept, and a number modulo kKeptRows is the row's slot
 * both in the memory ring and in the file. keep() fills the memory ring, write_out() copies the
 * waiting rows to the same slots of the file, and row() reads from whichever holds the number. The
 * header is read on first use and again once header_valid_ is cleared.
 */
#include "front/terminal_scrollback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace front {
namespace {

constexpr const char* kFileName = "scrollback";
constexpr uint32_t kMagic = 0x42533850;  // "P8SB"
constexpr uint16_t kVersion = 1;

Scrollback::Header fresh_header() {
    Scrollback::Header h{};
    h.magic = kMagic;
    h.version = kVersion;
    h.row_bytes = sizeof(KeptRow);
    h.capacity = kKeptRows;
    return h;
}

// Anything the file says is checked before it is used as a number of rows.
bool sound(const Scrollback::Header& h) {
    // A changed KeptRow layout or ring size makes an older file count as empty. The bound on total
    // leaves room to add to it without overflow.
    return h.magic == kMagic && h.version == kVersion && h.row_bytes == sizeof(KeptRow) && h.capacity == kKeptRows &&
           h.first <= h.total && h.total < (uint64_t(1) << 62);
}

off_t offset_of_slot(uint64_t slot) { return off_t(sizeof(Scrollback::Header) + slot * sizeof(KeptRow)); }

}  // namespace

Scrollback::~Scrollback() {
    if (fd_ >= 0) close(fd_);
}

bool Scrollback::open_file(bool create) {
    if (fd_ >= 0) return true;
    if (folder_ < 0) return false;
    int fd = openat(folder_, kFileName, O_RDWR | O_NOFOLLOW | O_CLOEXEC | (create ? O_CREAT : 0), 0600);
    if (fd < 0) return false;
    struct stat st;
    // The checks are made on the open descriptor, so they hold for the very file that is used.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH))) {
        close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool Scrollback::read_header() {
    if (header_valid_) return true;
    // Waiting rows were numbered from the old header, so they cannot outlive it.
    kept_here_ = 0;
    header_ = fresh_header();
    if (open_file(false)) {
        Header h;
        if (pread(fd_, &h, sizeof h, 0) == ssize_t(sizeof h) && sound(h)) header_ = h;
    }
    header_valid_ = true;
    return true;
}

void Scrollback::write_header() {
    if (pwrite(fd_, &header_, sizeof header_, 0) != ssize_t(sizeof header_)) header_valid_ = false;
}

uint64_t Scrollback::oldest() const {
    uint64_t n = next();
    // With next() at 5000, row 2952 is the oldest a ring of 2048 can hold, unless drop_all() moved
    // first beyond it.
    return std::max(header_.first, n > kKeptRows ? n - kKeptRows : 0);
}

void Scrollback::keep(const KeptRow& row) {
    if (folder_ < 0) return;
    read_header();
    if (ring_.empty()) ring_.resize(kKeptRows);
    ring_[next() % kKeptRows] = row;
    ++kept_here_;
}

const KeptRow& Scrollback::waiting_row(uint32_t i) const { return ring_[(next() - waiting() + i) % kKeptRows]; }

void Scrollback::write_out() {
    if (kept_here_ == 0) return;
    uint32_t rows = waiting();
    uint64_t from = next() - rows;
    if (open_file(true)) {
        // The rows lie at their slots in both rings: at most two runs each.
        for (uint32_t done = 0; done < rows;) {
            uint64_t slot = (from + done) % kKeptRows;
            // 20 rows from slot 2040 go out as 8 up to the ring's end, then 12 from slot 0.
            uint32_t run = std::min<uint32_t>(rows - done, uint32_t(kKeptRows - slot));
            size_t bytes = size_t(run) * sizeof(KeptRow);
            if (pwrite(fd_, &ring_[slot], bytes, offset_of_slot(slot)) != ssize_t(bytes)) break;
            done += run;
        }
        // oldest() and next() count kept_here_, so both are taken before it is cleared, and first
        // before total changes.
        header_.first = oldest();
        header_.total = next();
        kept_here_ = 0;
        write_header();
    } else {
        kept_here_ = 0;
    }
}

void Scrollback::drop_all() {
    if (folder_ < 0) return;
    bool had_file = open_file(false);
    read_header();
    header_.total = next();
    // Numbering goes on; first equal to total means no rows.
    header_.first = header_.total;
    kept_here_ = 0;
    if (had_file) write_header();
}

uint32_t Scrollback::count() {
    if (folder_ < 0) return 0;
    read_header();
    return uint32_t(next() - oldest());
}

bool Scrollback::row(uint32_t back, KeptRow& out) {
    if (back == 0 || back > count()) return false;
    uint64_t n = next() - back;
    // With total 100 and 5 rows waiting, back 5 is row 100, in memory; back 6 is row 99, in the
    // file.
    if (n >= header_.total) {
        out = ring_[n % kKeptRows];
        return true;
    }
    return fd_ >= 0 && pread(fd_, &out, sizeof out, offset_of_slot(n % kKeptRows)) == ssize_t(sizeof out);
}

}  // namespace front
