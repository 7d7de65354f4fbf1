/*
 * Gives a test a temporary directory with a fixture's MENU.DAT, runs the menu programs there and
 * reads or writes the files around them.
 */
#include "tests/menu/scenario.h"

#include <filesystem>
#include "tests/menu/menu_fixture.h"
#include "tests/support/files.h"

namespace menu_test {

Home::Home(const std::string& fixture, bool under_drive_root) : rooted_(under_drive_root) {
    // file() builds on path_, so path_ is set and its directory made before the copy below.
    path_ = under_drive_root ? dir_.file("MENU") : dir_.path();
    std::filesystem::create_directories(path_);
    std::filesystem::copy_file(fixture_dir(fixture) + "/MENU.DAT", file("MENU.DAT"));
}

bool Home::has(const std::string& name) const { return std::filesystem::exists(file(name)); }

std::string Home::read(const std::string& name) const { return testing_pc::read_file(file(name)); }

void Home::write(const std::string& name, const std::string& content) const {
    testing_pc::write_file(file(name), content);
}

testing_pc::RunResult Home::run(const std::string& program, const std::vector<std::string>& args,
                                const std::string& script, std::vector<std::string> env) const {
    // The root is the directory above MENU. env is a copy, so the caller's list stays as it was.
    if (rooted_) env.push_back("PC_ROOT=" + dir_.path());
    return testing_pc::run_program(program, args, script, path_, env);
}

}  // namespace menu_test
