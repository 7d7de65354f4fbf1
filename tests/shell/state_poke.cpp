// Spoils the live state file named by PC_STATE, as any process of the user
// could: "state_poke FIELD VALUE" writes VALUE into one field of the file,
// "state_poke mode OCTAL" changes the file's mode; a program named after
// them then runs in its place, in the same child of the PC's interpreter.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "front/shared.h"
#include "pc/core/state.h"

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
    {"replay.exhausted", offsetof(pc::State, frontend) + offsetof(front::SharedBlock, replay.exhausted),
     sizeof(front::SharedBlock::replay.exhausted)},
};

bool spoil(const char* path, const char* field, const char* text) {
    if (std::strcmp(field, "mode") == 0) return chmod(path, mode_t(std::strtol(text, nullptr, 8))) == 0;
    long long value = std::strtoll(text, nullptr, 10);
    for (const Field& f : kFields) {
        if (std::strcmp(field, f.name) != 0) continue;
        int fd = open(path, O_WRONLY);
        if (fd < 0) return false;
        // The low bytes of the value, as the field holds it on this little-endian host.
        bool written = pwrite(fd, &value, f.size, off_t(f.offset)) == ssize_t(f.size);
        close(fd);
        return written;
    }
    std::fprintf(stderr, "state_poke: no field %s\n", field);
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const char* path = std::getenv("PC_STATE");
    if (argc < 3 || !path) return 2;
    if (!spoil(path, argv[1], argv[2])) return 1;
    if (argc == 3) return 0;
    execvp(argv[3], argv + 3);
    return 127;
}
