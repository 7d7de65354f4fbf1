// Small file systems of their own for tests that fill a disk or need one
// that cannot be written: a tmpfs in a mount namespace of the test process,
// entered as root or, for another user, as root of a user namespace. Each
// test runs in a process of its own under ctest, so the namespace ends with
// the test; the mounts are undone before their directories are removed.
#pragma once
#include <string>

#include "tests/support/pc_test.h"

namespace shell_test {

// Enters the mount namespace (once per process); false, with the reason,
// where neither root nor a user namespace is at hand.
bool enter_scratch_namespace(std::string& why);

class ScratchFs {
public:
    // A tmpfs of `bytes` mounted on a fresh directory; check mounted().
    explicit ScratchFs(size_t bytes);
    ~ScratchFs();
    ScratchFs(const ScratchFs&) = delete;
    ScratchFs& operator=(const ScratchFs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // Fills the file system with a file "filler" until it is full, then
    // gives `free_pages` pages of it back.
    void fill(size_t free_pages);
    // Mounts it read-only: nobody writes there any more, root neither.
    bool make_read_only();

private:
    testing_pc::TempDir dir_;
    bool mounted_ = false;
    std::string why_;
};

size_t page_size();

}  // namespace shell_test
