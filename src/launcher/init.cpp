/*
 * Creates a home directory and puts the two template files into it without replacing what is
 * there. Each file is tried and reported by itself, so one that fails does not keep the other from
 * being written; the status is then 1.
 */
#include "launcher/init.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "language/texts.h"
#include "pc/dos/directories.h"

namespace launcher {
namespace {

// Writes `content` into a new file; false when the name is taken (any case
// counts, as the PC finds the file in any case) or the write fails.
bool write_new(const std::string& dir, const std::string& name, std::string_view content, std::string& why) {
    // `why` is worded to follow the path in init_home's message.
    if (!pc::find_entry_nocase(dir, name).empty()) {
        why = language::tr("gibt es schon; nicht überschrieben");
        return false;
    }
    std::string path = dir + "/" + name;
    // O_EXCL makes the open fail if the very same name has appeared since the look above.
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // A short write counts as a failure too.
    bool ok = write(fd, content.data(), content.size()) == ssize_t(content.size());
    // close stands first so that it runs even after a failed write.
    ok = close(fd) == 0 && ok;
    if (!ok) {
        why = language::tr("ließ sich nicht schreiben");
        // Without this the partial file would make the next attempt find the name taken.
        unlink(path.c_str());
    }
    return ok;
}

}  // namespace

int init_home(const std::string& dir, const Template& files) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The directory itself is the test, because create_directories also returns false for one that
    // already exists.
    if (!std::filesystem::is_directory(dir)) {
        std::fprintf(stderr, "menu: %s\n", language::tr("{1} lässt sich nicht anlegen: {2}", {dir, ec.message()}).c_str());
        return 1;
    }
    int status = 0;
    for (const TemplateFile& file : {files.menu_dat, files.menu_hlp}) {
        std::string why;
        if (write_new(dir, file.name, file.content, why)) {
            std::printf("%s\n", language::tr("{1} angelegt", {dir + "/" + file.name}).c_str());
        } else {
            std::fprintf(stderr, "menu: %s/%s %s\n", dir.c_str(), file.name, why.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace launcher
