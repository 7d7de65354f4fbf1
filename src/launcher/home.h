// Where the menu's home directory is: the directory given, else the current
// directory when it holds MENU.DAT, else the user's configuration directory
// `${XDG_CONFIG_HOME:-~/.config}/programmmenue` when that does, else the
// system menu's default folder (system_menu.h) when that does.
#pragma once
#include <optional>
#include <string>

namespace launcher {

// The configuration directory's home, whether it exists or not.
std::string config_home();

struct Home {
    std::string path;     // empty when none was found
    std::string prefix;   // put before file names in messages: "" for the current directory
    std::string problem;  // why there is none, in a sentence
};

// `want_menudat`: a home without MENU.DAT is no home (to start the menu); the
// check reports a missing file itself.
Home find_home(const std::optional<std::string>& dir, bool want_menudat);
bool holds_menudat(const std::string& dir);

}  // namespace launcher
