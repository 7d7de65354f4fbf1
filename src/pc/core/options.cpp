/*
 * Turns environment variables into an Options value and keeps the one in force. Reading installs
 * nothing: options() returns the defaults until use_options is called.
 */
#include "pc/core/options.h"

#include <cstdlib>
#include <cstring>

namespace pc {
namespace {

Options g_options;

bool env_flag(const char* name) {
    const char* v = std::getenv(name);
    // Unset, empty and "0" mean off; any other text, even "no", means on.
    return v && *v && std::strcmp(v, "0") != 0;
}

std::string env_text(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

}  // namespace

Options options_from_environment() {
    Options o;
    o.mono = env_flag("PC_MONO");
    o.no_mouse = env_flag("PC_NOMOUSE");
    o.root = env_text("PC_ROOT", "/");
    o.screen = env_text("PC_SCREEN", "");
    o.no_utf8 = env_flag("PC_NOUTF8");
    return o;
}

const Options& options() { return g_options; }
void use_options(const Options& opts) { g_options = opts; }

}  // namespace pc
