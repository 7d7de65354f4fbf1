/*
 * Finds the menu's home directory and explains in a sentence when there is none. A directory given
 * by the user is the only candidate; without one, three places are tried in turn and the first
 * that holds a MENU.DAT wins.
 */
#include "launcher/home.h"

#include <cstdlib>
#include <filesystem>

#include "language/texts.h"
#include "launcher/system_menu.h"
#include "pc/dos/directories.h"

namespace launcher {

std::string config_home() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is ignored and HOME used instead.
    if (xdg && *xdg == '/') return std::string(xdg) + "/programmmenue";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/.config/programmmenue";
}

bool holds_menudat(const std::string& dir) {
    std::string name = pc::find_entry_nocase(dir, "MENU.DAT");
    // `name` is the entry's spelling on disk, such as "menu.dat". A directory of that name does
    // not count.
    return !name.empty() && std::filesystem::is_regular_file(dir + "/" + name);
}

Home find_home(const std::optional<std::string>& dir, bool want_menudat) {
    if (dir) {
        std::error_code ec;
        if (!std::filesystem::is_directory(*dir, ec)) return Home{"", "", language::tr("{1} ist kein Verzeichnis.", {*dir})};
        if (want_menudat && !holds_menudat(*dir))
            return Home{"", "", language::tr("In {1} gibt es kein MENU.DAT; „menu --init {1}“ legt eins an.", {*dir})};
        std::string prefix = *dir;
        // back() needs a string that is not empty, which holds here: is_directory is false for "".
        // "x" becomes "x/", while "x/" stays.
        if (prefix.back() != '/') prefix += '/';
        return Home{*dir, prefix, ""};
    }
    // From here on MENU.DAT is required whatever `want_menudat` says.
    if (holds_menudat(".")) return Home{".", "", ""};
    std::string config = config_home();
    if (holds_menudat(config)) return Home{config, config + "/", ""};
    // Read-only and shared: each terminal's PC keeps its own hand-over files.
    std::string shared = shared_default_menu();
    if (holds_menudat(shared)) return Home{shared, shared + "/", ""};
    std::string cwd = std::filesystem::current_path().string();
    return Home{"", "",
                language::tr("Kein MENU.DAT in {1}, keins in {2} und keins in {3}; „menu --init“ legt eins in {2} an.",
                             {cwd, config, shared})};
}

}  // namespace launcher
