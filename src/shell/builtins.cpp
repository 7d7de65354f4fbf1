#include "shell/builtins.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "pc/core/state.h"
#include "pc/dos/directories.h"
#include "pc/dos/kept_characters.h"
#include "pc/dos/text.h"
#include "pc/hardware/video.h"
#include "shell/dos_files.h"
#include "shell/paths.h"

namespace shell {
namespace {

// The file names of a command, its switches ("/p") left out.
std::vector<std::string> file_names(const std::string& args) {
    std::vector<std::string> names;
    for (const std::string& w : split_words(args))
        if (w[0] != '/') names.push_back(w);
    return names;
}

// Copies text from `in` to `out` up to its end or a Ctrl-Z, or until `out`
// wants no more.
void copy_text(StageInput& in, Output& out) {
    char buf[4096];
    // Asked before each read, so that input is no longer consumed once the output has had enough.
    while (out.wants_more()) {
        long n = in.read(buf, sizeof buf);
        if (n <= 0) return;
        const char* end = static_cast<const char*>(std::memchr(buf, kCtrlZ, size_t(n)));
        out.bytes(std::string_view(buf, end ? size_t(end - buf) : size_t(n)));
        if (end) return;
    }
}

// The text of a file named to "type" or "more", as a PC program reads it
// (a UTF-8 file as its code page 437 view), or with `as_is` its bytes.
bool read_text(const std::string& dos_name, std::string& text, bool as_is = false) {
    std::string path = pc::host_path_or_host_name(dos_name, false);
    if (path.empty() || !is_regular_file(path)) return false;
    if (!as_is) return pc::read_dos_text(path, text);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    bool read = pc::read_to_end(f, text);
    std::fclose(f);
    return read;
}

void put_text(const std::string& text, Output& out) {
    // Without a Ctrl-Z, find gives npos and substr takes the whole text.
    out.bytes(std::string_view(text).substr(0, text.find(kCtrlZ)));
}

void cd(Interpreter&, const std::string& args, Io& io) {
    std::string dir;
    if (equals_nocase(first_word(args), "c:") || !cd_target(args, dir)) {
        std::string shown;
        io.out.text(current_dir_text(shown) ? shown + "\n" : "Current directory is outside drive C:\n");
        return;
    }
    if (enter_directory(dir) != Entered::yes) io.screen.text("Invalid directory\n");
}

// "del *.*" and "del DIRECTORY" empty a whole directory: DOS asks first, on
// the screen whatever the messages' redirection. No answer (no input left)
// counts as no.
bool confirmed(Output& screen) {
    screen.text("All files in directory will be deleted!\nAre you sure (Y/N)?");
    int key = wait_for_key();
    if (key > ' ' && key < 0x7F) screen.text(std::string(1, char(key)));
    screen.text("\n");
    return key == 'y' || key == 'Y';
}

void del(Interpreter&, const std::string& args, Io& io) {
    std::vector<std::string> names = file_names(args);
    if (names.empty()) io.screen.text("Required parameter missing\n");
    for (std::string pattern : names) {
        std::string host = pc::host_path_or_host_name(pattern, false);
        if (!host.empty() && is_directory(host))
            pattern += pattern.back() == '\\' || pattern.back() == '/' ? "*.*" : "\\*.*";
        std::string dir, last;
        split_dos_path(pattern, dir, last);
        std::vector<std::string> files = matching_files(pattern);
        if (files.empty()) {
            io.screen.text("File not found\n");
            continue;
        }
        if ((last == "*.*" || last == "*") && !confirmed(io.asking())) continue;
        std::string host_dir = pc::host_path_or_host_name(dir, false);
        for (const std::string& f : files)
            if (!pc::delete_dos_file(host_dir, f)) io.screen.text("Access denied\n");
    }
}

void type(Interpreter&, const std::string& args, Io& io) {
    std::vector<std::string> names = file_names(args);
    if (names.empty()) io.screen.text("Required parameter missing\n");
    for (const std::string& name : names) {
        std::string text;
        // The screen shows a UTF-8 file's code page 437 view; a file, a pipe
        // or a host program gets its bytes as they are.
        if (has_wildcards(name) || !read_text(name, text, !io.out.is_screen())) {
            io.screen.text("File not found - " + name + "\n");
            continue;
        }
        put_text(text, io.out);
    }
}

// "more" pages its input on the screen; redirected elsewhere it copies it.
// Input from a pipe comes while the command before it runs: the messages of
// the pipe's commands are shown meanwhile.
void more(Interpreter&, const std::string& args, Io& io) {
    std::vector<std::string> names = file_names(args);
    std::string text;
    if (!names.empty() && !read_text(names[0], text)) {
        io.screen.text("File not found - " + names[0] + "\n");
        return;
    }
    if (names.empty() && io.in < 0) return;
    bool on_screen = io.out.is_screen();
    PagedScreen pages(pc::kRows - 1);
    Output& out = on_screen ? static_cast<Output&>(pages) : io.out;
    if (names.empty()) {
        StageInput input(io.in, io.messages, on_screen ? out : io.screen, on_screen);
        copy_text(input, out);
    } else {
        put_text(text, out);
    }
    if (on_screen) pages.finish();
    if (!pages.wants_more()) io.interrupted = true;
}

// The text of an echo: on the screen as it is; into a file or a pipe the
// UTF-8 it stands for (each FEh as what it was) when the line was read from a
// UTF-8 file. Its FEh are found with the command around them.
void echo_text(Interpreter& sh, const std::string& text, Io& io) {
    if (!sh.line_from_utf8() || io.out.is_screen()) {
        io.out.text(text + "\n");
        return;
    }
    const std::string& command = sh.command_text();
    bool ends_command = command.size() >= text.size() && command.compare(command.size() - text.size(), text.size(), text) == 0;
    io.out.text((ends_command ? pc::host_text(command, command.size() - text.size()) : pc::host_text(text)) + "\n");
}

void echo(Interpreter& sh, const std::string& args, Io& io) {
    if (!args.empty() && !is_blank(args[0])) {  // "echo." and the like: the text as it is, even empty
        echo_text(sh, args.substr(1), io);
        return;
    }
    std::string word = trim(args);
    if (word.empty()) io.out.text(sh.echo() ? "ECHO is on\n" : "ECHO is off\n");
    else if (equals_nocase(word, "off")) sh.set_echo(false);
    else if (equals_nocase(word, "on")) sh.set_echo(true);
    else echo_text(sh, args.substr(1), io);
}

void rem(Interpreter&, const std::string&, Io&) {}

void cls(Interpreter&, const std::string&, Io&) { pc::clear_screen(); }

void pause(Interpreter&, const std::string&, Io& io) {
    io.out.text("Press any key to continue . . .");
    wait_for_key();
    io.out.text("\n");
}

void exit_command(Interpreter& sh, const std::string& args, Io&) {
    std::string word = first_word(args);
    // At most three digits, so stoi cannot overflow: "exit 12" asks for 12, while "exit 1234" or
    // "exit x" keeps the current errorlevel.
    bool number = !word.empty() && word.size() <= 3 && word.find_first_not_of("0123456789") == std::string::npos;
    sh.request_exit(number ? std::stoi(word) : sh.errorlevel());
}

// "if exist NAME": a file (wildcards allowed); NAME\NUL names a directory.
bool exists(const std::string& name) {
    std::string dir, last;
    split_dos_path(name, dir, last);
    if (equals_nocase(last, "nul")) return is_directory(pc::host_path_or_host_name(dir, false));
    return !matching_files(name).empty();
}

void if_command(Interpreter& sh, const std::string& args, Io& io) {
    bool holds;
    std::string command;
    if (!if_condition(sh, args, holds, command)) {
        io.screen.text("Syntax error\n");
        return;
    }
    // The command gets the same `io`, so a redirection of the whole "if" line holds for it too.
    if (holds) sh.run_command(command, io);
}

void call(Interpreter& sh, const std::string& args, Io& io) {
    std::string text = trim(args);
    std::string batch = find_batch(first_word(text));
    if (batch.empty()) sh.run_command(text, io);
    else sh.start_batch(batch, text, true);
}

struct Entry {
    const char* name;
    Builtin run;
};

// The lookup takes letters only, so a name with a digit or sign in it would not be found here.
constexpr Entry kBuiltins[] = {
    {"cd", cd},     {"chdir", cd},   {"del", del},     {"erase", del},         {"type", type},
    {"more", more}, {"echo", echo},  {"rem", rem},     {"cls", cls},           {"pause", pause},
    {"exit", exit_command},          {"if", if_command}, {"call", call},
};

const Entry* entry_of(const std::string& text, size_t& length) {
    size_t n = 0;
    while (n < text.size() && ((text[n] | 0x20) >= 'a' && (text[n] | 0x20) <= 'z')) ++n;
    // "cd.." gives "cd" with ".." left over, but "echo2" is no builtin, as a digit does not end a
    // name. `length` is set only on a match.
    if (n == 0 || (n < text.size() && !ends_name(text[n]))) return nullptr;
    for (const Entry& e : kBuiltins) {
        if (equals_nocase(text.substr(0, n), e.name)) {
            length = n;
            return &e;
        }
    }
    return nullptr;
}

}  // namespace

// Takes words off the front of `rest` until only the command is left. A malformed condition clears
// `rest`, which makes the result false. Test that result before `holds`, since "not" can turn
// `holds` true even then.
bool if_condition(Interpreter& sh, const std::string& args, bool& holds, std::string& command) {
    std::string rest = trim(args);
    bool negate = equals_nocase(first_word(rest), "not");
    if (negate) rest = after_first_word(rest);
    std::string kind = first_word(rest);
    if (equals_nocase(kind, "exist") || equals_nocase(kind, "errorlevel")) {
        rest = after_first_word(rest);
        std::string operand = first_word(rest);
        rest = after_first_word(rest);
        if (equals_nocase(kind, "exist")) {
            holds = !operand.empty() && exists(operand);
        } else {
            // An operand that is not one to three digits clears `rest`, and the test of `rest`
            // below then keeps stoi from seeing it.
            if (operand.empty() || operand.size() > 3 || operand.find_first_not_of("0123456789") != std::string::npos)
                rest.clear();
            // True at or above the number: with an errorlevel of 2, "if errorlevel 1" holds.
            holds = !rest.empty() && sh.errorlevel() >= std::stoi(operand);
        }
    } else {
        size_t eq = rest.find("==");
        if (eq == std::string::npos) {
            rest.clear();
            holds = false;
        } else {
            // The left side is everything before the first "==", the right side a single word, and
            // case counts: a==a echo hi compares "a" with "a" and leaves "echo hi".
            std::string left = trim(rest.substr(0, eq)), tail = trim(rest.substr(eq + 2));
            std::string right = first_word(tail);
            holds = left == right;
            rest = after_first_word(tail);
        }
    }
    command = trim(rest);
    holds = holds != negate;
    return !command.empty();
}

// strchr also finds the terminating zero, so a zero character ends a name too.
bool ends_name(char c) { return is_blank(c) || std::strchr("\\./,;=+:", c) != nullptr; }

Builtin find_builtin(const std::string& text, std::string& args) {
    size_t n;
    const Entry* e = entry_of(text, n);
    if (!e) return nullptr;
    // The separator stays at the front of `args`; "echo" needs it to tell "echo." from "echo ".
    args = text.substr(n);
    return e->run;
}

std::string internal_name(const std::string& text, std::string& args) {
    size_t n;
    const Entry* e = entry_of(text, n);
    if (!e) return "";
    args = text.substr(n);
    // The table's spelling, not the typed one: "DEL X" gives "del".
    return e->name;
}

bool current_dir_text(std::string& out) {
    std::string rest;
    if (!pc::dos_current_dir(rest)) return false;
    out = "C:\\" + rest;
    return true;
}

}  // namespace shell
