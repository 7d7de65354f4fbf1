#include "launcher/installation_trust.h"

namespace launcher {
namespace {

// Each when it is there: the start names a missing MENU.BAT or interpreter.
const char* const kPrograms[] = {"command", "MENU.BAT", "menuneu", "menures", "halteda", "zeigpfad", "rmenu"};

}  // namespace

std::optional<TrustProblem> untrusted_program(const std::string& bin_dir) {
    Trusted dir = open_trusted(bin_dir, Kind::directory);
    if (dir.problem) return dir.problem;
    for (const char* name : kPrograms) {
        Trusted f = open_trusted_in(dir.fd.get(), bin_dir, name, Kind::regular_file);
        if (f.problem && f.problem->fault != Distrust::missing) return f.problem;
    }
    return std::nullopt;
}

}  // namespace launcher
