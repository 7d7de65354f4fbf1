#include "shell/line_kind.h"

#include <optional>
#include <vector>

#include "shell/builtins.h"
#include "shell/command_line.h"
#include "shell/dos_files.h"

namespace shell {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* kShellWords[] = {"[", "[[", "then", "do", "fi", "done"};

bool has_word(const std::string& text, const char* word) {
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_blank(text[i])) ++i;
        size_t start = i;
        while (i < text.size() && !is_blank(text[i])) ++i;
        if (i > start && text.compare(start, i - start, word) == 0) return true;
    }
    return false;
}

bool has_shell_word(const std::string& text) {
    for (const char* w : kShellWords)
        if (has_word(text, w)) return true;
    return false;
}

// An '&' that is none of "&&", ">&" and "<&", followed by a blank or the end:
// "sleep 300 &", "sleep 1&", but not "?a=1&b=2" inside a word.
bool is_lone_ampersand(const std::string& text, size_t i) {
    char prev = i > 0 ? text[i - 1] : 0, next = i + 1 < text.size() ? text[i + 1] : 0;
    return prev != '&' && prev != '>' && prev != '<' && (next == 0 || is_blank(next));
}

bool has_shell_operator(const std::string& text) {
    int single_quotes = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i], next = i + 1 < text.size() ? text[i + 1] : 0;
        bool word_start = i == 0 || is_blank(text[i - 1]);
        switch (c) {
            case ';':
            case '`': return true;
            case '&':
                if (next == '&' || is_lone_ampersand(text, i)) return true;
                break;
            case '|':
                if (next == '|') return true;
                break;
            case '<':
                if (next == '<') return true;
                break;
            case '>':
                if (next == '&') return true;
                break;
            case '2':
                if (word_start && next == '>') return true;
                break;
            case '$':
                if (is_name_start(next) || is_digit(next) || next == '{' || next == '(') return true;
                break;
            case '\'':
                if (++single_quotes == 2) return true;
                break;
            default: break;
        }
    }
    return false;
}

// "if [not] exist" and "if [not] errorlevel" are DOS's; so is any "if" the
// shell could not read, one without "then".
bool is_dos_if(const std::string& args) {
    std::string rest = trim(args);
    std::string word = first_word(rest);
    if (equals_nocase(word, "not")) {
        rest = after_first_word(rest);
        word = first_word(rest);
    }
    if (equals_nocase(word, "exist") || equals_nocase(word, "errorlevel")) return true;
    return !has_word(args, "then");
}

// A name glued to a character that ends it, not a blank, is DOS's alone
// ("echo.", "cd\", "type\x"): no command of that name exists for the shell.
// ';' is the shell's too.
bool glued_to_command_name(const std::string& args) {
    char c = args.empty() ? 0 : args[0];
    return c != 0 && c != ';' && !is_blank(c) && ends_name(c);
}

// The parts of a DOS pipe: at each '|' that is neither "||" nor between
// double quotes, as split_pipeline splits them.
std::vector<std::string> pipe_parts(const std::string& text) {
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        bool pipe = c == '|' && !quoted && (i + 1 >= text.size() || text[i + 1] != '|') && (i == 0 || text[i - 1] != '|');
        if (pipe) parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

// The text with the redirections of its internal commands' messages taken
// out ("2> name", "2>> name", "2>&1", ">&2"): the interpreter carries them
// out, so they make no line the shell's.
std::string without_message_redirections(const std::string& text) {
    std::string rest;
    std::vector<std::string> parts = pipe_parts(text);
    for (size_t p = 0; p < parts.size(); ++p) {
        const std::string& part = parts[p];
        std::string args;
        if (p > 0) rest += '|';
        if (internal_name(trim(part), args).empty()) {
            rest += part;
            continue;
        }
        bool quoted = false;
        for (size_t i = 0; i < part.size();) {
            std::optional<MessageRedirection> r;
            if (!quoted) r = message_redirection_at(part, i);
            if (r) {
                i += r->length;
                continue;
            }
            if (part[i] == '"') quoted = !quoted;
            rest += part[i++];
        }
    }
    return rest;
}

}  // namespace

bool has_shell_syntax(const std::string& text) { return has_shell_operator(text) || has_shell_word(text); }

std::string internal_command_of(const std::string& text) {
    std::string args;
    return internal_name(text, args);
}

LineKind kind_of_line(const std::string& text) {
    if (text.empty() || text[0] == ':') return LineKind::nothing;
    std::string args;
    std::string name = internal_name(text, args);
    if (name == "rem") return LineKind::nothing;
    if (name == "if" && is_dos_if(args)) return LineKind::dos_if;
    if (!name.empty() && glued_to_command_name(args)) return LineKind::dos;
    // A cd with shell syntax after it runs whole in the shell, which hands
    // back the directory it ended in.
    if (name == "cd" || name == "chdir") return has_shell_syntax(text) ? LineKind::shell : LineKind::dos;
    return has_shell_syntax(without_message_redirections(text)) ? LineKind::shell : LineKind::dos;
}

}  // namespace shell
