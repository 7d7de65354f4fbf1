// DOS text streams over host files: CR LF written for a line break, CR LF or a
// bare LF read as one, Ctrl-Z ends the text, positions are byte offsets. A
// UTF-8 file reads as its code page 437 text (dos/text.h), a window at a time
// (dos/text_reader.h). So sizes and positions are those of what the program
// reads. The hand-over files are written as a whole (dos/handover_files.h).
#include "pc/dos/streams.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "pc/core/fault.h"
#include "pc/core/restricted.h"
#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/handover_kept.h"
#include "pc/dos/text.h"
#include "pc/dos/text_reader.h"

namespace dos {

struct FILE {
    std::unique_ptr<pc::TextReader> reader;  // a file read
    std::FILE* host = nullptr;               // a file written in place
    std::unique_ptr<pc::HandoverWriter> handover;
};

}  // namespace dos

namespace pc {
namespace {

std::set<dos::FILE*>& open_streams() {
    static std::set<dos::FILE*> s;
    return s;
}

int close_stream(dos::FILE* f) {
    int rc = 0;
    if (f->handover) rc = f->handover->commit() ? 0 : -1;
    if (f->host && std::fclose(f->host) != 0) rc = -1;
    delete f;
    return rc;
}

dos::FILE* open_for_writing(const std::string& dos_name) {
    std::string dir, name;
    if (!split_host_target(dos_name, dir, name)) return nullptr;
    if (is_handover_name(name)) {
        auto writer = std::make_unique<HandoverWriter>();
        if (!writer->open(dir, name)) return nullptr;
        dos::FILE* f = new dos::FILE;
        f->handover = std::move(writer);
        return f;
    }
    std::string path = host_entry_path(dir, name, true);
    if (path.empty()) return nullptr;
    std::FILE* host = std::fopen(path.c_str(), "wb");
    if (!host) return nullptr;
    dos::FILE* f = new dos::FILE;
    f->host = host;
    return f;
}

// Only a regular file opens a stream for reading. A directory, a FIFO or a
// device (a link to /dev/zero) opens none, as a missing file. The open never
// waits, as a FIFO without a writer would make it.
int open_regular_file(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0) return fd;
    close(fd);
    return -1;
}

// In a restricted session a hand-over file is read once and must be what the
// PC kept; the program then reads those bytes, whatever the file holds later.
dos::FILE* open_kept_handover(const std::string& path) {
    std::string bytes;
    if (!read_handover_bytes(path, bytes)) return nullptr;
    check_handover(path, bytes);
    dos::FILE* f = new dos::FILE;
    f->reader = std::make_unique<TextReader>(std::move(bytes));
    return f;
}

// A restricted session's menu comes from its home alone (the trusted folder
// the launcher started it in): a MENU.DAT elsewhere, which the account may
// have written, opens as none, wherever a line took the menu.
bool foreign_menu_file(const std::string& path) {
    if (!restricted() || strcasecmp(host_base_name(path).c_str(), "MENU.DAT") != 0) return false;
    size_t slash = path.rfind('/');
    return !is_session_home(slash == 0 ? "/" : path.substr(0, slash));
}

// A UTF-8 file is read once for the test, then a window at a time; any
// other is read from the disk as it is now: a file cut short while open ends
// where the disk ends it.
dos::FILE* open_for_reading(const std::string& path) {
    if (keeping_handovers() && is_handover_name(host_base_name(path))) return open_kept_handover(path);
    if (foreign_menu_file(path)) return nullptr;
    int fd = open_regular_file(path);
    if (fd < 0) return nullptr;
    dos::FILE* f = new dos::FILE;
    f->reader = std::make_unique<TextReader>(fd, read_as_is(path));
    return f;
}

}  // namespace

void close_all_streams() {
    for (dos::FILE* f : open_streams()) close_stream(f);
    open_streams().clear();
}

StreamText stream_text(const dos::FILE* f) {
    if (!f || !f->reader) return {};
    return StreamText{f->reader->utf8(), f->reader->lacking()};
}

}  // namespace pc

namespace dos {

FILE* fopen(const char* name, const char* mode) {
    bool write = mode[0] == 'w';
    if (!write && mode[0] != 'r') pc::fault("stream mode \"%s\" is not offered", mode);
    FILE* f = nullptr;
    if (write) {
        f = pc::open_for_writing(name);
    } else {
        std::string path = pc::host_path(name, false);
        if (!path.empty()) f = pc::open_for_reading(path);
    }
    if (f) pc::open_streams().insert(f);
    return f;
}

char* fgets(char* buf, int n, FILE* f) {
    if (n <= 0 || !f->reader) return nullptr;
    int len = f->reader->read_line(buf, n);
    return len > 0 || n == 1 ? buf : nullptr;
}

int fputs(const char* text, FILE* f) {
    pc::hand_on(text);
    if (f->handover) {
        std::string dos;
        for (const char* p = text; *p; ++p) dos += *p == '\n' ? std::string("\r\n") : std::string(1, *p);
        return f->handover->write(dos) ? 0 : -1;
    }
    if (!f->host) return -1;  // a stream opened for reading
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && std::fputc('\r', f->host) == EOF) return -1;
        if (std::fputc(*p, f->host) == EOF) return -1;
    }
    return 0;
}

int fseek(FILE* f, long offset, int whence) {
    if (f->handover) return -1;
    if (!f->reader) {
        int w = whence == seek_end ? SEEK_END : whence == seek_cur ? SEEK_CUR : SEEK_SET;
        return std::fseek(f->host, offset, w) == 0 ? 0 : -1;
    }
    int64_t base = whence == seek_end ? f->reader->size() : whence == seek_cur ? f->reader->tell() : 0;
    return f->reader->seek(base + offset) ? 0 : -1;
}

long ftell(FILE* f) {
    if (f->handover) return f->handover->written();
    return f->reader ? long(f->reader->tell()) : std::ftell(f->host);
}

void rewind(FILE* f) {
    if (f->reader) f->reader->seek(0);
    else if (f->host) std::rewind(f->host);
}

int fclose(FILE* f) {
    if (!f) return -1;
    pc::open_streams().erase(f);
    return pc::close_stream(f);
}

int remove(const char* name) {
    std::string dir, last;
    if (!pc::split_host_target(name, dir, last)) return -1;
    std::string path = pc::host_entry_path(dir, last, false);
    return !path.empty() && pc::delete_dos_file(dir, path) ? 0 : -1;
}

}  // namespace dos
