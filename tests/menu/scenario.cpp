#include "tests/menu/scenario.h"

#include <filesystem>
#include "tests/menu/menu_fixture.h"
#include "tests/support/files.h"

namespace menu_test {

Home::Home(const std::string& fixture, bool under_drive_root) : rooted_(under_drive_root) {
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
    if (rooted_) env.push_back("PC_ROOT=" + dir_.path());
    return testing_pc::run_program(program, args, script, path_, env);
}

std::ostream& operator<<(std::ostream& o, const Bar& b) { return o << "bar at " << b.row << "," << b.col; }

Bar bar_of(const std::string& dump) {
    std::istringstream in(dump);
    std::string line;
    while (std::getline(in, line) && line != "--- attributes ---") {}
    std::string bar;
    for (int i = 0; i < 18; ++i) bar += "20";
    for (int r = 0; r < 25 && std::getline(in, line); ++r) {
        size_t at = line.find(bar);
        if (at != std::string::npos && at % 2 == 0) return {r, int(at / 2) - 1};
    }
    return {};
}

std::string pointer_of(const std::string& dump) {
    size_t at = dump.find("\npointer ");
    if (at == std::string::npos) return "";
    size_t eol = dump.find('\n', at + 1);
    return dump.substr(at + 9, eol - at - 9);
}

}  // namespace menu_test
