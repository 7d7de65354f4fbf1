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

}  // namespace

OpenRedirections::~OpenRedirections() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
}

bool OpenRedirections::open(const Redirection& r, Output& screen) {
    if (!r.in.empty()) {
        std::string word;
        Device d = device_of(r.in, word);
        if (d == Device::absent) {
            screen.text("Read fault error reading device " + word + "\n");
            return false;
        }
        if (d != Device::console) {  // the console reads as without the redirection
            std::string path = d == Device::nul ? "/dev/null" : redirection_path(r.in, false);
            in = path.empty() || is_directory(path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) {
                screen.text("File not found - " + r.in + "\n");
                return false;
            }
        }
    }
    if (!r.out.empty()) {
        std::string word;
        Device d = device_of(r.out, word);
        if (d == Device::absent) {
            screen.text("Write fault error writing device " + word + "\n");
            return false;
        }
        if (d == Device::console) return true;
        std::string path = d == Device::nul ? "/dev/null" : redirection_path(r.out, true);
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
