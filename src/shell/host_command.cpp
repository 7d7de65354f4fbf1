#include "shell/host_command.h"

#include <cstdlib>

#include "pc/session.h"

namespace shell {

void put_programs_on_path(const std::string& bin_dir) {
    if (bin_dir.empty()) return;
    const char* old = std::getenv("PATH");
    std::string path = old ? old : "";
    if ((":" + path + ":").find(":" + bin_dir + ":") != std::string::npos) return;
    setenv("PATH", (path.empty() ? bin_dir : bin_dir + ":" + path).c_str(), 1);
}

int run_host_command(const std::string& line, int in, int out) {
    return pc::run_child({"/bin/sh", "-c", line}, pc::ChildIo{in, out});
}

}  // namespace shell
