// For a section the lookup cannot find: the line of the file that comes
// nearest to the header that was looked for, and why it is not that header.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace check {

struct Nearest {
    size_t line;         // index of the line in the file
    std::string text;    // the line, code page 437
    std::string reason;  // UTF-8; empty when it is only alike
};

// For each of `names`, from one reading of the open MENU.DAT from its start.
std::vector<std::optional<Nearest>> nearest_headers(const std::vector<std::string>& names);

}  // namespace check
