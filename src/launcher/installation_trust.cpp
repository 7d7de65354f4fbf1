#include "launcher/installation_trust.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launcher {
namespace {

// Each when it is there: the start names a missing MENU.BAT or interpreter.
const char* const kPrograms[] = {"command", "MENU.BAT", "menuneu", "menures", "halteda", "zeigpfad", "rmenu"};

// The PC's programs are one file under several names, links beside it
// (src/programs). A link of root's in the folder, which passed the rule, so
// that no one else can change it, and which names one file of the same
// folder, stands for that file, and the file falls under the rule. Any
// other link is refused as ever.
std::optional<TrustProblem> untrusted_in(int dir, const std::string& bin_dir, const std::string& name) {
    Trusted f = open_trusted_in(dir, bin_dir, name, Kind::regular_file);
    if (!f.problem || f.problem->fault != Distrust::symlink) return f.problem;
    char target[256];
    ssize_t n = readlinkat(dir, name.c_str(), target, sizeof target);
    struct stat link;
    if (n <= 0 || size_t(n) >= sizeof target || fstatat(dir, name.c_str(), &link, AT_SYMLINK_NOFOLLOW) != 0 ||
        link.st_uid != 0)
        return f.problem;
    std::string beside(target, size_t(n));
    if (beside.find('/') != std::string::npos || beside == "." || beside == "..") return f.problem;
    return open_trusted_in(dir, bin_dir, beside, Kind::regular_file).problem;
}

}  // namespace

std::optional<TrustProblem> untrusted_program(const std::string& bin_dir) {
    Trusted dir = open_trusted(bin_dir, Kind::directory);
    if (dir.problem) return dir.problem;
    for (const char* name : kPrograms) {
        std::optional<TrustProblem> problem = untrusted_in(dir.fd.get(), bin_dir, name);
        if (problem && problem->fault != Distrust::missing) return problem;
    }
    return std::nullopt;
}

}  // namespace launcher
