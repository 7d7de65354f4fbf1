#include "shell/redirection.h"

#include <fcntl.h>
#include <unistd.h>

#include "shell/dos_files.h"
#include "shell/paths.h"

namespace shell {
namespace {

Device device_of(const std::string& name) { return is_host_path(name) ? Device::none : device_named(name); }

// The bare device name, as DOS names it in its messages ("PRN" for "prn.txt").
std::string device_word(const std::string& name) {
    std::string dir, last;
    split_dos_path(name, dir, last);
    std::string word = last.substr(0, last.find('.'));
    for (char& c : word)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return word;
}

}  // namespace

OpenRedirections::~OpenRedirections() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
}

bool OpenRedirections::open(const Redirection& r, Output& screen) {
    if (!r.in.empty()) {
        Device d = device_of(r.in);
        if (d == Device::absent) {
            screen.text("Read fault error reading device " + device_word(r.in) + "\n");
            return false;
        }
        std::string path = d == Device::nul ? "/dev/null" : d == Device::console ? "" : redirection_path(r.in, false);
        in = d == Device::console ? -1 : path.empty() || is_directory(path) ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (in < 0 && d != Device::console) {
            screen.text("File not found - " + r.in + "\n");
            return false;
        }
    }
    if (!r.out.empty()) {
        Device d = device_of(r.out);
        if (d == Device::absent) {
            screen.text("Write fault error writing device " + device_word(r.out) + "\n");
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
