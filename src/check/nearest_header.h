// For a section the lookup cannot find: the line of the file that comes
// nearest to the header that was looked for, and why it is not that header.
#pragma once
#include <optional>
#include <string>

#include "check/menudat_lines.h"

namespace check {

struct Nearest {
    size_t line;         // index into the file's lines
    std::string reason;  // UTF-8; empty when it is only alike
};

std::optional<Nearest> nearest_header(const MenuDatLines& file, const std::string& name);

}  // namespace check
