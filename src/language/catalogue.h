// The catalogue: the English text of every German text the system shows,
// the German text as its key. Two tables: the texts of the programs of the
// PC (code page 437 bytes, each English one fitting the places its German one
// has on the screen) and the texts of the host's commands (UTF-8, with {1}
// to {9} where the code puts something in). A new German text gets its
// English one as one line in catalogue.cpp (docs/language.md).
#pragma once
#include <span>
#include <string_view>

namespace language {

struct Translation {
    std::string_view german, english;
};

std::span<const Translation> program_catalogue();
std::span<const Translation> host_catalogue();

}  // namespace language
