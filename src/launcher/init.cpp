/*
 * Fills a home directory with the starter files one by one: each is read from the template
 * directory and handed to write_new, which creates it or says why not. A name already taken costs
 * only that file and makes the exit status 1, while a missing template ends the run at once and
 * leaves what was written before it.
 */
#include "launcher/init.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pc/machine.h"

namespace launcher {
namespace {

const char* const kStarterFiles[] = {"MENU.DAT", "menu.hlp"};

bool same_dir(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// Writes `content` into a new file; false when the name is taken (any case
// counts, as the PC finds the file in any case) or the write fails.
bool write_new(const std::string& dir, const std::string& name, const std::string& content, std::string& why) {
    if (!pc::find_entry_nocase(dir, name).empty()) {
        why = "gibt es schon; nicht überschrieben";
        return false;
    }
    std::string path = dir + "/" + name;
    // O_EXCL refuses a file of this exact name created since the search above, so it is not
    // overwritten.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    bool ok = write(fd, content.data(), content.size()) == ssize_t(content.size());
    // close stands first so that the descriptor is released even after a failed write; its own
    // failure counts as well.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        why = "ließ sich nicht schreiben";
        // A half-written file left here would block the next attempt as a name already taken.
        unlink(path.c_str());
    }
    return ok;
}

}  // namespace

std::string demo_template(const std::string& bin_dir) {
    if (same_dir(bin_dir, MENU_BIN_DIR)) return std::string(MENU_SOURCE_DIR) + "/demo";
    return (std::filesystem::path(bin_dir) / MENU_DEMO_FROM_BIN).lexically_normal().string();
}

int init_home(const std::string& dir, const std::string& template_dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The directory itself decides, not ec: one that was already there is as good as a new one.
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "menu: %s lässt sich nicht anlegen: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int status = 0;
    for (const char* name : kStarterFiles) {
        std::ifstream in(template_dir + "/" + name, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "menu: die Vorlage %s/%s fehlt\n", template_dir.c_str(), name);
            return 1;
        }
        std::stringstream content;
        content << in.rdbuf();
        std::string why;
        if (write_new(dir, name, content.str(), why)) {
            std::printf("%s/%s angelegt\n", dir.c_str(), name);
        } else {
            std::fprintf(stderr, "menu: %s/%s %s\n", dir.c_str(), name, why.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace launcher
