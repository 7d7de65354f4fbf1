// The menu programs run as a user would start them, through the replay
// front-end, in a home directory holding a copy of a fixture MENU.DAT.
#pragma once
#include <string>
#include <vector>

#include "tests/support/pc_test.h"

namespace menu_test {

// A temporary home directory with the fixture's MENU.DAT, optionally as the
// subdirectory MENU of a temporary drive root.
class Home {
public:
    explicit Home(const std::string& fixture, bool under_drive_root = false);
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    bool has(const std::string& name) const;
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;
    // Runs a program of the build's bin folder here.
    testing_pc::RunResult run(const std::string& program, const std::vector<std::string>& args,
                              const std::string& script, std::vector<std::string> env = {}) const;

private:
    testing_pc::TempDir dir_;
    std::string path_;
    bool rooted_;
};

}  // namespace menu_test
