/*
 * Searches a shell command line for a command that can give a shell, or for a pager's secure
 * switch being turned off, and makes a warning of the first hit. tokens() splits the line into
 * words, operators and redirections; risky_part() walks them and keeps track of whether the next
 * word stands where a command would. warn_if_risky() adds at most one finding per call to the
 * caller's list.
 */
#include "check/risky_commands.h"

#include <algorithm>
#include <cctype>

#include "check/walk.h"
#include "language/texts.h"

namespace check {
namespace {

const char* const kShellGivers[] = {"vi",    "vim",   "view",   "vimdiff", "rvim", "nvim", "ex",   "emacs",
                                    "nano",  "pico",  "mc",     "man",     "sensible-editor",  "editor",
                                    "awk",   "gawk",  "mawk",   "nawk",    "find", "perl", "ssh",  "sudo",
                                    "su",    "sh",    "bash",   "dash",    "rbash", "zsh", "ksh",  "csh",
                                    "tcsh",  "fish"};
// Versioned names: python3.11, perl5.36.
const char* const kShellGiverPrefixes[] = {"python", "perl"};
// Words after which the next word is a command again.
const char* const kCommandStarts[] = {"then", "do", "else", "elif", "if", "while", "until", "!", "{", "exec",
                                      "time", "command", "builtin", "nohup", "setsid", "nice", "stdbuf",
                                      "timeout", "xargs", "env", "ionice", "chrt", "unbuffer"};
const char* const kSecureSwitches[] = {"LESSSECURE", "MORESECURE", "PAGERSECURE", "SYSTEMD_PAGERSECURE"};

template <size_t N>
bool one_of(const std::string& w, const char* const (&names)[N]) {
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return w == n; });
}

// Compares the lower-case name without its directory. Behind a prefix only digits and dots may
// follow: "/usr/bin/Python3.11" fits, "perldoc" does not.
bool shell_giver(std::string word) {
    size_t slash = word.rfind('/');
    if (slash != std::string::npos) word.erase(0, slash + 1);
    std::transform(word.begin(), word.end(), word.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (one_of(word, kShellGivers)) return true;
    for (const char* p : kShellGiverPrefixes) {
        std::string prefix = p;
        if (word.rfind(prefix, 0) == 0 && word.find_first_not_of("0123456789.", prefix.size()) == std::string::npos)
            return true;
    }
    return false;
}

// NAME=VALUE with a name of the shell's.
bool assignment(const std::string& w, std::string& name, std::string& value) {
    size_t eq = w.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    // An option such as "--color=auto" fails here because of its dashes and stays an ordinary
    // word.
    for (size_t i = 0; i < eq; ++i)
        if (!(std::isalnum(static_cast<unsigned char>(w[i])) || w[i] == '_')) return false;
    name = w.substr(0, eq);
    value = w.substr(eq + 1);
    value.erase(std::remove(value.begin(), value.end(), '\''), value.end());
    value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
    return true;
}

struct Token {
    std::string text;
    bool op;  // a control operator: ; & | ( ) ` $( or a newline
    bool redirect;
};

// Quoted text joins the word around it without its quotes, and blanks or operators inside it are
// plain characters: v"i" is the word vi. A quote left open runs to the end of the line.
std::vector<Token> tokens(const std::string& line) {
    std::vector<Token> out;
    std::string word;
    auto flush = [&] {
        if (!word.empty()) out.push_back({word, false, false});
        word.clear();
    };
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '\'' || c == '"') {
            size_t close = line.find(c, i + 1);
            if (close == std::string::npos) close = line.size();
            word += line.substr(i + 1, close - i - 1);
            i = close;
        } else if (c == ' ' || c == '\t') {
            flush();
        } else if (c == ';' || c == '&' || c == '|' || c == '(' || c == ')' || c == '`') {
            flush();
            out.push_back({std::string(1, c), true, false});
        } else if (c == '$' && i + 1 < line.size() && line[i + 1] == '(') {
            flush();
            out.push_back({"$(", true, false});
            ++i;
        } else if (c == '<' || c == '>') {
            // A number right before the sign is a descriptor, not a word: "2>log" gives a
            // redirection and "log", while "ls>log" gives "ls" first.
            bool digits = !word.empty() && std::all_of(word.begin(), word.end(), [](char d) { return d >= '0' && d <= '9'; });
            if (!digits) flush();
            word.clear();
            while (i + 1 < line.size() && (line[i + 1] == '>' || line[i + 1] == '&')) ++i;
            out.push_back({">", false, true});
        } else {
            word += c;
        }
    }
    flush();
    return out;
}

}  // namespace

// Returns the word or text to blame, empty for none. command_next stays true over assignments,
// keywords and wrappers and turns false at the first ordinary command, so that its arguments are
// passed over: "less vi" gives nothing, "nice -n 5 vi" gives "vi".
std::string risky_part(const std::string& line) {
    bool command_next = true, target_next = false;
    bool unsetting = false, unset_next = false;  // unset NAME...; env -u NAME
    for (const Token& t : tokens(line)) {
        if (t.op) {
            command_next = true;
            unsetting = false;
            continue;
        }
        if (t.redirect) {
            target_next = true;
            continue;
        }
        // This word names a file and must not be taken for the command: in ">log vi" the command
        // is vi.
        if (target_next) {
            target_next = false;
            continue;
        }
        std::string name, value;
        if (assignment(t.text, name, value)) {
            // Tested ahead of command_next, so an assignment behind `export` counts as well; only
            // the value 1 passes.
            if (one_of(name, kSecureSwitches) && value != "1") return t.text;
            continue;
        }
        // unset_next still speaks of the word before, so this test has to come ahead of the line
        // that sets it anew: "env -u LESSSECURE" is caught at its third word.
        if ((unsetting || unset_next) && one_of(t.text, kSecureSwitches)) return language::tr("{1} aufgehoben", {t.text});
        unset_next = t.text == "-u";
        if (command_next && t.text == "unset") {
            unsetting = true;
            command_next = false;
            continue;
        }
        if (!command_next) continue;
        if (shell_giver(t.text)) return t.text;
        // A wrapper's options and numbers (nice -n 5, timeout 10s) come before its command.
        if (one_of(t.text, kCommandStarts) || t.text[0] == '-' || std::isdigit(static_cast<unsigned char>(t.text[0])))
            continue;
        command_next = false;
    }
    return "";
}

void warn_if_risky(const std::string& text, size_t line, const std::string& file_name, std::vector<Finding>& out) {
    std::string part = risky_part(text);
    if (part.empty()) return;
    // Both hits about a switch begin with its name: "LESSSECURE=0" and "LESSSECURE aufgehoben". A
    // translation has to keep {1} at the front, or the other warning text is chosen.
    bool secure_off = std::any_of(std::begin(kSecureSwitches), std::end(kSecureSwitches),
                                  [&](const char* n) { return part.rfind(n, 0) == 0; });
    std::string why =
        secure_off ? language::tr("„{1}“ schaltet den sicheren Modus der Anzeigeprogramme ab ({2})", {utf8_of(text), part})
                   : language::tr("„{1}“ startet {2}, das eine Shell geben oder Dateien schreiben kann", {utf8_of(text), part});
    out.push_back(Finding{Severity::warning, file_name, int(line) + 1, why});
}

}  // namespace check
