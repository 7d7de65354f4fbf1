#include "shell/console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "pc/core/frontend.h"
#include "pc/core/state.h"
#include "pc/dos/text.h"
#include "pc/hardware/cp437.h"
#include "pc/hardware/keyboard.h"
#include "pc/hardware/pump.h"
#include "pc/hardware/video.h"
#include "pc/seam.h"
#include "vt/cp437_glyph.h"
#include "vt/host_command.h"

namespace shell {
namespace {

constexpr int kTabWidth = 8;

// write may take only a part, so the rest is offered again; an error other than an interrupted
// call ends the attempt, and the caller is not told.
void write_all(int fd, std::string_view s) {
    while (!s.empty()) {
        ssize_t n = write(fd, s.data(), s.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s.remove_prefix(size_t(n));
    }
}

}  // namespace

void ScreenOutput::bytes(std::string_view s) {
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        // previous_ outlives the call, so a CR LF pair cut between two calls still gets just one
        // CR.
        if (c == '\n' && previous_ != '\r') put('\r');
        if (c == '\t') {
            // At least one blank is put, so a tab at column 8 moves to 16. When "more" is ended
            // here, its last CR has left the cursor at column 0, which ends the loop too.
            do put(' ');
            while (pc::cursor_col() % kTabWidth != 0);
        } else {
            put(c);
        }
        previous_ = c;
    }
}

void ScreenOutput::put(unsigned char c) { put_teletype(c); }
void ScreenOutput::put_teletype(unsigned char c) { pc::teletype(c); }

void PagedScreen::put(unsigned char c) {
    if (interrupted_) return;
    // The prompt waits for the first character of the next page, so output that exactly fills a
    // page ends without one. A CR opens no new row and passes.
    if (rows_ >= rows_per_page_ && c != '\r') {
        for (char p : kMorePrompt) put_teletype(static_cast<unsigned char>(p));
        int key = wait_for_key();
        put_teletype('\r');
        for (size_t i = 0; i < kMorePrompt.size(); ++i) put_teletype(' ');
        put_teletype('\r');
        rows_ = 0;
        // Without any key to come, wait_for_key gives -1 and the next page simply follows.
        interrupted_ = key == kCtrlC || key == 'q' || key == 'Q';
        if (interrupted_) return;
    }
    put_teletype(c);
    switch (c) {
        case '\r': col_ = 0; break;
        case '\n': ++rows_; break;
        case '\b': col_ = col_ > 0 ? col_ - 1 : 0; break;
        case 7: break;
        default:
            if (++col_ >= pc::kCols) {  // the teletype wraps into the next row
                col_ = 0;
                ++rows_;
            }
    }
}

void FileOutput::text(std::string_view s) {
    std::string dos;
    for (char c : s) {
        if (c == '\n') dos += '\r';
        dos += c;
    }
    write_all(fd_, dos);
}

void FileOutput::bytes(std::string_view s) { write_all(fd_, s); }

std::string MessageOutput::utf8(std::string_view cp437) { return pc::cp437_line_to_utf8(cp437); }

namespace {

// The complete characters at the front of `pending` (UTF-8 that came so far),
// each as `convert` gives it, and taken off it; a character cut at the end
// stays. A byte that starts no character of UTF-8 is kept as it is, or,
// unless `keep_others`, converted as U+FFFD.
std::string take_characters(std::string& pending, uint8_t (*convert)(char32_t), bool keep_others) {
    std::string out;
    size_t i = 0;
    while (i < pending.size()) {
        unsigned char c = static_cast<unsigned char>(pending[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        char32_t u;
        size_t used = pc::decode_utf8(pending, i, u);
        if (used == 0) break;  // the rest of the character is still to come
        bool overlong = u < 0x80 || (used == 3 && u < 0x800) || (used == 4 && u < 0x10000);
        if (keep_others && (u == 0xFFFD || used < 2 || overlong)) {
            out += char(c);
            ++i;
            continue;
        }
        out += char(convert(u));
        i += used;
    }
    pending.erase(0, i);
    return out;
}

}  // namespace

std::string Cp437View::take(std::string_view bytes) {
    pending_.append(bytes);
    if (!started_) {  // `type` hands a UTF-8 file's byte order mark on with its bytes
        constexpr std::string_view kMark = "\xEF\xBB\xBF";
        size_t n = std::min(pending_.size(), kMark.size());
        if (pending_.compare(0, n, kMark.substr(0, n)) == 0) {
            if (n < kMark.size()) return "";  // the mark, or not, when more has come
            pending_.erase(0, kMark.size());
        }
        started_ = true;
    }
    return take_characters(pending_, vt::cp437_view, true);
}

std::string HostText::take(std::string_view bytes) {
    pending_.append(bytes);
    return take_characters(pending_, vt::cp437_for, false);
}

long show_host_text(int fd, HostText& text, Output& out) {
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) out.bytes(text.take(std::string_view(buf, size_t(n))));
    return long(n);
}

void StageInput::show_messages() {
    // At its end every command that could write one has ended.
    if (show_host_text(messages_, text_, shown_on_) == 0) messages_ = -1;
}

long StageInput::read(char* buffer, size_t size) {
    bool steady = on_screen_ && vt::pacing_for_frontend() == vt::Pacing::steady;
    for (;;) {
        // poll ignores a negative descriptor, so once show_messages sets messages_ to -1 the ended
        // pipe no longer wakes the loop.
        pollfd fds[2] = {{fd_, POLLIN, 0}, {messages_, POLLIN, 0}};
        int ready = poll(fds, 2, steady ? vt::kFramePeriodMs : -1);
        if (ready < 0 && errno != EINTR) return -1;
        if (fds[1].revents) show_messages();
        if (fds[0].revents) {
            ssize_t n = ::read(fd_, buffer, size);
            if (n >= 0 || errno != EINTR) return long(n);
        }
        // A frame period went by with nothing to read, so the front-end gets its turn.
        if (ready == 0) pc::pump(false);
    }
}

int wait_for_key() {
    if (!pc::key_waiting() && !pc::frontend().input_left()) return -1;
    int key = dos::getch();
    if (key == 0) dos::getch();  // the scan code of an extended key
    return key;
}

std::vector<pc::KeyCode> take_waiting_keys() {
    std::vector<pc::KeyCode> keys;
    while (pc::key_waiting()) keys.push_back(pc::key_pop());
    return keys;
}

void put_back_first(const std::vector<pc::KeyCode>& keys) {
    if (keys.empty()) return;
    std::vector<pc::KeyCode> later = take_waiting_keys();
    for (const pc::KeyCode& k : keys) pc::key_push(k);
    for (const pc::KeyCode& k : later) pc::key_push(k);
}

}  // namespace shell
