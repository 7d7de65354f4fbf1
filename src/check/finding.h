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

// Where the check hands its findings, one at a time, in the order they are
// reported: by file, then by line (the file as a whole first), the findings
// of one line in the order they were made. A finding handed over is the
// check's own again when add() returns.
class Findings {
public:
    virtual ~Findings() = default;
    virtual void add(const Finding& f) = 0;
};

// "PREFIXFILE:LINE: error: TEXT" (no ":LINE" for the file as a whole).
std::string format(const Finding& f, const std::string& prefix);
// The same, appended to `out`.
void append_formatted(const Finding& f, const std::string& prefix, std::string& out);
int count(const std::vector<Finding>& findings, Severity s);
// "2 Fehler, 1 Warnung" and the like.
std::string summary(const std::vector<Finding>& findings);
std::string summary(int errors, int warnings);
// By file, then by line (the file as a whole first); findings of one line
// keep the order they were made in.
void sort_findings(std::vector<Finding>& findings);

}  // namespace check
