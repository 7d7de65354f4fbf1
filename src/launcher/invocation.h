// How the launcher was called: restricted or not, and as a login shell
// (argv[0] starting with '-', as login, sshd and su - start a shell).
// `rmenu` is restricted however it is called; `menu` is restricted when its
// own name says rmenu (an administrator's link) or with --restricted, which
// the command line handles. A name can make the launcher restricted, never
// the other way round.
#pragma once
#include <string>

namespace launcher {

struct Invocation {
    bool restricted = false;
    bool login = false;
    std::string program;  // for messages: "rmenu" or "menu"
};

// `argv0` may be null (a program started with an empty argument list).
Invocation invocation_of(const char* argv0, bool always_restricted);

}  // namespace launcher
