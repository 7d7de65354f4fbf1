// Spoils the live state handed down in PC_STATE, as any process of the user
// could: "state_poke FIELD VALUE" writes VALUE into one field of the state,
// "state_poke mode OCTAL" changes its mode, "state_poke size BYTES" and
// "state_poke path-size BYTES" change its size through the descriptor and
// through its path in /proc. A program named after them then runs in its
// place, in the same child of the PC's interpreter.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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
    {"kept.lines.last.original_bytes", offsetof(pc::State, kept.lines[pc::kKeptLines - 1].original_bytes),
     sizeof(pc::KeptLineState::original_bytes)},
    {"replay.exhausted", offsetof(pc::State, frontend) + offsetof(front::SharedBlock, replay.exhausted),
     sizeof(front::SharedBlock::replay.exhausted)},
};

bool spoil(int fd, const char* field, const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    if (std::strcmp(field, "mode") == 0) return fchmod(fd, mode_t(std::strtol(text, nullptr, 8))) == 0;
    if (std::strcmp(field, "size") == 0) return ftruncate(fd, off_t(value)) == 0;
    if (std::strcmp(field, "path-size") == 0)
        return truncate(("/proc/self/fd/" + std::to_string(fd)).c_str(), off_t(value)) == 0;
    for (const Field& f : kFields) {
        if (std::strcmp(field, f.name) != 0) continue;
        // The low bytes of the value, as the field holds it on this little-endian host.
        return pwrite(fd, &value, f.size, off_t(f.offset)) == ssize_t(f.size);
    }
    errno = EINVAL;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    const char* handed_down = std::getenv("PC_STATE");
    int folder = -1, state = -1;
    if (argc < 3 || !handed_down || std::sscanf(handed_down, "%d:%d:", &folder, &state) != 2) return 2;
    if (!spoil(state, argv[1], argv[2])) {
        std::fprintf(stderr, "state_poke: %s %s: %s\n", argv[1], argv[2], std::strerror(errno));
        return 1;
    }
    if (argc == 3) return 0;
    execvp(argv[3], argv + 3);
    return 127;
}
