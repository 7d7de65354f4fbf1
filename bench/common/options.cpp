/*
 * Matches each argument against the caller's option list and writes values straight through the
 * pointers held there. parse_options walks the command line, take() converts by the type of the
 * pointer, and the first mismatch ends the walk with the usage line; options stored before it keep
 * their new values.
 */
#include "bench/common/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {
namespace {

bool is_flag(const Option& o) { return std::holds_alternative<bool*>(o.into); }

// Takes `text` into the option's variable; false when a number is not one.
bool take(const Option& o, const char* text) {
    char* end = nullptr;
    if (auto* i = std::get_if<int*>(&o.into)) **i = int(std::strtol(text, &end, 10));
    else if (auto* l = std::get_if<long*>(&o.into)) **l = std::strtol(text, &end, 10);
    else if (auto* s = std::get_if<std::string*>(&o.into)) **s = text;
    // `end` stays null for a text, which is accepted as it is. A number needs at least one digit
    // and nothing after it: "12" passes, "" and "12x" fail.
    return !end || (end != text && !*end);
}

bool usage(const char* program, std::initializer_list<Option> options) {
    std::string line = std::string("usage: ") + program;
    for (const Option& o : options) line += std::string(" [") + o.name + (is_flag(o) ? "" : std::string(" ") + o.value) + "]";
    std::fprintf(stderr, "%s\n", line.c_str());
    return false;
}

}  // namespace

bool parse_options(int argc, char** argv, std::initializer_list<Option> options) {
    for (int i = 1; i < argc; ++i) {
        const Option* found = nullptr;
        for (const Option& o : options)
            if (!std::strcmp(argv[i], o.name)) found = &o;
        if (!found) return usage(argv[0], options);
        if (is_flag(*found)) {
            *std::get<bool*>(found->into) = true;
            continue;
        }
        // The next argument is consumed as the value even when it starts with "--".
        if (i + 1 >= argc || !take(*found, argv[++i])) return usage(argv[0], options);
    }
    return true;
}

}  // namespace bench
