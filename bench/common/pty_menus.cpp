/*
 * Drives the menu and dialog through a pseudo-terminal and times their frames. The first functions
 * prepare the surroundings: environment, temporary folder, homes and commands. A session then
 * waits for its first frame with frame_end, places the bar if it is the menu, repeats cycle(), and
 * ends with leave(). cycle() relies on the bar already standing on "Nichts" and on a quiet
 * terminal.
 */
#include "bench/common/pty_menus.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "bench/common/processes.h"

namespace bench {

namespace fs = std::filesystem;
using terminal_test::bin_program;

std::vector<std::string> pty_environment() {
    return {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=", "LC_CTYPE=", "PC_STATE=", "PC_SCRIPT=",
            "PC_DUMP=", "PC_MONO=", "PC_NOMOUSE=", "PC_SCREEN=", "PC_NOALTSCREEN=", "PC_NOUTF8=", "PC_ROOT=",
            "COMSPEC=", "ESCDELAY=", "DIALOGRC="};
}

TempDir::TempDir(const char (&tag)[3]) {
    char name[16];
    // Process id 4660 with the tag "cy" gives "cy001234", eight characters in all.
    std::snprintf(name, sizeof name, "%s%06x", tag, unsigned(getpid()));
    path_ = fs::temp_directory_path() / name;
    // Process ids are reused, so a folder of this name may be left from an earlier run that did
    // not clean up.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

void make_home(const fs::path& home, Edition edition) {
    fs::create_directories(home);
    fs::copy_file(BENCH_MENU_DAT, home / "MENU.DAT", fs::copy_options::overwrite_existing);
    if (edition == Edition::restarting) return;
    std::ifstream in(bin_program("MENU.BAT"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string bat = text.str();
    // Each pass replaces one occurrence by a word of the same length that does not contain the
    // searched one, so the loop ends.
    for (size_t at; (at = bat.find("menuneu")) != std::string::npos;) bat.replace(at, 7, "menures");
    std::ofstream(home / "MENU.BAT", std::ios::binary) << bat;
}

std::vector<std::string> menu_command() { return {bin_program("menu")}; }

namespace {

const std::vector<std::string> kDialogArguments = {
    "--default-item", "6", "--menu", "Programm w\xc3\xa4hlen", "20", "50", "10", "1", "Programme", "2", "Texte",
    "3", "Kalender", "4", "Rechner", "5", "Uhrzeit", "6", "Nichts"};

}  // namespace

bool dialog_installed() {
    if (on_path("dialog")) return true;
    std::fprintf(stderr, "dialog is not installed: no peer figures\n");
    return false;
}

std::vector<std::string> dialog_menu() {
    std::vector<std::string> argv{"dialog"};
    argv.insert(argv.end(), kDialogArguments.begin(), kDialogArguments.end());
    return argv;
}

std::vector<std::string> dialog_loop() {
    std::string words;
    // Single quotes keep "Programm wählen" one word for the shell; an argument must not contain a
    // single quote itself.
    for (const std::string& a : kDialogArguments) words += " '" + a + "'";
    // dialog writes the choice to standard error. The order of the redirections matters: 2>&1
    // first sends it into $(...), then >/dev/tty puts the drawing on the terminal. Esc makes
    // dialog fail, which ends the loop with status 0.
    return {"/bin/sh", "-c",
            "while :; do c=$(dialog" + words + " 2>&1 >/dev/tty) || exit 0; [ \"$c\" = 6 ] && true; done"};
}

std::optional<double> frame_end(PtySession& s, size_t from, Clock::time_point since, const std::string& marker,
                                std::chrono::milliseconds timeout) {
    bool seen = s.read_until(
        [&](const std::string& out) { return out.size() > from && out.find(marker, from) != std::string::npos; },
        timeout);
    if (!seen) return std::nullopt;
    s.read_until_quiet(kQuiet, timeout);
    // Counts to the last output, not to now, so the quiet time waited for is not part of the
    // figure.
    return std::chrono::duration<double, std::milli>(s.last_output_at() - since).count();
}

void press(PtySession& s, const std::string& keys) {
    s.type(keys);
    s.read_until_quiet(100ms, 2s);
}

std::string cursor_key(const PtySession& s, char final_byte) {
    const std::string& out = s.output();
    size_t on = out.rfind("\x1b[?1h"), off = out.rfind("\x1b[?1l");
    // The later of the two mode switches in the output decides; with neither seen, normal mode
    // holds. Down is ESC O B in application mode, else ESC [ B.
    bool application = on != std::string::npos && (off == std::string::npos || off < on);
    return std::string(application ? "\x1bO" : "\x1b[") + final_byte;
}

void bar_to_nichts(PtySession& s) {
    press(s, " ");
    for (int i = 0; i < 5; ++i) press(s, cursor_key(s, 'B'));
}

std::optional<double> cycle(PtySession& s) {
    // Marks where the old output ends, so that the "Nichts" of the frame already on screen is not
    // taken for the new one.
    size_t before = s.output().size();
    auto sent = Clock::now();
    s.type("\r");
    std::optional<double> ms = frame_end(s, before, sent, "Nichts");
    if (!ms || s.ended() || s.output().find("gelesen", before) != std::string::npos) return std::nullopt;
    return ms;
}

void leave(PtySession& s) {
    s.type("\x1b");
    s.wait(3s);
}

}  // namespace bench
