// DOS text streams over INT 21h file handles, each with its own buffer. A line
// break is written as CR LF. CR LF or a bare LF reads as one, and a lone CR
// is kept. Ctrl-Z ends the text. Positions are byte offsets of the file.
#include "dos/runtime.h"

namespace {

constexpr uint8_t kCreate = 0x3C, kOpen = 0x3D, kClose = 0x3E, kRead = 0x3F, kWrite = 0x40,
                  kDelete = 0x41, kSeek = 0x42;
constexpr uint8_t kReadAccess = 0x00;
constexpr uint8_t kFromStart = 0, kFromEnd = 2;
constexpr int kCtrlZ = 0x1A;
constexpr int kStreams = 4;
constexpr uint16_t kBufferSize = 512;

}  // namespace

namespace dos {

struct FILE {
    bool open;
    bool writing;
    bool failed;   // a write did not reach the file
    uint16_t handle;
    int32_t base;  // file offset of buf[0]
    uint16_t len;  // reading: bytes in buf
    uint16_t pos;  // reading: next byte; writing: bytes waiting
    char buf[kBufferSize];
};

}  // namespace dos

namespace {

dos::FILE streams[kStreams];

bool seek_to(dos::FILE* f, int32_t offset, uint8_t how, int32_t& result) {
    dos::REGS r{};
    r.h.ah = kSeek;
    r.h.al = how;
    r.x.bx = f->handle;
    r.x.cx = uint16_t(uint32_t(offset) >> 16);
    r.x.dx = uint16_t(offset);
    if (!dos::rt::dos_call(r)) return false;
    result = int32_t((uint32_t(r.x.dx) << 16) | r.x.ax);
    return true;
}

void flush(dos::FILE* f) {
    if (!f->writing || f->pos == 0) return;
    dos::REGS r{};
    r.h.ah = kWrite;
    r.x.bx = f->handle;
    r.x.cx = f->pos;
    if (!dos::rt::dos_call_buf(r, f->buf) || r.x.ax != f->pos) f->failed = true;
    f->base += f->pos;
    f->pos = 0;
}

void refill(dos::FILE* f) {
    f->base += f->len;
    f->pos = f->len = 0;
    dos::REGS r{};
    r.h.ah = kRead;
    r.x.bx = f->handle;
    r.x.cx = kBufferSize;
    if (dos::rt::dos_call_buf(r, f->buf)) f->len = r.x.ax;
}

int next_byte(dos::FILE* f) {
    if (f->pos == f->len) refill(f);
    if (f->pos == f->len) return -1;
    return static_cast<unsigned char>(f->buf[f->pos++]);
}

void put_byte(dos::FILE* f, char c) {
    if (f->pos == kBufferSize) flush(f);
    f->buf[f->pos++] = c;
}

// The text ends at a Ctrl-Z: the stream stands at the end of the file.
void stop_at_end(dos::FILE* f) {
    int32_t end = f->base + f->len;
    seek_to(f, 0, kFromEnd, end);
    f->base = end;
    f->pos = f->len = 0;
}

}  // namespace

namespace dos {

FILE* fopen(const char* name, const char* mode) {
    bool write = mode[0] == 'w';
    if ((!write && mode[0] != 'r') || mode[1] != 0) return nullptr;
    FILE* f = nullptr;
    for (FILE& s : streams)
        if (!s.open) {
            f = &s;
            break;
        }
    if (!f) return nullptr;
    REGS r{};
    r.h.ah = write ? kCreate : kOpen;
    r.h.al = kReadAccess;
    r.x.cx = 0;  // a new file gets no attributes
    if (!rt::dos_call_buf(r, const_cast<char*>(name))) return nullptr;
    f->open = true;
    f->writing = write;
    f->failed = false;
    f->handle = r.x.ax;
    f->base = 0;
    f->len = f->pos = 0;
    return f;
}

char* fgets(char* buf, int n, FILE* f) {
    if (n <= 0 || f->writing) return nullptr;
    int len = 0;
    while (len < n - 1) {
        int c = next_byte(f);
        if (c < 0) break;
        if (c == kCtrlZ) {
            stop_at_end(f);
            break;
        }
        if (c == '\r') {
            int after = next_byte(f);
            if (after == '\n') c = '\n';
            else if (after >= 0) --f->pos;
        }
        buf[len++] = char(c);
        if (c == '\n') break;
    }
    buf[len] = 0;
    return len > 0 || n == 1 ? buf : nullptr;
}

int fputs(const char* text, FILE* f) {
    if (!f->writing) return -1;
    bool failed_before = f->failed;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') put_byte(f, '\r');
        put_byte(f, *p);
    }
    return f->failed && !failed_before ? -1 : 0;
}

int fseek(FILE* f, long offset, int whence) {
    flush(f);
    int32_t target = int32_t(offset);
    if (whence == seek_cur) target += ftell(f);
    else if (whence == seek_end) {
        int32_t end;
        if (!seek_to(f, 0, kFromEnd, end)) return -1;
        target += end;
    }
    if (target < 0) return -1;
    int32_t at;
    if (!seek_to(f, target, kFromStart, at)) return -1;
    f->base = at;
    f->len = f->pos = 0;
    return 0;
}

long ftell(FILE* f) { return long(f->base) + f->pos; }

void rewind(FILE* f) { fseek(f, 0, seek_set); }

int fclose(FILE* f) {
    if (!f || !f->open) return -1;
    flush(f);
    REGS r{};
    r.h.ah = kClose;
    r.x.bx = f->handle;
    bool closed = rt::dos_call(r);
    f->open = false;
    return closed && !f->failed ? 0 : -1;
}

int remove(const char* name) {
    REGS r{};
    r.h.ah = kDelete;
    return rt::dos_call_buf(r, const_cast<char*>(name)) ? 0 : -1;
}

}  // namespace dos

namespace dos::rt {

void flush_all_streams(void) {
    for (FILE& s : streams)
        if (s.open) flush(&s);
}

void close_all_streams(void) {
    for (FILE& s : streams)
        if (s.open) fclose(&s);
}

}  // namespace dos::rt
