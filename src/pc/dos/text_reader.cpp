#include "pc/dos/text_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pc/dos/kept_characters.h"

namespace pc {
namespace {

// The UTF-8 test leaves a checkpoint at the start of each piece of this
// size, from which a seek decodes its way to the place it wants.
constexpr size_t kPiece = 64 * 1024;
// Straight reading starts with small reads, as a DOS C library's buffer,
// so that a file cut short while open is seen where it is cut, and doubles
// them up to the largest while it goes on.
constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = 256 * 1024;
constexpr size_t kUnknown = SIZE_MAX;
constexpr int kCtrlZ = 0x1A;

}  // namespace

TextReader::TextReader(int fd, bool as_is) : fd_(fd), chunk_(kFirstChunk) {
    if (!as_is) measure();
    if (utf8_) bytes_.reset(new char[kLargestChunk + 4]);
    newline_ = ctrl_z_ = kUnknown;
}

TextReader::TextReader(std::string bytes) : fd_(-1), memory_(std::move(bytes)), chunk_(kFirstChunk) {
    newline_ = ctrl_z_ = kUnknown;
}

TextReader::~TextReader() {
    if (fd_ >= 0) close(fd_);
}

size_t TextReader::read_raw(char* to, size_t want) {
    if (fd_ < 0) {
        size_t from = size_t(std::min<int64_t>(next_byte_, int64_t(memory_.size())));
        size_t n = std::min(want, memory_.size() - from);
        std::memcpy(to, memory_.data() + from, n);
        return n;
    }
    for (;;) {
        ssize_t n = pread(fd_, to, want, off_t(next_byte_));
        if (n >= 0) return size_t(n);
        if (errno != EINTR) return 0;
    }
}

// The one pass that decides whether the file is UTF-8 text, with its length
// and checkpoints. A file that is not stops it at the first byte that says so.
void TextReader::measure() {
    std::unique_ptr<char[]> bytes(new char[kLargestChunk + 4]);
    Utf8Measure m;
    size_t carried = 0;
    bool failed = false, last = false;
    int64_t byte = 0;  // the file's offset of bytes[0]
    while (!last && !m.failed()) {
        next_byte_ = byte + int64_t(carried);
        ssize_t n;
        do n = pread(fd_, bytes.get() + carried, kLargestChunk, off_t(next_byte_));
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            failed = true;  // an unreadable file is read as it is, as far as it can be
            break;
        }
        last = n == 0;
        size_t size = carried + size_t(n), at = 0;
        // A checkpoint before each piece that starts a character.
        while (!m.failed()) {
            size_t end = std::min(size, at + kPiece);
            int64_t before = m.characters();
            bool started = m.started();
            size_t taken = m.feed(std::string_view(bytes.get() + at, end - at), last && end == size);
            if (taken == 0) break;
            if (started) checkpoints_.push_back({before, byte + int64_t(at)});
            else checkpoints_.push_back({0, m.byte_order_mark() ? 3 : 0});
            at += taken;
            if (at == size) break;
        }
        carried = size - at;
        std::memmove(bytes.get(), bytes.get() + at, carried);
        byte += int64_t(at);
    }
    utf8_ = !failed && m.utf8();
    if (utf8_) {
        text_size_ = m.characters();
        text_bytes_ = byte;
        lacking_ = m.lacking();
        next_byte_ = checkpoints_.front().byte;
    } else {
        checkpoints_.clear();
        checkpoints_.shrink_to_fit();
        next_byte_ = 0;
    }
}

void TextReader::reserve(size_t more) {
    constexpr size_t kPad = 16;
    if (length_ + more + kPad <= capacity_) return;
    size_t capacity = std::max(capacity_ * 2, length_ + more + kPad);
    std::unique_ptr<char[]> text(new char[capacity]);
    if (length_) std::memcpy(text.get(), text_.get(), length_);
    text_ = std::move(text);
    capacity_ = capacity;
}

void TextReader::drop_before(size_t keep_from) {
    if (keep_from == 0) return;
    std::memmove(text_.get(), text_.get() + keep_from, length_ - keep_from);
    length_ -= keep_from;
    at_ -= keep_from;
    start_ += int64_t(keep_from);
    auto kept = std::lower_bound(window_lacking_.begin(), window_lacking_.end(), keep_from,
                                 [](const LackingAt& l, size_t at) { return l.at < at; });
    window_lacking_.erase(window_lacking_.begin(), kept);
    for (LackingAt& l : window_lacking_) l.at -= keep_from;
}

// More of the UTF-8 text into the window; false at its end.
bool TextReader::decode_more() {
    for (;;) {
        int64_t left = std::max<int64_t>(0, text_bytes_ - next_byte_);
        size_t want = size_t(std::min<int64_t>(int64_t(chunk_), left));
        size_t n = want > 0 ? read_raw(bytes_.get() + carried_, want) : 0;
        // The text ends at its measured length, or sooner at the file's end.
        bool last = n == 0 || next_byte_ + int64_t(n) >= text_bytes_;
        size_t size = carried_ + n;
        if (size == 0) return false;
        reserve(size);
        size_t before = length_;
        size_t taken = decode_utf8_piece(std::string_view(bytes_.get(), size), last, text_.get(), length_,
                                         &window_lacking_);
        next_byte_ += int64_t(n);
        carried_ = size - taken;
        std::memmove(bytes_.get(), bytes_.get() + taken, carried_);
        if (length_ > before) return true;
        if (last) return false;
    }
}

bool TextReader::fill(size_t keep_from) {
    if (eof_) return false;
    drop_before(keep_from);
    newline_ = ctrl_z_ = kUnknown;
    bool more;
    if (utf8_) {
        more = decode_more();
    } else {
        reserve(chunk_);
        size_t n = read_raw(text_.get() + length_, chunk_);
        length_ += n;
        next_byte_ += int64_t(n);
        more = n > 0;
    }
    chunk_ = std::min(chunk_ * 2, kLargestChunk);
    if (!more) eof_ = true;
    return more;
}

size_t TextReader::next_of(size_t& cached, char c) {
    if (cached == kUnknown || cached < at_) {
        const void* p = std::memchr(text_.get() + at_, c, length_ - at_);
        cached = p ? size_t(static_cast<const char*>(p) - text_.get()) : length_;
    }
    return cached;
}

// A CR is text unless a LF follows it, which makes the two one LF; so the
// line is taken up to its LF (or Ctrl-Z, or the room's end), and a CR just
// before the LF gives its place to it.
int TextReader::read_line(char* buffer, int n) {
    int len = 0;
    size_t from = at_;  // the line's start in the window, which each fill keeps
    bool ctrl_z = false;
    auto refill = [&] {
        size_t line = at_ - from;
        bool more = fill(from);
        from = at_ - line;
        return more;
    };
    auto end_with_lf = [&] {
        if (len > 0 && buffer[len - 1] == '\r') buffer[len - 1] = '\n';
        else buffer[len++] = '\n';
    };
    while (len < n - 1) {
        if (at_ == length_ && !refill()) break;
        size_t stop = std::min(length_, at_ + size_t(n - 1 - len));
        size_t special = std::min(next_of(newline_, '\n'), next_of(ctrl_z_, char(kCtrlZ)));
        size_t plain = std::min(special, stop);
        std::memcpy(buffer + len, text_.get() + at_, plain - at_);
        len += int(plain - at_);
        at_ = plain;
        if (plain == special && plain < stop) {
            // The text ends at a Ctrl-Z: nothing after it is read.
            ctrl_z = text_[at_++] == kCtrlZ;
            if (!ctrl_z) end_with_lf();
            break;
        }
        if (len == n - 1 && buffer[len - 1] == '\r') {
            if (at_ == length_) refill();
            if (at_ < length_ && text_[at_] == '\n') {
                ++at_;
                end_with_lf();
            }
        }
    }
    buffer[len] = 0;
    // A line of a UTF-8 text keeps what its FEh stand for; every line tells
    // the lines handed on after it where they came from.
    size_t chars = size_t(len) - (len > 0 && buffer[len - 1] == '\n' ? 1 : 0);
    if (utf8_ && lacking_) keep_line(from, chars);
    if (len > 0) note_read_line(std::string_view(buffer, chars), utf8_);
    if (ctrl_z) seek(size());
    return len;
}

// A line of a UTF-8 text keeps what its kNoCp437 stand for.
void TextReader::keep_line(size_t from, size_t chars) {
    keep_read_line(line_of_text(std::string_view(text_.get(), length_), from, from + chars, window_lacking_));
}

bool TextReader::seek(int64_t place) {
    if (place < 0) return false;
    eof_ = false;
    newline_ = ctrl_z_ = kUnknown;
    if (place >= start_ && place <= start_ + int64_t(length_)) {
        at_ = size_t(place - start_);
        return true;
    }
    length_ = at_ = 0;
    window_lacking_.clear();
    chunk_ = kFirstChunk;
    if (!utf8_) {
        start_ = next_byte_ = place;
        return true;
    }
    auto after = std::upper_bound(checkpoints_.begin(), checkpoints_.end(), place,
                                  [](int64_t p, const Checkpoint& c) { return p < c.text; });
    const Checkpoint& from = *(after - 1);
    start_ = from.text;
    next_byte_ = from.byte;
    carried_ = 0;
    chunk_ = kPiece;
    while (start_ + int64_t(length_) < place) {
        at_ = length_;
        drop_before(at_);
        if (!decode_more()) {
            start_ = place;  // beyond the end: it reads as the end
            break;
        }
    }
    at_ = size_t(place - start_);
    chunk_ = kFirstChunk;
    return true;
}

int64_t TextReader::size() const {
    if (utf8_) return text_size_;
    if (fd_ < 0) return int64_t(memory_.size());
    struct stat st;
    return fstat(fd_, &st) == 0 ? int64_t(st.st_size) : 0;
}

}  // namespace pc
