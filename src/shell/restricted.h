// The interpreter in a restricted session (pc/core/restricted.h). No line
// runs that the menu file does not name: the interpreter knows two batch
// files, the installation's MENU.BAT and the MENU2.BAT the menu handed over
// (whose every read the machine holds to what the menu wrote,
// pc/dos/handover_kept.h); it shows no prompt, and a Ctrl-C that ends a
// batch file ends the session. The entry's lines go into the session log.
#pragma once
#include <cstdint>
#include <string>

namespace shell {

// The batch file a command word names in a restricted session: "menu" is
// the MENU.BAT beside the interpreter, "menu2" the hand-over MENU2.BAT of
// the directory; no other word names one, wherever such a file lies.
std::string restricted_batch(const std::string& word);

// Whether the line that starts at `line_start` of the batch file `path`
// (its text `text`) is one of the entry's lines in the MENU2.BAT the menu
// handed over; `entry` is then the entry's name (UTF-8).
bool is_handed_over_entry_line(const std::string& path, const std::string& text, uint64_t line_start,
                               std::string& entry);

// Where the closing lines of a MENU2.BAT text begin: the three the menu
// writes behind an entry's lines ("cd" with the way home, "halteda" and the
// restart "menu ..."). kNoClosingLines when its last lines are not these.
constexpr size_t kNoClosingLines = std::string::npos;
size_t closing_lines_start(std::string text);

}  // namespace shell
