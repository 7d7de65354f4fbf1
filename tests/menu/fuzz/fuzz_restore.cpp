// libFuzzer target for the reading of MENU_OPT.DAT: whatever the file holds,
// a saved path is either refused or keeps every value inside pfad, menuber,
// startzeile and the screen.
#include <cstdint>
#include <cstring>
#include <string>

#include "menu/launch.h"
#include "menu/state.h"
#include "pc/core/options.h"
#include "pc/hardware/power_on.h"
#include "pc/seam.h"
#include "tests/support/memory_file.h"

namespace {

bool inside(int v, int low, int high) { return v >= low && v <= high; }

void check(const SavedPath& s) {
    bool sound = inside(s.row, 0, 24) && inside(s.level, 0, kMaxLevels - 1) &&
                 inside(s.col, 0, s.level < 3 ? s.level : 3);
    for (int i = 0; i <= kColumns; ++i) sound = sound && inside(s.tops[i], 0, 23);
    for (int i = 0; i < kHiddenRows; ++i) sound = sound && inside(s.anchors[i], 0, 23);
    for (int i = 0; sound && i <= s.level; ++i) {
        size_t len = strnlen(s.names[i], kNameSize);
        sound = len >= 1 && len <= size_t(kNameMax);
    }
    if (!sound || std::strcmp(s.names[0], kRootName) != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    pc::reset_machine(pc::Options{});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const testing_pc::MemoryFile saved("MENU_OPT.DAT");
    saved.fill(data, size);
    dos::FILE* f = dos::fopen(saved.path().c_str(), "r");
    if (!f) __builtin_trap();
    SavedPath s;
    std::memset(&s, 0xA5, sizeof s);
    if (readsavedpath(f, s)) check(s);
    dos::fclose(f);
    return 0;
}
