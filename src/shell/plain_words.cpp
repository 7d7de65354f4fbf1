/*
 * Splits a command line in a single pass and gives up with nullopt at the first character that
 * would need a real shell. literal_words does the scanning; plain_words then refuses the result if
 * its first word is in the table of the shell's own words. leaves_the_shell_as_it_was takes words
 * already split and looks the first one up in the same table, then in the shorter one of harmless
 * built-ins. The tables are constant and no state is kept between calls.
 */
#include "shell/plain_words.h"

#include <cstring>

namespace shell {
namespace {

// Words the shell runs itself instead of a program of that name: its
// reserved words and its built-in commands (POSIX's, dash's and bash's).
constexpr const char* kShellOwnWords[] = {
    "!",     "{",       "}",     "[[",      "]]",     "case",   "do",       "done",     "elif",  "else",
    "esac",  "fi",      "for",   "function", "if",    "in",     "select",   "then",     "time",  "until",
    "while", ".",       ":",     "[",       "alias",  "bg",     "break",    "builtin",  "cd",    "chdir",
    "command", "continue", "echo", "eval",  "exec",   "exit",   "export",   "false",    "fc",    "fg",
    "getopts", "hash",  "jobs",  "kill",    "let",    "local",  "printf",   "pwd",      "read",  "readonly",
    "return", "set",    "shift", "source",  "test",   "times",  "trap",     "true",     "type",  "typeset",
    "ulimit", "umask",  "unalias", "unset", "wait",
};

// Built-ins that change neither the shell's directory nor its variables.
constexpr const char* kBuiltinsChangingNothing[] = {"true", "false", ":", "echo", "test", "[", "pwd"};

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Characters that make the shell do more than split words outside quotes:
// operators, redirections, expansions and patterns.
bool is_special(char c) { return c != 0 && std::strchr("|&;<>()$`*?[\n", c) != nullptr; }

// Escaped by a backslash inside double quotes; any other stays with its backslash.
bool escapes_in_double_quotes(char c) { return c == '$' || c == '`' || c == '"' || c == '\\'; }

}  // namespace

// The comparison is exact, so "cd" is found and "CD" is not: command names are case-sensitive in
// the shell.
bool is_shell_own_word(const std::string& word) {
    for (const char* w : kShellOwnWords)
        if (word == w) return true;
    return false;
}

std::optional<std::vector<std::string>> literal_words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty() so that a quoted empty argument counts: prog "" gives two
    // words, the second empty.
    bool in_word = false;
    for (size_t i = 0; i < line.size();) {
        char c = line[i];
        if (is_blank(c)) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
            ++i;
            continue;
        }
        bool word_start = !in_word;
        in_word = true;
        if (c == '\\') {
            // The shell deletes a backslash together with the newline after it, so that pair
            // cannot be taken as an escaped character.
            if (i + 1 >= line.size() || line[i + 1] == '\n') return std::nullopt;
            word += line[i + 1];
            i += 2;
        } else if (c == '\'') {
            size_t end = line.find('\'', i + 1);
            if (end == std::string::npos) return std::nullopt;
            std::string quoted = line.substr(i + 1, end - i - 1);
            if (quoted.find('\n') != std::string::npos) return std::nullopt;
            word += quoted;
            i = end + 1;
        } else if (c == '"') {
            for (++i;; ++i) {
                if (i >= line.size()) return std::nullopt;
                char q = line[i];
                if (q == '"') break;
                if (q == '$' || q == '`' || q == '\n') return std::nullopt;
                // Inside double quotes "a\"b" gives a"b, but "a\nb" keeps its backslash, as n is
                // not escapable there. Taking the escaped character here also keeps it from ending
                // the quotes or being refused as an expansion.
                if (q == '\\' && i + 1 < line.size() && escapes_in_double_quotes(line[i + 1])) q = line[++i];
                word += q;
            }
            ++i;
        } else {
            if (is_special(c)) return std::nullopt;
            // Both are ordinary characters further on: a#b and a~b stay single literal words.
            if (word_start && (c == '~' || c == '#')) return std::nullopt;
            // Only the first word is affected: "A=1 prog" is refused, while "prog A=1" gives prog
            // and A=1.
            if (c == '=' && words.empty()) return std::nullopt;  // an assignment before the command
            word += c;
            ++i;
        }
    }
    if (in_word) words.push_back(word);
    // Callers can rely on a first word whenever there is a result; plain_words reads it unchecked.
    if (words.empty()) return std::nullopt;
    return words;
}

std::optional<std::vector<std::string>> plain_words(const std::string& line) {
    std::optional<std::vector<std::string>> words = literal_words(line);
    // The quotes are already gone here, so a quoted 'if' is refused like a bare one and left to
    // the shell.
    if (words && is_shell_own_word((*words)[0])) return std::nullopt;
    return words;
}

bool leaves_the_shell_as_it_was(const std::vector<std::string>& words) {
    if (words.empty() || !is_shell_own_word(words[0])) return true;
    for (const char* b : kBuiltinsChangingNothing)
        if (words[0] == b) return true;
    return false;
}

}  // namespace shell
