/*
 * Builds the front-end a program runs with: a Replay when the options hold a script path, the
 * terminal when that path is empty. Each program reads and parses the script itself, while its
 * place in the script comes from the shared state.
 */
#include "front/select.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "front/options.h"
#include "front/replay.h"
#include "front/shared.h"
#include "front/terminal.h"
#include "pc/core/fault.h"
#include "pc/core/frontend.h"
#include "pc/core/whole_files.h"

namespace front {
namespace {

pc::Frontend* make_replay(const std::string& path) {
    // A program started after the script ran out (by a host shell that went
    // on) stops before it does anything.
    if (shared().replay.exhausted) pc::stop_program(kExitScriptEnd);
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        std::fprintf(stderr, "emulated PC: cannot read the replay script %s\n", path.c_str());
        pc::stop_program(pc::kExitMachineFault);
    }
    std::string text;
    pc::read_all(fd, text);
    close(fd);
    std::vector<Step> steps;
    std::string error;
    // The whole script is parsed before a Replay exists, so a bad line stops the program before
    // the first step is played.
    if (!parse_script(text, steps, error)) {
        std::fprintf(stderr, "emulated PC: replay script %s, %s\n", path.c_str(), error.c_str());
        pc::stop_program(pc::kExitMachineFault);
    }
    return new Replay(std::move(steps), options().dump);
}

}  // namespace

pc::Frontend* make_frontend() {
    const std::string& script = options().script;
    return script.empty() ? make_terminal() : make_replay(script);
}

}  // namespace front
