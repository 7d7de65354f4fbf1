// DOS text streams over host files: CR LF written for a line break, CR LF or a
// bare LF read as one, Ctrl-Z ends the text, positions are byte offsets.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <set>

#include "pc/machine.h"

namespace dos {

struct FILE {
    std::FILE* host;
};

}  // namespace dos

namespace pc {
namespace {

constexpr int kCtrlZ = 0x1A;
std::set<dos::FILE*>& open_streams() {
    static std::set<dos::FILE*> s;
    return s;
}

}  // namespace

void close_all_streams() {
    for (dos::FILE* f : open_streams()) {
        std::fclose(f->host);
        delete f;
    }
    open_streams().clear();
}

}  // namespace pc

namespace dos {

FILE* fopen(const char* name, const char* mode) {
    bool write = mode[0] == 'w';
    if (!write && mode[0] != 'r') pc::fault("stream mode \"%s\" is not offered", mode);
    std::string path = pc::host_path(name, write);
    struct stat st;
    // A directory opens on the host, but DOS has no stream on it.
    if (path.empty() || (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return nullptr;
    std::FILE* host = std::fopen(path.c_str(), write ? "wb" : "rb");
    if (!host) return nullptr;
    FILE* f = new FILE{host};
    pc::open_streams().insert(f);
    return f;
}

char* fgets(char* buf, int n, FILE* f) {
    if (n <= 0) return nullptr;
    int len = 0;
    while (len < n - 1) {
        int c = std::fgetc(f->host);
        if (c == EOF) break;
        if (c == pc::kCtrlZ) {
            std::fseek(f->host, 0, SEEK_END);  // the text ends here: nothing after it is read
            break;
        }
        if (c == '\r') {
            int next = std::fgetc(f->host);
            if (next == '\n') c = '\n';
            else if (next != EOF) std::ungetc(next, f->host);
        }
        buf[len++] = char(c);
        if (c == '\n') break;
    }
    buf[len] = 0;
    return len > 0 || n == 1 ? buf : nullptr;
}

int fputs(const char* text, FILE* f) {
    for (const char* p = text; *p; ++p) {
        if (*p == '\n' && std::fputc('\r', f->host) == EOF) return -1;
        if (std::fputc(*p, f->host) == EOF) return -1;
    }
    return 0;
}

int fseek(FILE* f, long offset, int whence) {
    int w = whence == seek_end ? SEEK_END : whence == seek_cur ? SEEK_CUR : SEEK_SET;
    return std::fseek(f->host, offset, w) == 0 ? 0 : -1;
}

long ftell(FILE* f) { return std::ftell(f->host); }
void rewind(FILE* f) { std::rewind(f->host); }

int fclose(FILE* f) {
    if (!f) return -1;
    pc::open_streams().erase(f);
    int rc = std::fclose(f->host);
    delete f;
    return rc == 0 ? 0 : -1;
}

int remove(const char* name) {
    std::string path = pc::host_path(name, false);
    return path.empty() ? -1 : (std::remove(path.c_str()) == 0 ? 0 : -1);
}

}  // namespace dos
