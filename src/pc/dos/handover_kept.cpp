/*
 * Keeps one record per hand-over file in the PC's state: path, text, size and entry. keep_handover
 * fills the record, and check_handover later compares bytes read from disk with it, ending the
 * session through forged_handover on any difference. A record counts as present only while its
 * path is non-empty, so that field is cleared first and set last.
 */
#include "pc/dos/handover_kept.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstring>

#include "pc/core/restricted.h"
#include "pc/core/state.h"
#include "pc/core/state_bounds.h"
#include "pc/dos/directories.h"
#include "pc/dos/handover_files.h"

namespace pc {
namespace {

// The slot of `name`, as kHandoverNames orders them; -1 for another name.
int slot_of(const std::string& name) {
    // The index found here also picks the slot in restricted.kept, so both arrays must keep the
    // same order.
    for (int i = 0; i < 2; ++i)
        if (strcasecmp(name.c_str(), kHandoverNames[i]) == 0) return i;
    return -1;
}

KeptHandover* kept_for(const std::string& name) {
    int i = slot_of(name);
    return i < 0 ? nullptr : &state().restricted.kept[i];
}

// A field of the state as a string: never past its end, whatever it holds.
std::string field_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string kept_path(const KeptHandover& k) { return field_text(k.path, sizeof k.path); }

}  // namespace

bool keeping_handovers() { return restricted(); }

bool keep_handover(const std::string& name, const std::string& path, const std::string& text) {
    KeptHandover* k = kept_for(name);
    // A refusal here comes before anything is touched, so an earlier record survives it. The path
    // must be shorter than its field, which leaves a closing zero.
    if (!k || path.size() >= sizeof k->path || text.size() > size_t(kKeptHandoverBytes)) return false;
    std::memset(k->path, 0, sizeof k->path);
    std::memcpy(k->text, text.data(), text.size());
    k->size = uint32_t(text.size());
    const RestrictedState& r = state().restricted;
    // Copies the session's entry as it is now, so a later change there does not alter what this
    // text belongs to.
    std::memcpy(k->entry, r.entry, sizeof k->entry);
    std::memcpy(k->path, path.data(), path.size());
    return true;
}

void forget_handover(const std::string& name) {
    // Text and size stay behind, but with an empty path check_handover matches no real path
    // against them.
    if (KeptHandover* k = kept_for(name)) std::memset(k->path, 0, sizeof k->path);
}

std::string kept_handover_path(const std::string& name) {
    const KeptHandover* k = kept_for(name);
    return k ? kept_path(*k) : "";
}

std::string kept_handover_entry(const std::string& name) {
    const KeptHandover* k = kept_for(name);
    return k && !kept_path(*k).empty() ? field_text(k->entry, sizeof k->entry) : "";
}

size_t kept_handover_limit() { return size_t(kKeptHandoverBytes); }

void check_handover(const std::string& path, const std::string& bytes) {
    const KeptHandover* k = kept_for(host_base_name(path));
    // Paths are compared as strings: another spelling of the same file's path counts as forged.
    if (!k || kept_path(*k) != path) forged_handover(path);
    uint32_t size = within(k->size, kKeptSizeBound);
    if (bytes.size() != size || std::memcmp(bytes.data(), k->text, size) != 0) forged_handover(path);
}

void forged_handover(const std::string& path) {
    std::string name = host_base_name(path);
    int i = slot_of(name);
    log_event("refused", {{"reason", "handover-mismatch"}, {"file", i < 0 ? name : kHandoverNames[i]}});
    end_restricted_session("fault", 1);
}

bool read_handover_bytes(const std::string& path, std::string& bytes) {
    // O_NONBLOCK keeps the open from hanging on a FIFO put at this path; the S_ISREG test then
    // turns it away.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    bytes.clear();
    char buf[4096];
    // One byte more than is ever kept tells a longer file from a kept one.
    for (ssize_t n = 1; ok && n > 0 && bytes.size() <= size_t(kKeptHandoverBytes);) {
        n = read(fd, buf, sizeof buf);
        if (n < 0 && errno != EINTR) ok = false;
        if (n > 0) bytes.append(buf, size_t(n));
    }
    close(fd);
    return ok;
}

}  // namespace pc
