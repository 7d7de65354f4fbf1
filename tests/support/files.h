// Whole host files as bytes, for tests that set up what a program reads and
// check what it wrote.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

namespace testing_pc {

// The file's bytes; empty when it cannot be opened.
inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same, but "<missing>" when the file cannot be opened, so that a
// comparison tells a missing file from an empty one.
inline std::string read_file_or_missing(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file holds exactly these bytes afterwards.
inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace testing_pc
