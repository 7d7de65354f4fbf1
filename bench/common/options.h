// The drivers' command lines: options "--NAME VALUE" (a number or a text) and
// flags "--NAME". Anything else gets the usage line, made of the options, on
// standard error.
#pragma once
#include <initializer_list>
#include <string>
#include <variant>

namespace bench {

struct Option {
    const char* name;
    std::variant<int*, long*, std::string*, bool*> into;
    const char* value = "N";  // what the usage line names the value
};

// False after the usage line when the command line is not one of `options`.
bool parse_options(int argc, char** argv, std::initializer_list<Option> options);

}  // namespace bench
