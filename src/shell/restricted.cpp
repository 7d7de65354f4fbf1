/*
 * Decides which batch file a command word may start in a restricted session, and which lines of
 * the handed-over MENU2.BAT belong to the menu entry. Both return an empty or false result for
 * whatever does not match exactly one of the known cases.
 */
#include "shell/restricted.h"

#include "pc/core/restricted.h"
#include "pc/dos/directories.h"
#include "pc/dos/handover_kept.h"
#include "pc/dos/names.h"
#include "pc/session/multiplex.h"
#include "pc/session/session.h"
#include "shell/dos_files.h"

namespace shell {

std::string restricted_batch(const std::string& word) {
    std::string dir, name;
    split_dos_path(word, dir, name);
    if (name.size() > 4 && equals_nocase(name.substr(name.size() - 4), ".bat")) name.resize(name.size() - 4);
    // "menu" and "MENU.BAT" pass, but "\x\menu" and "C:menu" name nothing, so a path cannot lead
    // to another MENU.BAT.
    if (equals_nocase(name, "menu") && dir.empty() && word.find(':') == std::string::npos) {
        std::string installed = pc::program_dir() + "/MENU.BAT";
        return is_regular_file(installed) ? installed : "";
    }
    if (!equals_nocase(name, "menu2")) return "";
    std::string host_dir = dir.empty() && word.find(':') == std::string::npos ? current_dir() : pc::host_path(dir, false);
    if (host_dir.empty()) return "";
    std::string path = pc::resolve_dos_name(host_dir, "MENU2.BAT");
    return !path.empty() && is_regular_file(path) ? path : "";
}

bool is_handed_over_entry_line(const std::string& path, const std::string& text, uint64_t line_start,
                               std::string& entry) {
    if (!pc::restricted() || line_start == 0 || pc::kept_handover_path("MENU2.BAT") != path) return false;
    size_t closing = closing_lines_start(text);
    // With closing lines starting at 120, lines starting at 1 to 119 count; the first line, at 0,
    // was ruled out above.
    if (closing == kNoClosingLines || line_start >= closing) return false;
    entry = pc::logged_line(pc::kept_handover_entry("MENU2.BAT"));
    return true;
}

}  // namespace shell
