#include "shell/host_command.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "pc/dos/kept_characters.h"
#include "pc/core/restricted.h"
#include "pc/session/children.h"
#include "pc/session/session.h"
#include "shell/command_line.h"
#include "shell/dos_files.h"
#include "shell/line_end_report.h"
#include "shell/line_kind.h"
#include "shell/plain_words.h"
#include "shell/standard_files.h"
#include "vt/host_command.h"

namespace shell {
namespace {

std::string real_path(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// Directories usually carry the execute permission too, so the regular file test is needed beside
// access.
bool is_executable_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// The file the host shell would run for the line's first word, or "".
std::string resolve_command(const std::string& line) {
    std::string word = first_word(line);
    if (word.empty()) return "";
    // A word with a slash is a path of its own, and PATH plays no part.
    if (word.find('/') != std::string::npos) return is_executable_file(word) ? word : "";
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t at = 0; at <= dirs.size();) {
        size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        // An empty entry means the current directory: "/bin::/usr/bin" searches "/bin", "." and
        // "/usr/bin" in that order.
        std::string dir = end > at ? dirs.substr(at, end - at) : ".";
        if (is_executable_file(dir + "/" + word)) return dir + "/" + word;
        at = end + 1;
    }
    return "";
}

// The working directory as the shell names it for the programs it starts:
// PWD when that is an absolute path of the current directory without "."
// or ".." in it, else the directory's path from the root.
std::string shell_pwd() {
    const char* pwd = std::getenv("PWD");
    if (!pwd || pwd[0] != '/') return current_dir();
    std::string named_path = std::string(pwd) + "/";
    if (named_path.find("/./") != std::string::npos || named_path.find("/../") != std::string::npos) return current_dir();
    struct stat named, here;
    bool same = stat(pwd, &named) == 0 && stat(".", &here) == 0 && named.st_dev == here.st_dev && named.st_ino == here.st_ino;
    return same ? pwd : current_dir();
}

// How the host text of a DOS line naming one of the PC's programs (its
// first word that program's path) starts: when the line is only words, that
// program itself, with the words the shell would give it and the shell's
// PWD. Otherwise, and whenever that exec fails (a script the shell would
// read itself), the shell with the line.
std::vector<pc::ChildExec> pc_program_starts(const std::string& host_line) {
    std::vector<pc::ChildExec> starts;
    std::optional<std::vector<std::string>> words = plain_words(host_line);
    if (words && (*words)[0].find('/') != std::string::npos)
        starts.push_back({(*words)[0], *words, {{"PWD", shell_pwd()}}});
    // In a restricted session the shell gives way to the program: no process
    // of the account's, as the shell is, holds the PC's descriptors while it runs.
    starts.push_back({"/bin/sh", {"/bin/sh", "-c", pc::restricted() ? "exec " + host_line : host_line}});
    return starts;
}

// The PC program the line's first word names (its file), or "". The folder
// of this program's file is the kernel's name for it (/proc/self/exe), which
// holds no symbolic link, "." or "..": only the file found needs resolving.
std::string pc_program_of(const std::string& line) {
    std::string file = resolve_command(line);
    if (file.empty()) return "";
    std::string dir = real_path(file);
    dir = dir.substr(0, dir.rfind('/'));
    return !dir.empty() && dir == pc::program_dir() ? file : "";
}

// `text` as one word of the shell, in single quotes.
std::string shell_quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::optional<HostPlace> place_of(const std::string& dos_line, const std::string& program) {
    if (program.empty()) return std::nullopt;
    return has_shell_syntax(dos_line) ? HostPlace::screen : HostPlace::pc;
}

std::string host_text_naming(const std::string& line, const std::string& program) {
    if (program.empty()) return line;
    size_t start = line.find_first_not_of(" \t");
    size_t end = line.find_first_of(" \t", start);
    return shell_quoted(program) + (end == std::string::npos ? "" : line.substr(end));
}

}  // namespace

std::optional<HostPlace> pc_program_place(const std::string& dos_line) {
    return place_of(dos_line, pc_program_of(host_text_of_shell_line(dos_line)));
}

// The line is the PC's code page 437 text; the host reads what it stands
// for, every character as it was written or typed.
std::string host_text_of_shell_line(const std::string& dos_line) { return pc::host_text(dos_line); }

DosCommand dos_command_of(const std::string& dos_line) {
    std::string line = host_text_of_shell_line(dos_line);
    std::string program = pc_program_of(line);
    return {host_text_naming(line, program), place_of(dos_line, program)};
}

int run_host_line(const std::string& host_line, HostPlace where, int in, int out, Output& screen, int messages) {
    if (where == HostPlace::pc) {
        StandardFilesMark mark(in, out);
        return pc::run_child(pc_program_starts(host_line), pc::ChildIo{in, out});
    }
    LineEndReport report(host_line, vt::command_environment());
    int status = vt::run_on_pc_screen(report.shell_text(), vt::StdIo{in, out, messages});
    if (status >= 0) report.take_over(screen);
    return status;
}

pid_t start_host_line(const std::string& host_line, int in, int out, int err) {
    return vt::start_off_screen(host_line, vt::StdIo{in, out}, err);
}

int wait_for_process(pid_t pid) {
    int status = 0;
    // A signal may interrupt the wait, which then starts again; any other failure, such as a
    // process already waited for, gives -1.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return pc::exit_code_of(status);
}

}  // namespace shell
