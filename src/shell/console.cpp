#include "shell/console.h"

#include <unistd.h>

#include <cerrno>

#include "pc/frontend.h"
#include "pc/machine.h"

namespace shell {
namespace {

constexpr int kTabWidth = 8;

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
        if (c == '\n' && previous_ != '\r') put('\r');
        if (c == '\t') {
            do put(' ');
            while (pc::state().video.cursor_col % kTabWidth != 0);
        } else {
            put(c);
        }
        previous_ = c;
    }
}

void ScreenOutput::put(unsigned char c) { put_teletype(c); }
void ScreenOutput::put_teletype(unsigned char c) { pc::teletype(c); }

void PagedScreen::put(unsigned char c) {
    if (rows_ >= rows_per_page_ && c != '\r') {
        for (char p : kMorePrompt) put_teletype(static_cast<unsigned char>(p));
        ++pauses_;
        wait_for_key();
        put_teletype('\r');
        for (size_t i = 0; i < kMorePrompt.size(); ++i) put_teletype(' ');
        put_teletype('\r');
        rows_ = 0;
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

int wait_for_key() {
    if (!pc::key_waiting() && !pc::frontend().input_left()) return -1;
    int key = dos::getch();
    if (key == 0) dos::getch();  // the scan code of an extended key
    return key;
}

}  // namespace shell
