// The command line of `menu`: what to do, and the home directory if given.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace launcher {

enum class Mode { start, check, init, help, version };

struct Request {
    Mode mode = Mode::start;
    std::optional<std::string> dir;
    bool demo = false;  // --init --demo: the demonstration instead of the starter
    // --restricted: with the start the restricted session (which refuses
    // every other argument, kept in `refused`), with --check its check.
    bool restricted = false;
    std::vector<std::string> refused;
    std::string error;  // not empty: a bad command line, told in these words
};

Request parse_command_line(const std::vector<std::string>& args);
// The one-line usage shown on a bad command line.
std::string usage_line();

}  // namespace launcher
