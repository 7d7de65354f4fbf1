// What `menu --check` reports: findings tied to a file and a line, written
// the way compilers write them, and the one-line summary.
#pragma once
#include <string>
#include <vector>

namespace check {

enum class Severity { error, warning };

struct Finding {
    Severity severity;
    std::string file;  // the name as found in the home: "MENU.DAT", "menu.hlp"
    int line = 0;      // 1-based; 0 for the file as a whole
    std::string text;  // UTF-8
};

// "PREFIXFILE:LINE: error: TEXT" (no ":LINE" for the file as a whole).
std::string format(const Finding& f, const std::string& prefix);
int count(const std::vector<Finding>& findings, Severity s);
// "2 Fehler, 1 Warnung" and the like.
std::string summary(const std::vector<Finding>& findings);
// By file, then by line (the file as a whole first); findings of one line
// keep the order they were made in.
void sort_findings(std::vector<Finding>& findings);

}  // namespace check
