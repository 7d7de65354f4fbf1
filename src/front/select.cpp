// Chooses this program's front-end from the machine's options.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "front/frontend.h"
#include "front/replay.h"
#include "front/terminal.h"
#include "pc/session.h"

namespace front {
namespace {

Frontend* g_current = nullptr;

Frontend* make_replay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "emulated PC: cannot read the replay script %s\n", path.c_str());
        pc::stop_program(pc::kExitMachineFault);
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<Step> steps;
    std::string error;
    if (!parse_script(text.str(), steps, error)) {
        std::fprintf(stderr, "emulated PC: replay script %s, %s\n", path.c_str(), error.c_str());
        pc::stop_program(pc::kExitMachineFault);
    }
    return new Replay(std::move(steps), pc::options().dump);
}

}  // namespace

Frontend& current() {
    if (!g_current) {
        const std::string& script = pc::options().script;
        g_current = script.empty() ? make_terminal() : make_replay(script);
    }
    return *g_current;
}

void set_current(Frontend* f) { g_current = f; }

}  // namespace front
