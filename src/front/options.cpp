/*
 * Keeps one set of options for the process, which read_options fills from the environment; until
 * then options() returns the defaults.
 */
#include "front/options.h"

#include <cstdlib>
#include <cstring>

#include "pc/session/session.h"

namespace front {
namespace {

Options g_options;

bool env_flag(const char* name) {
    const char* v = std::getenv(name);
    // Unset, empty and exactly "0" mean off; other text, even "00" or "no", means on.
    return v && *v && std::strcmp(v, "0") != 0;
}

std::string env_text(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

}  // namespace

void read_options() {
    pc::anchor_path_variable("PC_SCRIPT");
    pc::anchor_path_variable("PC_DUMP");
    g_options.no_alt_screen = env_flag("PC_NOALTSCREEN");
    g_options.script = env_text("PC_SCRIPT");
    g_options.dump = env_text("PC_DUMP");
}

const Options& options() { return g_options; }

}  // namespace front
