/*
 * Puts the calling process into a mount namespace of its own and mounts each tmpfs on a temporary
 * directory there. The namespace is tried once and its outcome kept in function statics, so a
 * later call returns the first result and reason. When the namespace or the mount fails, mounted_
 * stays false, why_ holds the reason and the destructor unmounts nothing.
 */
#include "tests/shell/scratch_fs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

namespace shell_test {
namespace {

bool write_proc(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    out.flush();
    return bool(out);
}

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

bool enter(std::string& why) {
    if (geteuid() == 0) {
        if (unshare(CLONE_NEWNS) != 0) return why = failed("unshare(CLONE_NEWNS)"), false;
    } else {
        // Read before unshare: in the new user namespace the ids show as the overflow id until the
        // maps are written.
        uid_t uid = geteuid();
        gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return why = failed("unshare(CLONE_NEWUSER)"), false;
        // The order matters: the kernel refuses an unprivileged gid_map until setgroups is denied.
        if (!write_proc("/proc/self/setgroups", "deny") ||
            !write_proc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !write_proc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return why = "the user namespace's id maps cannot be written", false;
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return why = failed("mount --make-rprivate /"), false;
    return true;
}

}  // namespace

bool enter_scratch_namespace(std::string& why) {
    static int state = 0;  // 0 not tried, 1 entered, -1 failed
    static std::string reason;
    if (state == 0) state = enter(reason) ? 1 : -1;
    why = reason;
    return state == 1;
}

size_t page_size() { return size_t(sysconf(_SC_PAGESIZE)); }

ScratchFs::ScratchFs(size_t bytes) {
    if (!enter_scratch_namespace(why_)) return;
    std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
    if (mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why_ = failed("mount -t tmpfs");
        return;
    }
    mounted_ = true;
}

ScratchFs::~ScratchFs() {
    // This body runs before dir_ is destroyed; MNT_DETACH works even while a file there is open.
    if (mounted_) umount2(dir_.path().c_str(), MNT_DETACH);
}

void ScratchFs::fill(size_t free_pages) {
    std::string filler = file("filler");
    int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return;
    std::vector<char> page(page_size(), 'x');
    off_t size = 0;
    while (write(fd, page.data(), page.size()) == ssize_t(page.size())) size += off_t(page.size());
    // Size counts whole pages written: with 16 written and free_pages 2, the file is cut to 14.
    off_t keep = size - off_t(free_pages * page.size());
    if (ftruncate(fd, keep < 0 ? 0 : keep) != 0) why_ = failed("ftruncate");
    close(fd);
}

bool ScratchFs::make_read_only() {
    if (!mounted_) return false;
    if (mount(nullptr, dir_.path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0) return true;
    why_ = failed("mount -o remount,ro");
    return false;
}

}  // namespace shell_test
