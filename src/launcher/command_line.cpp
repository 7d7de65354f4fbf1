/*
 * Turns the arguments of `menu` into a Request. A first look at the options before "--" decides
 * whether this is a restricted start, which passes its other arguments on unjudged. Otherwise a
 * single pass sorts them into mode, switches and directory, and the combinations are checked after
 * it. A bad command line comes back as a Request with `error` set and the other fields at their
 * defaults.
 */
#include "launcher/command_line.h"

#include <algorithm>

#include "language/texts.h"

namespace launcher {

std::string usage_line() {
    return language::tr(
        "Aufruf: menu [VERZEICHNIS] | menu --check [VERZEICHNIS] | menu --init [--demo] [VERZEICHNIS] | menu --help | "
        "menu --version");
}

namespace {

constexpr char kRestricted[] = "--restricted";

std::optional<Mode> option(const std::string& a) {
    if (a == "--check") return Mode::check;
    if (a == "--init") return Mode::init;
    if (a == "--help" || a == "-h") return Mode::help;
    if (a == "--version") return Mode::version;
    return std::nullopt;
}

Request refused(std::string why) {
    Request r;
    r.error = std::move(why);
    return r;
}

// The options, those before "--".
std::vector<std::string> options_of(const std::vector<std::string>& args) {
    // Without "--" find gives end(), and all arguments count as options.
    auto end = std::find(args.begin(), args.end(), std::string("--"));
    return std::vector<std::string>(args.begin(), end);
}

}  // namespace

Request parse_command_line(const std::vector<std::string>& args) {
    std::vector<std::string> options = options_of(args);
    auto restricted = std::find(options.begin(), options.end(), std::string(kRestricted));
    bool checking = std::find(options.begin(), options.end(), std::string("--check")) != options.end();
    if (restricted != options.end() && !checking) {
        // The session itself refuses the rest, as rmenu does.
        Request r;
        r.restricted = true;
        r.refused = args;
        // `options` is a copy of the front of `args`, so the position found there is valid here
        // too. Only the first "--restricted" goes: "--restricted x --restricted" leaves "x" and
        // "--restricted" as refused.
        r.refused.erase(r.refused.begin() + (restricted - options.begin()));
        return r;
    }
    Request r;
    bool mode_given = false, options_end = false;
    for (const std::string& a : args) {
        if (!options_end && a == "--") {
            options_end = true;
        } else if (!options_end && a == "--demo") {
            r.demo = true;
        } else if (!options_end && a == kRestricted) {
            // Reached only together with "--check", as the restricted start has returned above.
            r.restricted = true;
        } else if (!options_end && a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short to get here and counts as a directory, as does any argument
            // after "--", such as "-x".
            std::optional<Mode> m = option(a);
            if (!m) return refused(language::tr("unbekannte Option „{1}“", {a}));
            // The same mode given twice is refused as well.
            if (mode_given) return refused(language::tr("nur eine Option auf einmal"));
            r.mode = *m;
            mode_given = true;
        } else {
            if (r.dir) return refused(language::tr("nur ein Verzeichnis auf einmal"));
            r.dir = a;
        }
    }
    if (r.dir && (r.mode == Mode::help || r.mode == Mode::version))
        return refused(language::tr("„--help“ und „--version“ nehmen kein Verzeichnis"));
    // Checked after the loop because "--demo" may stand before "--init".
    if (r.demo && r.mode != Mode::init) return refused(language::tr("„--demo“ geht nur mit „--init“"));
    return r;
}

}  // namespace launcher
