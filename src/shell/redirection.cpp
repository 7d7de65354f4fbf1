/*
 * Turns the names in a Redirection into open descriptors, then picks where a command's output and
 * messages go. OpenRedirections::open has to run first, since CommandOutputs reads the descriptors
 * it leaves. Names of DOS devices are sorted out before any path is looked up, and the descriptors
 * are closed when the OpenRedirections object goes.
 */
#include "shell/redirection.h"

#include <fcntl.h>
#include <unistd.h>

#include "shell/dos_files.h"
#include "shell/paths.h"

namespace shell {
namespace {

Device device_of(const std::string& name, std::string& word) {
    return is_host_path(name) ? host_device_named(name, word) : device_named(name, word);
}

// Opens an output redirection's file as DOS does; -1 with the message on
// `screen` when it cannot be, -2 for the console (as without the redirection).
int open_output(const std::string& name, bool append, Output& screen) {
    std::string word;
    Device d = device_of(name, word);
    if (d == Device::absent) {
        screen.text("Write fault error writing device " + word + "\n");
        return -1;
    }
    // A value of its own, because -1 would make the caller give up the command.
    if (d == Device::console) return -2;
    std::string path = d == Device::nul ? "/dev/null" : redirection_path(name, true);
    int mode = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
    int fd = path.empty() || is_directory(path) ? -1 : ::open(path.c_str(), mode, 0644);
    if (fd < 0) screen.text("File creation error\n");
    return fd;
}

}  // namespace

OpenRedirections::~OpenRedirections() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (err >= 0) close(err);
}

// Files are opened in the order in, out, err, and the first failure stops it: with "< missing >
// list" the file list is neither created nor emptied. What was opened before a failure stays in
// the members for the destructor to close.
bool OpenRedirections::open(const Redirection& r, Output& screen) {
    if (!r.in.empty()) {
        std::string word;
        Device d = device_of(r.in, word);
        if (d == Device::absent) {
            screen.text("Read fault error reading device " + word + "\n");
            return false;
        }
        if (d != Device::console) {  // the console reads as without the redirection
            // The directory test is needed because opening a directory read-only succeeds on the
            // host.
            std::string path = d == Device::nul ? "/dev/null" : redirection_path(r.in, false);
            in = path.empty() || is_directory(path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) {
                screen.text("File not found - " + r.in + "\n");
                return false;
            }
        }
    }
    if (!r.out.empty()) {
        int fd = open_output(r.out, r.append, screen);
        if (fd == -1) return false;
        out = fd;
    }
    if (!r.err.empty()) {
        int fd = open_output(r.err, r.err_append, screen);
        if (fd == -1) return false;
        err = fd;
    }
    // From here on the console looks like no redirection, so callers need only test for >= 0.
    if (out == -2) out = -1;
    if (err == -2) err = -1;
    return true;
}

// messages_ is settled before out_, because ">&2" copies it. With "> f 2>&1" both end up at the
// file f. `out` and `messages` are kept by address and must outlive this object.
CommandOutputs::CommandOutputs(const Redirection& r, const OpenRedirections& files, Output& out, Output& messages)
    : out_file_(files.out), err_file_(files.err) {
    Output& own_out = files.out >= 0 ? static_cast<Output&>(out_file_) : out;
    messages_ = files.err >= 0 ? &err_file_ : r.err_to_out ? &own_out : &messages;
    out_ = r.out_to_err ? messages_ : &own_out;
}

}  // namespace shell
