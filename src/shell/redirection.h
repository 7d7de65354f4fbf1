// The files a command's redirections name, opened as DOS opens them.
#pragma once
#include <string>

#include "shell/command_line.h"
#include "shell/console.h"

namespace shell {

// The descriptors of one command's redirections (-1: none), closed with it.
class OpenRedirections {
public:
    OpenRedirections() = default;
    OpenRedirections(const OpenRedirections&) = delete;
    OpenRedirections& operator=(const OpenRedirections&) = delete;
    ~OpenRedirections();
    // Opens what `r` names (paths.h): "< name" must exist; "> name" is
    // created (a new DOS name gets the upper-case name) or emptied, ">> name"
    // appended to; "2> name" and "2>> name" the same for the messages. NUL is
    // the null device, CON the screen and keyboard (as without the
    // redirection); PRN, AUX, COMn and LPTn have nothing attached and fail.
    // On failure the message goes to `screen`.
    bool open(const Redirection& r, Output& screen);
    int in = -1;
    int out = -1;
    int err = -1;
};

// The output and the messages of one command: its redirections' files where
// it has them, else the defaults it was given ("2>&1" and ">&2" resolved).
class CommandOutputs {
public:
    CommandOutputs(const Redirection& r, const OpenRedirections& files, Output& out, Output& messages);
    Output& out() { return *out_; }
    Output& messages() { return *messages_; }

private:
    FileOutput out_file_, err_file_;
    Output* out_;
    Output* messages_;
};

}  // namespace shell
