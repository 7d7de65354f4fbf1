#include "check/command_lines.h"

#include "check/menudat_lines.h"
#include "check/walk.h"
#include "language/texts.h"
#include "pc/dos/directories.h"
#include "pc/dos/names.h"
#include "shell/command_line.h"
#include "shell/line_kind.h"
#include "shell/paths.h"

namespace check {
namespace {

// The menu appends typed options to every command line but a "cd" one.
bool gets_options(const std::string& line) { return line.compare(0, 3, "cd ") != 0 && line.compare(0, 3, "cd\\") != 0; }

// The line as the interpreter takes it: without the blanks and '@' before it.
std::string command_part(const std::string& line) {
    std::string text = shell::trim(line);
    while (!text.empty() && text[0] == '@') text = shell::trim(text.substr(1));
    return text;
}

bool has_lower_case(const std::string& name) {
    for (char c : name)
        if (c >= 'a' && c <= 'z') return true;
    return false;
}

std::string upper_case(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return name;
}

// A redirection of a DOS line that makes a new file under a name other than
// the one written: DOS gives a new file the upper-case name.
void new_upper_case_files(const std::string& text, const std::string& line, std::vector<std::string>& out) {
    std::vector<shell::Stage> stages;
    if (!shell::split_pipeline(text, stages)) return;
    for (const shell::Stage& s : stages) {
        const struct {
            const std::string& name;
            const char* op;
        } targets[] = {{s.redirection.out, s.redirection.append ? ">>" : ">"},
                       {s.redirection.err, s.redirection.err_append ? "2>>" : "2>"}};
        for (const auto& t : targets) {
            std::string word, dir, last;
            if (t.name.empty() || shell::is_host_path(t.name) || shell::device_named(t.name, word) != shell::Device::none)
                continue;
            pc::split_dos_path(t.name, dir, last);
            // A name DOS cannot hold makes no file at all: it only finds one.
            if (!last.empty() && !pc::is_plain_dos_name(last)) {
                out.push_back(language::tr("„{1}“: als DOS-Umleitung schreibt „{2}“ nur in eine Datei, die es schon "
                                           "gibt; eine neue dieses Namens legt DOS nicht an",
                                           {utf8_of(line), utf8_of(std::string(t.op) + " " + t.name)}));
                return;
            }
            if (!has_lower_case(last)) continue;
            out.push_back(language::tr("„{1}“: als DOS-Umleitung macht „{2}“ eine neue Datei „{3}“ (DOS schreibt neue "
                                       "Namen groß)",
                                       {utf8_of(line), utf8_of(std::string(t.op) + " " + t.name), utf8_of(upper_case(last))}));
            return;
        }
    }
}

// Where the shell would start a comment: a '#' after a blank, outside quotes.
bool has_comment(const std::string& text) {
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '#' && i > 0 && shell::is_blank(text[i - 1])) {
            return true;
        }
    }
    return false;
}

bool ends_in_lone_ampersand(const std::string& text) {
    std::string t = rstrip(text);
    if (t.empty() || t.back() != '&') return false;
    char before = t.size() > 1 ? t[t.size() - 2] : ' ';
    return before != '&' && before != '>' && before != '<';
}

// A redirection to "nul" (any case, any extension) in a shell line, as it
// is written ("2>nul", "> NUL"); "" for none.
std::string redirection_to_nul(const std::string& text) {
    for (size_t at = text.find('>'); at != std::string::npos; at = text.find('>', at + 1)) {
        size_t start = at > 0 && (text[at - 1] == '2' || text[at - 1] == '1') ? at - 1 : at;
        size_t i = at + 1;
        if (i < text.size() && text[i] == '>') ++i;
        while (i < text.size() && shell::is_blank(text[i])) ++i;
        std::string word;
        while (i < text.size() && !shell::is_blank(text[i]) && std::string(";&|<>)").find(text[i]) == std::string::npos)
            word += text[i++];
        std::string base = upper_case(word.substr(0, word.find('.')));
        if (base == "NUL") return text.substr(start, i - start);
    }
    return "";
}

}  // namespace

std::vector<std::string> command_line_warnings(const Line& read) {
    const std::string& line = read.text;
    std::vector<std::string> out;
    std::string text = command_part(line);
    shell::LineKind kind = shell::kind_of_line(text);
    if (kind == shell::LineKind::nothing) return out;
    if (kind == shell::LineKind::dos) {
        if (shell::internal_command_of(text) == "echo" && text.find('"') != std::string::npos)
            out.push_back(language::tr("„{1}“: in einer DOS-Zeile zeigt echo die Anführungszeichen mit", {utf8_of(line)}));
        new_upper_case_files(text, line, out);
    }
    if (kind == shell::LineKind::shell) {
        std::string nul = redirection_to_nul(text);
        if (!nul.empty())
            out.push_back(language::tr("„{1}“: in einer Shell-Zeile macht „{2}“ eine Datei namens nul; das Nullgerät "
                                       "heißt dort /dev/null",
                                       {utf8_of(line), utf8_of(nul)}));
    }
    if (!gets_options(line)) return out;
    // A host command of a DOS line goes to the shell too, which reads its '#'.
    bool goes_to_the_shell = kind == shell::LineKind::shell ||
                             (kind == shell::LineKind::dos && shell::internal_command_of(text).empty());
    if (!read.cut && (line.size() == 79 || line.size() == 80))
        out.push_back(language::tr("„{1}“: {2} Zeichen; Optionen aus dem Dialog hängt das Menü an diese Zeile nicht an",
                                   {utf8_of(line), std::to_string(line.size())}));
    if (ends_in_lone_ampersand(text))
        out.push_back(language::tr("„{1}“: Optionen aus dem Dialog landen hinter dem „&“ und laufen als Befehl für sich",
                                   {utf8_of(line)}));
    else if (goes_to_the_shell && has_comment(text))
        out.push_back(language::tr("„{1}“: Optionen aus dem Dialog landen hinter dem „#“ und fallen als Kommentar weg",
                                   {utf8_of(line)}));
    return out;
}

}  // namespace check
