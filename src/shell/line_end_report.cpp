#include "shell/line_end_report.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "shell/command_line.h"
#include "shell/dos_files.h"
#include "shell/paths.h"
#include "shell/plain_words.h"

namespace shell {
namespace {

// The programs that write the report, named by their full paths, so that no
// alias, function or PATH of the line stands in for them.
constexpr char kEnv[] = "/usr/bin/env";
constexpr char kPwd[] = "/bin/pwd";

bool is_word_char(char c) { return is_name_start(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '/'; }

// A restricted session (the launcher's PC_RESTRICTED) takes nothing back: a
// program there that can write files could write a report of its own while a
// line runs, and choose the directory and PATH of the lines after it.
bool restricted_session() {
    const char* v = std::getenv("PC_RESTRICTED");
    return v && *v && std::string(v) != "0";
}

// Whether the line may set, list or depend on traps: the word `trap` anywhere.
bool names_trap(const std::string& line) {
    for (size_t at = line.find("trap"); at != std::string::npos; at = line.find("trap", at + 1)) {
        bool starts = at == 0 || !is_word_char(line[at - 1]);
        bool ends = at + 4 >= line.size() || !is_word_char(line[at + 4]);
        if (starts && ends) return true;
    }
    return false;
}

// A line of one program and its words, or of a built-in that changes
// nothing, leaves the shell's directory and variables as they were: there
// is nothing to report, and the shell runs the line without the two
// programs a report takes.
bool leaves_nothing(const std::string& line) {
    std::optional<std::vector<std::string>> words = literal_words(line);
    return words && leaves_the_shell_as_it_was(*words);
}

// The trap runs when the shell ends normally (the end of its text, `exit`,
// an error that ends a script): `env -0` writes the exported variables, each
// ended by a NUL, then `pwd -P` the directory and a line feed, into the
// report file, opened through /proc so that no command of the line inherits
// a descriptor of it. In the braces the line's -e is off, so that a failed
// report cannot end the shell with a status of its own; its -C is overruled
// by ">|", and the messages go nowhere, the trace of -x too. The shell's exit
// status stays what it was, since the trap does not call exit. A backslash
// keeps the line's aliases away from `set`.
std::string trap_for(const std::string& report_path) {
    return std::string("trap '{ \\set +e; { \\") + kEnv + " -0 && \\" + kPwd + " -P; } >|" + report_path +
           "; } 2>/dev/null' EXIT; ";
}

std::string read_all(int fd) {
    std::string bytes;
    char buf[65536];
    for (off_t at = 0;;) {
        ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n <= 0) return bytes;
        bytes.append(buf, size_t(n));
        at += n;
    }
}

std::map<std::string, std::string> as_map(const std::vector<std::string>& entries) {
    std::map<std::string, std::string> m;
    for (const std::string& e : entries) {
        size_t eq = e.find('=');
        if (eq != std::string::npos && eq > 0) m.emplace(e.substr(0, eq), e.substr(eq + 1));
    }
    return m;
}

// The report's two parts: the variables, and the directory without its line
// feed. False when it is not complete: the shell ended otherwise.
bool parse_report(const std::string& report, std::vector<std::string>& variables, std::string& dir) {
    size_t last_nul = report.rfind('\0');
    size_t dir_start = last_nul == std::string::npos ? 0 : last_nul + 1;
    dir = report.substr(dir_start);
    if (dir.size() < 2 || dir[0] != '/' || dir.back() != '\n') return false;
    dir.pop_back();
    for (size_t at = 0; at < dir_start;) {
        size_t end = report.find('\0', at);
        variables.push_back(report.substr(at, end - at));
        at = end + 1;
    }
    return true;
}

void take_over_variables(const std::map<std::string, std::string>& given, const std::map<std::string, std::string>& now,
                         bool directory_taken) {
    auto kept = [&](const std::string& name) {
        return is_machine_variable(name) || (name == "PWD" && !directory_taken);
    };
    for (const auto& [name, value] : given)
        if (!now.count(name) && !kept(name)) unsetenv(name.c_str());
    for (const auto& [name, value] : now) {
        auto before = given.find(name);
        if ((before == given.end() || before->second != value) && !kept(name))
            setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace

bool is_machine_variable(const std::string& name) {
    return name.compare(0, 3, "PC_") == 0 || name == "COMSPEC" || name == "TERM" || name == "COLUMNS" ||
           name == "LINES" || name == "COLORTERM";
}

LineEndReport::LineEndReport(const std::string& host_line, std::vector<std::string> environment)
    : text_(host_line), given_(std::move(environment)) {
    if (restricted_session() || names_trap(host_line) || leaves_nothing(host_line) || access(kEnv, X_OK) != 0 ||
        access(kPwd, X_OK) != 0)
        return;
    fd_ = memfd_create("shell-line-end", MFD_CLOEXEC);
    if (fd_ < 0) return;
    text_ = trap_for("/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(fd_)) + host_line;
}

LineEndReport::~LineEndReport() {
    if (fd_ >= 0) close(fd_);
}

void LineEndReport::take_over(Output& screen) {
    if (fd_ < 0) return;
    std::vector<std::string> variables;
    std::string dir;
    if (!parse_report(read_all(fd_), variables, dir)) return;
    bool taken = true;
    if (dir != current_dir()) {
        taken = enter_directory(dir) == Entered::yes;
        if (!taken) screen.text("Invalid directory\n");
    }
    take_over_variables(as_map(given_), as_map(variables), taken);
}

}  // namespace shell
