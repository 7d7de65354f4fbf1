// Text as the PC's files hold it: every line ended by CR LF.
#pragma once
#include <string>
#include <vector>

namespace testing_pc {

// The lines, each followed by CR LF (a MENU.DAT, a batch file, a help file).
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

// "Zeile 1" to "Zeile n", one a line: more lines than a screen holds for a
// large n.
inline std::string numbered(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "Zeile " + std::to_string(i) + "\r\n";
    return s;
}

}  // namespace testing_pc
