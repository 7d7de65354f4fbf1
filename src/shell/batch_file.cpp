#include "shell/batch_file.h"

#include "pc/dos_text.h"
#include "shell/dos_files.h"

namespace shell {
namespace {

constexpr uint64_t kTextEnded = UINT64_MAX;  // an offset behind a Ctrl-Z

}  // namespace

BatchRead read_batch_line(const std::string& path, uint64_t& offset, std::string& line) {
    line.clear();
    std::string text;  // a UTF-8 batch file as its code page 437 text, offsets into that
    if (!pc::read_dos_text(path, text)) return BatchRead::missing;
    if (offset == kTextEnded || offset >= text.size()) return BatchRead::end;
    bool any = false;
    while (offset < text.size()) {
        char c = text[offset++];
        any = true;
        if (c == kCtrlZ) {
            offset = kTextEnded;
            break;
        }
        if (c == '\n') break;
        if (line.size() < kMaxBatchLine) line += c;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!any || (offset == kTextEnded && line.empty())) return BatchRead::end;
    return BatchRead::line;
}

}  // namespace shell
