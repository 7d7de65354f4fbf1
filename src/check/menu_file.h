// The files the check reads as the menu reads them (MENU.DAT, menu.hlp): only
// a regular file of a size the menu's signed 32-bit length can hold. Anything
// else (a directory, a FIFO, a device, a link to /dev/zero) is refused
// without a wait and without reading a byte of it.
#pragma once
#include <cstdint>
#include <string>

namespace check {

constexpr int64_t kMaxMenuFileBytes = INT32_MAX;

struct MenuFile {
    enum Kind { regular, missing, unreadable, not_regular, too_large } kind = missing;
    std::string what;    // not_regular: "ein Verzeichnis", "eine benannte Pipe (FIFO)", ...
    std::string target;  // where a symbolic link leads ("" for none)
    int64_t size = 0;
};

// What the entry at host path `path` is.
MenuFile look_at(const std::string& path);

// The bytes of the regular file at `path`, at most kMaxMenuFileBytes of them;
// false, `bytes` empty, for anything else.
bool read_menu_file(const std::string& path, std::string& bytes);

}  // namespace check
