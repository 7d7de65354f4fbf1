#include "shell/batch_file.h"

#include <cstdio>

namespace shell {
namespace {

constexpr int kCtrlZ = 0x1A;
constexpr uint64_t kTextEnded = UINT64_MAX;  // an offset behind a Ctrl-Z

}  // namespace

BatchRead read_batch_line(const std::string& path, uint64_t& offset, std::string& line) {
    line.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return BatchRead::missing;
    if (offset == kTextEnded || std::fseek(f, long(offset), SEEK_SET) != 0) {
        std::fclose(f);
        return BatchRead::end;
    }
    bool any = false;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        any = true;
        ++offset;
        if (c == kCtrlZ) {
            offset = kTextEnded;
            break;
        }
        if (c == '\n') break;
        if (line.size() < kMaxBatchLine) line += char(c);
    }
    std::fclose(f);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!any || (offset == kTextEnded && line.empty())) return BatchRead::end;
    return BatchRead::line;
}

}  // namespace shell
