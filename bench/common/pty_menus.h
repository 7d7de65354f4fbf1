// The menu and its peers in a pseudo-terminal as the figures take them: the
// terminal (80 x 25, TERM=xterm-256color, LANG=C.UTF-8), the bench's homes,
// the dialog commands, the end of a frame and the restart cycle.
#pragma once
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/terminal/pty_session.h"

namespace bench {

using Clock = std::chrono::steady_clock;
using terminal_test::PtySession;
using namespace std::chrono_literals;

constexpr int kRows = 25, kCols = 80;
// A frame is complete with its last byte when no byte follows for this long.
constexpr auto kQuiet = 300ms;

// The environment of this process with the terminal's variables set and the
// PC's own settings (replay, screen dumps, PC_ROOT, COMSPEC) removed.
std::vector<std::string> pty_environment();

// A folder of the benchmark's own under the temporary directory, removed with
// everything in it when it goes. Its name is one DOS holds as it is (`tag`,
// two letters, and the process id in six hex digits): a longer one would
// appear to the PC under an alias numbered among its neighbours', which
// changes when another benchmark's folder with the same start comes or goes,
// and would take a menu's way home to another folder.
class TempDir {
public:
    explicit TempDir(const char (&tag)[3]);
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

enum class Edition { restarting, resident };

// A home holding the bench's MENU.DAT (name it in 8.3, as TempDir's), whose hauptmenu lists the dialog
// loop's six items, the last of them, "Nichts", running `true`. For the
// resident edition the home gets a start procedure of its own, which the
// interpreter finds there before the installed one: the installed MENU.BAT
// starting menures.
void make_home(const std::filesystem::path& home, Edition edition);

// `menu` of the build, which starts the start procedure in the directory it
// is started in.
std::vector<std::string> menu_command();
// Whether dialog, the peer, is on PATH; when not, says that the peer's
// figures are left out.
bool dialog_installed();
// `dialog --menu` with the six items, "Nichts" (6) the default.
std::vector<std::string> dialog_menu();
// The dialog loop under /bin/sh: the menu again after each choice; "Nichts"
// runs `true`; Esc ends it.
std::vector<std::string> dialog_loop();

// Reads until `marker` has come after the first `from` bytes of the output
// and then until the output stays quiet for kQuiet; the milliseconds from
// `since` to the last byte. Nothing when the marker does not come within
// `timeout` or the program ends first.
std::optional<double> frame_end(PtySession& s, size_t from, Clock::time_point since, const std::string& marker,
                                std::chrono::milliseconds timeout = 10s);

// Types `keys` and reads until the terminal is quiet again.
void press(PtySession& s, const std::string& keys);
// Cursor keys as the terminal sends them in the mode the program chose.
std::string cursor_key(const PtySession& s, char final_byte);

// Puts the menu's bar on "Nichts": Space shows it on the first entry, five
// times Down moves it to the sixth.
void bar_to_nichts(PtySession& s);

// One restart cycle, the terminal quiet before it: Enter, then the frame back with "Nichts" in it; the
// milliseconds from the Enter written to the last byte of the frame.
// Nothing when the frame does not come back, the program ends, or the menu
// paused (its pause text was shown: the entry printed something).
std::optional<double> cycle(PtySession& s);

// Ends the menu or dialog with Esc and waits for it.
void leave(PtySession& s);

}  // namespace bench
