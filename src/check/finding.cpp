/*
 * Writes findings as the text lines a user sees, counts them by severity for the summary and sorts
 * a list by file and line.
 */
#include "check/finding.h"

#include <algorithm>
#include <charconv>

#include "language/texts.h"

namespace check {

std::string format(const Finding& f, const std::string& prefix) {
    std::string s;
    append_formatted(f, prefix, s);
    return s;
}

void append_formatted(const Finding& f, const std::string& prefix, std::string& out) {
    out += prefix;
    out += f.file;
    if (f.line > 0) {
        // Room for a sign and the ten digits of a 32-bit int. to_chars() writes no end mark, so
        // the length comes from the pointer it returns.
        char number[16];
        out += ':';
        out.append(number, size_t(std::to_chars(number, number + sizeof number, f.line).ptr - number));
    }
    out += f.severity == Severity::error ? ": error: " : ": warning: ";
    out += f.text;
}

int count(const std::vector<Finding>& findings, Severity s) {
    return int(std::count_if(findings.begin(), findings.end(), [s](const Finding& f) { return f.severity == s; }));
}

std::string summary(const std::vector<Finding>& findings) {
    return summary(count(findings, Severity::error), count(findings, Severity::warning));
}

// 0 and 1 have whole texts of their own, other counts fill the plural: 0 and 2 give "keine Fehler,
// 2 Warnungen".
std::string summary(int e, int w) {
    std::string errors = e == 0   ? language::tr("keine Fehler")
                         : e == 1 ? language::tr("1 Fehler")
                                  : language::tr("{1} Fehler", {std::to_string(e)});
    std::string warnings = w == 0   ? language::tr("keine Warnungen")
                           : w == 1 ? language::tr("1 Warnung")
                                    : language::tr("{1} Warnungen", {std::to_string(w)});
    return errors + ", " + warnings;
}

void sort_findings(std::vector<Finding>& findings) {
    // An unstable sort could swap the findings of one line, which compare equal here.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        if (a.file != b.file) return a.file < b.file;
        return a.line < b.line;
    });
}

}  // namespace check
