#include "check/finding.h"

#include <algorithm>

#include "language/texts.h"

namespace check {

std::string format(const Finding& f, const std::string& prefix) {
    std::string s = prefix + f.file;
    if (f.line > 0) {
        s += ':';
        s += std::to_string(f.line);
    }
    s += f.severity == Severity::error ? ": error: " : ": warning: ";
    return s + f.text;
}

int count(const std::vector<Finding>& findings, Severity s) {
    return int(std::count_if(findings.begin(), findings.end(), [s](const Finding& f) { return f.severity == s; }));
}

std::string summary(const std::vector<Finding>& findings) {
    int e = count(findings, Severity::error), w = count(findings, Severity::warning);
    std::string errors = e == 0   ? language::tr("keine Fehler")
                         : e == 1 ? language::tr("1 Fehler")
                                  : language::tr("{1} Fehler", {std::to_string(e)});
    std::string warnings = w == 0   ? language::tr("keine Warnungen")
                           : w == 1 ? language::tr("1 Warnung")
                                    : language::tr("{1} Warnungen", {std::to_string(w)});
    return errors + ", " + warnings;
}

void sort_findings(std::vector<Finding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.file != b.file) return a.file < b.file;
        return a.line < b.line;
    });
}

}  // namespace check
