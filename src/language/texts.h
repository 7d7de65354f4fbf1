// The texts a user reads, in the language of this process's message locale
// (message_language.h), taken from the catalogue (catalogue.h) by their
// German original. A German text the catalogue lacks is shown as it is.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace language {

// A text of a program of the PC (code page 437) for its German original; the
// pointer stays valid for the program's life.
const char* program_text(const char* german);

// A text of the host's commands (UTF-8) for its German original, with {1}
// to {9} replaced by `args`. Call it with the German text written out where
// it is used: a test finds every such text in the sources and holds it to
// the catalogue.
std::string tr(std::string_view german, std::initializer_list<std::string_view> args = {});

// `format` with {1} to {9} replaced by the first to ninth of `args`; a
// placeholder without an argument, and every other brace, stays as it is.
std::string fill(std::string_view format, std::initializer_list<std::string_view> args);
// The same into `out`, whose room is used again: a text made many times
// (a finding for each of a million lines) costs no allocation each.
void fill(std::string& out, std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace language
