// Spoils the live state file named by PC_STATE, as any process of the user
// could: "state_poke FIELD VALUE" writes VALUE into one field of the file,
// "state_poke mode OCTAL" changes the file's mode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pc/state.h"

namespace {

struct Field {
    const char* name;
    size_t offset, size;
};

const Field kFields[] = {
    {"keyboard.head", offsetof(pc::State, keyboard.head), sizeof(pc::State::keyboard.head)},
    {"keyboard.count", offsetof(pc::State, keyboard.count), sizeof(pc::State::keyboard.count)},
    {"kept_mouse.count", offsetof(pc::State, kept_mouse.count), sizeof(pc::State::kept_mouse.count)},
    {"depth", offsetof(pc::State, depth), sizeof(pc::State::depth)},
    {"batch_depth", offsetof(pc::State, batch_depth), sizeof(pc::State::batch_depth)},
};

}  // namespace

int main(int argc, char** argv) {
    const char* path = std::getenv("PC_STATE");
    if (argc != 3 || !path) return 2;
    if (std::strcmp(argv[1], "mode") == 0) return chmod(path, mode_t(std::strtol(argv[2], nullptr, 8))) == 0 ? 0 : 1;
    long long value = std::strtoll(argv[2], nullptr, 10);
    for (const Field& f : kFields) {
        if (std::strcmp(argv[1], f.name) != 0) continue;
        int fd = open(path, O_WRONLY);
        if (fd < 0) return 1;
        // The low bytes of the value, as the field holds it on this little-endian host.
        bool written = pwrite(fd, &value, f.size, off_t(f.offset)) == ssize_t(f.size);
        close(fd);
        return written ? 0 : 1;
    }
    std::fprintf(stderr, "state_poke: no field %s\n", argv[1]);
    return 2;
}
