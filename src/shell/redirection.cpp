#include "shell/redirection.h"

#include <fcntl.h>
#include <unistd.h>

#include "pc/machine.h"
#include "shell/dos_files.h"

namespace shell {
namespace {

bool is_null_device(const std::string& name) {
    std::string dir, last;
    split_dos_path(name, dir, last);
    return equals_nocase(last, "nul");
}

}  // namespace

OpenRedirections::~OpenRedirections() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
}

bool OpenRedirections::open(const Redirection& r, Output& screen) {
    if (!r.in.empty()) {
        std::string path = is_null_device(r.in) ? "/dev/null" : pc::host_path(r.in, false);
        in = path.empty() || is_directory(path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0) {
            screen.text("File not found - " + r.in + "\n");
            return false;
        }
    }
    if (!r.out.empty()) {
        std::string path = is_null_device(r.out) ? "/dev/null" : pc::host_path(r.out, true);
        int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (r.append ? O_APPEND : O_TRUNC);
        out = path.empty() || is_directory(path) ? -1 : ::open(path.c_str(), mode, 0644);
        if (out < 0) {
            screen.text("File creation error\n");
            return false;
        }
    }
    return true;
}

}  // namespace shell
