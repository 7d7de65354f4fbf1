/*
 * Compiles terminfo source with tic into a fresh temporary folder and points this process's
 * TERMINFO at it. The destructor puts the former value back, or unsets the variable if there was
 * none, and deletes the folder.
 */
#include "tests/terminal/own_terminfo.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace terminal_test {

// A trailing `@` cancels a capability, and it has to stand before the `use=` that would bring it
// in.
const char kXtermsLackingErases[] =
    "xterm-nobce|xterm-256color without bce,\n"
    "\tbce@, use=xterm-256color,\n"
    "xterm-noech|xterm-256color without ech,\n"
    "\tech@, use=xterm-256color,\n"
    "xterm-noerase|xterm-256color without bce and ech,\n"
    "\tbce@, ech@, use=xterm-256color,\n"
    "xterm-wraps|xterm-256color wrapping at once at the last column,\n"
    "\txenl@, use=xterm-256color,\n";

OwnTerminfo::OwnTerminfo(const std::string& source) {
    std::string pattern = (std::filesystem::temp_directory_path() / "terminfo.XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for terminfo entries");
    dir_ = pattern;
    std::string entries = dir_ + "/entries.src";
    // The unnamed stream closes at the end of this statement, so the text is on disk before tic
    // reads it.
    std::ofstream(entries) << source;
    std::string command = "tic -x -o '" + dir_ + "' '" + entries + "' 2>&1";
    if (std::system(command.c_str()) != 0) {
        // No destructor runs for an object whose constructor throws.
        std::filesystem::remove_all(dir_);
        throw std::runtime_error("tic failed: " + command);
    }
    if (const char* v = std::getenv("TERMINFO")) {
        had_ = true;
        saved_ = v;
    }
    setenv("TERMINFO", dir_.c_str(), 1);
}

OwnTerminfo::~OwnTerminfo() {
    if (had_)
        setenv("TERMINFO", saved_.c_str(), 1);
    else
        unsetenv("TERMINFO");
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

}  // namespace terminal_test
