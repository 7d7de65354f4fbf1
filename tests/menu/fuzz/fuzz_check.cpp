// libFuzzer target for `menu --check`: any bytes as MENU.DAT are checked
// without a fault, every finding says something, and in a file without NUL
// bytes it names the file as a whole or one of its lines. (A NUL ends the
// text a line read gives, so the reader takes the rest of an 80-character
// piece that holds one for a line of its own.)
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "check/check.h"
#include "tests/support/memory_file.h"

namespace {

// One folder for the run, in memory where the host has a tmpfs, removed when
// the run ends (kept alive past the static destructors, which run before that).
const std::string& home() {
    static const std::string* dir = [] {
        std::string tmpl = testing_pc::memory_folder_parent() + "/fuzz-check-XXXXXX";
        auto* made = new std::string(mkdtemp(tmpl.data()));
        std::atexit([] { std::filesystem::remove_all(home()); });
        return made;
    }();
    return *dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen((home() + "/MENU.DAT").c_str(), "wb");
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    long lines = std::count(data, data + size, '\n') + 1;
    bool text = std::find(data, data + size, 0) == data + size;
    for (const check::Finding& finding : check::check_home(home(), Edition::restarting)) {
        if (finding.line < 0 || finding.text.empty()) __builtin_trap();
        if (text && finding.line > lines) __builtin_trap();
    }
    return 0;
}
