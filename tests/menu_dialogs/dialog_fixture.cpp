/*
 * Builds the menu data for the dialog tests in code, so that each row number the tests click on
 * follows from a loop. Home writes it below a temporary drive root and starts the programs there,
 * and screens cuts the dumps of such a run apart.
 */
#include "tests/menu_dialogs/dialog_fixture.h"

#include <filesystem>

namespace dialog_test {

std::string entry(const std::string& name, bool submenu) {
    if (!submenu) return name;
    std::string e = name;
    // The mark always lands on the 16th place: "Kette" gets ten blanks and then ">".
    e.resize(15, ' ');
    return e + ">";
}

std::string menu_dat() {
    // Each block is a heading with a colon, its lines and an empty line. A submenu's heading
    // repeats the whole entry, blanks and ">" included.
    std::string s = "hauptmenu:\n" + entry("Kette", true) + "\n";
    for (int r = 2; r <= 11; ++r) s += "Leer" + std::to_string(r) + "\n";
    s += entry("Mitte", true) + "\n";
    for (int r = 13; r <= 19; ++r) s += "Leer" + std::to_string(r) + "\n";
    s += entry("Tief", true) + "\nBlatt\n\n";
    s += entry("Mitte", true) + ":\n" + entry("M1", true) + "\n";
    for (int i = 2; i <= 12; ++i) s += "M" + std::to_string(i) + "\n";
    // M1 on row 11 lies above Mitte's anchor row; its column is pushed up too.
    s += "\n" + entry("M1", true) + ":\n";
    for (int i = 1; i <= 13; ++i) s += "N" + std::to_string(i) + "\n";
    s += "\n" + entry("Tief", true) + ":\n";
    for (int i = 1; i <= 10; ++i) s += "T" + std::to_string(i) + "\n";
    // Kette > K1 > K2 > K3 > K4 > K5, each level's submenu entry on its first row.
    s += "\n" + entry("Kette", true) + ":\n" + entry("K1", true) + "\nKa\n";
    // Each turn writes the block of one level and names the next: k = 1 gives K1 with the entries
    // K2 and Kb1, k = 4 leads to K5, which the line after the loop closes with a leaf.
    for (int k = 1; k <= 4; ++k)
        s += "\n" + entry("K" + std::to_string(k), true) + ":\n" + entry("K" + std::to_string(k + 1), true) +
             "\nKb" + std::to_string(k) + "\n";
    s += "\n" + entry("K5", true) + ":\nEnde\n";
    s += "\nM4:\ncd \\texte\nedit\n\nBlatt:\necho blatt\n\nEnde:\necho ende\n";
    return s;
}

Home::Home() {
    std::filesystem::create_directory(home());
    root.write("MENU/MENU.DAT", menu_dat());
    // 81h is ü in code page 437; dumps show it as UTF-8.
    root.write("MENU/menu.hlp", "Hilfe zum Men\x81\nZweite Zeile\n");
}

testing_pc::RunResult Home::run(const std::string& program, const std::string& script,
                                const std::vector<std::string>& args) const {
    // With the temporary root as drive root, the home directory is \MENU and paths such as \texte
    // stay inside it.
    return testing_pc::run_program(program, args, script, home(), {"PC_ROOT=" + root.path()});
}

std::vector<std::string> screens(const std::string& dumps) {
    std::vector<std::string> out;
    const std::string head = "=== screen ";
    for (size_t at = dumps.find(head); at != std::string::npos;) {
        size_t body = dumps.find('\n', at) + 1;
        size_t next = dumps.find(head, body);
        // The head line is left out, so two screens with different labels can be compared as a
        // whole.
        out.push_back(dumps.substr(body, next == std::string::npos ? std::string::npos : next - body));
        at = next;
    }
    return out;
}

}  // namespace dialog_test
