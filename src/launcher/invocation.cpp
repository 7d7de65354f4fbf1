/*
 * Strips argv[0] down to a base name, so that "-/usr/bin/rmenu" gives a login and a restricted
 * call.
 */
#include "launcher/invocation.h"

namespace launcher {

Invocation invocation_of(const char* argv0, bool always_restricted) {
    Invocation inv;
    std::string name = argv0 ? argv0 : "";
    inv.login = !name.empty() && name[0] == '-';
    // With the dash left on, "-rmenu" would not match below.
    if (inv.login) name.erase(0, 1);
    size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    inv.restricted = always_restricted || name == "rmenu";
    inv.program = inv.restricted ? "rmenu" : "menu";
    return inv;
}

}  // namespace launcher
