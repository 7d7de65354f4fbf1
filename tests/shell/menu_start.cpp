/*
 * Prepares a run of the menu: an edited copy of the built MENU.BAT goes into a folder, which the
 * launch then puts ahead of the build's programs on PATH so that this copy is found first.
 */
#include "tests/shell/menu_start.h"

#include "tests/support/files.h"

namespace shell_test {

// Compared with a whole screen row, so it must match to the letter.
const std::string kPause = "Wenn Du gelesen hast, was das Programm Dir zu sagen hat, brauchst Du";

const NamedWay kWays[3] = {{Way::restarting, "restarting edition"},
                           {Way::resident, "resident edition"},
                           {Way::resident_batch_section, "resident edition, -b: section"}};

Launch menu_in(const std::string& home, const std::string& runtime, const std::string& script,
               const std::string& first_on_path) {
    std::string path = std::string(MENU_BIN_DIR) + ":/usr/bin:/bin";
    // Skipped when empty, since a leading colon would put the current directory on PATH.
    if (!first_on_path.empty()) path = first_on_path + ":" + path;
    return Launch{"menu", {}, script, home, {{"PATH", path}, {"XDG_RUNTIME_DIR", runtime}}};
}

void start_procedure(const std::string& dir, const char* edition, const std::string& after_del) {
    std::string bat = testing_pc::read_file_or_missing(std::string(MENU_BIN_DIR) + "/MENU.BAT");
    const std::string del = "if exist menu2.bat del menu2.bat\r\n";
    size_t at = bat.find(del);
    if (at != std::string::npos) bat.insert(at + del.size(), after_del);
    at = bat.find("\r\nmenuneu ");
    // The 2 steps over CR LF and the 7 covers "menuneu", so the blank and what follows stay;
    // without a match the edition stays as built.
    if (at != std::string::npos) bat.replace(at + 2, 7, edition);
    testing_pc::write_file(dir + "/MENU.BAT", bat);
}

void resident_start_procedure(const std::string& dir) { start_procedure(dir, "menures"); }

}  // namespace shell_test
