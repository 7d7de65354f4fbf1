#include "shell/batch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"
#include "pc/dos/handover_kept.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/text.h"
#include "shell/dos_files.h"

namespace shell {
namespace {

constexpr uint64_t kTextEnded = UINT64_MAX;  // an offset behind a Ctrl-Z
// A file changed this shortly before it was read may change again and keep
// its stamp. That is within one step of the file system's clock: coarse
// kernel ticks, two seconds on FAT. So its text is read again for the next
// line.
constexpr time_t kSettledSeconds = 2;

bool same_time(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// The stamp of the file at `path`, opened (not just looked up) so that a
// network file system checks it with the server; false when it cannot be.
bool stamp_of(const std::string& path, FileStamp& stamp, bool& regular) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    bool known = fstat(fd, &st) == 0;
    close(fd);
    if (!known) return false;
    stamp = FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
    regular = S_ISREG(st.st_mode);
    return true;
}

// Brings `kept` up to the file as it is now; false when it cannot be read.
bool current_text(const std::string& path, BatchText& kept) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    FileStamp stamp;
    bool regular = false;
    if (!stamp_of(path, stamp, regular)) return false;
    if (kept.settled && stamp == kept.stamp) return true;
    kept.settled = false;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::string bytes;
    bool read = pc::read_to_end(f, bytes);
    std::fclose(f);
    if (!read) return false;
    // A restricted session's hand-over must be what the menu wrote (pc/dos/handover_kept.h).
    if (pc::keeping_handovers() && pc::is_handover_name(pc::host_base_name(path))) pc::check_handover(path, bytes);
    kept.lacking.clear();
    kept.utf8 = !pc::read_as_is(path) && pc::utf8_as_cp437(bytes, kept.text, &kept.lacking);
    if (!kept.utf8) kept.text = std::move(bytes);
    kept.stamp = stamp;
    // Any later write gives the file a modification time after `now`, which
    // differs from one this much older.
    kept.settled = regular && stamp.modified.tv_sec + kSettledSeconds < now.tv_sec;
    return true;
}

}  // namespace

bool FileStamp::operator==(const FileStamp& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && same_time(modified, o.modified) &&
           same_time(changed, o.changed);
}

BatchRead read_batch_line(const std::string& path, uint64_t& offset, std::string& line, BatchText& kept) {
    line.clear();
    if (!current_text(path, kept)) return BatchRead::missing;
    const std::string& text = kept.text;
    if (offset == kTextEnded || offset >= text.size()) return BatchRead::end;
    bool any = false;
    uint64_t start = offset;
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
    if (!kept.lacking.empty()) pc::keep_read_line(pc::line_of_text(text, start, start + line.size(), kept.lacking));
    return BatchRead::line;
}

}  // namespace shell
