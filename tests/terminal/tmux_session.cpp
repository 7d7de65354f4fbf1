/*
 * Runs a shell in a tmux server of its own, whose socket, configuration and files live in a
 * temporary directory that goes away with the session. Input goes in through send-keys and the
 * screen comes back through capture-pane, each as a separate tmux command. Nothing signals that a
 * program has drawn, so callers send input and then poll with the wait functions. parse_pane turns
 * a capture with escapes into cells with colours and attributes.
 */
#include "tests/terminal/tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "pc/hardware/cp437.h"

namespace terminal_test {
namespace {

// Inside single quotes only the quote itself is special, so it closes, adds an escaped one and
// reopens: it's becomes 'it'\''s'.
std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A command that cannot be started gives an empty string, and the exit status is dropped, so
// callers see failure only in the text.
std::string read_command(const std::string& cmd) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

// Empty lines in between are kept, so an index into the result of a capture is the row.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

}  // namespace

TmuxSession::TmuxSession(int cols, int rows) {
    char tmpl[] = "/tmp/pc-tmux-XXXXXX";
    dir_ = mkdtemp(tmpl);
    socket_ = dir_ + "/socket";
    // With escape-time 0 tmux does not hold back an Escape to see whether a longer key sequence
    // follows; with the status line off, the pane has all the rows asked for.
    std::ofstream(dir_ + "/tmux.conf") << "set -g default-terminal tmux-256color\n"
                                       << "set -g status off\n"
                                       << "set -g escape-time 0\n"
                                       << "set -g history-limit 10000\n";
    std::ofstream(dir_ + "/bashrc") << "PS1='PROMPT$ '\n";
    // The variables are removed so that settings of whoever runs the tests do not reach the
    // programs, and the locale is fixed to UTF-8. The session is detached, so its size comes from
    // -x and -y and not from a real terminal.
    tmux("-f " + shell_quote(dir_ + "/tmux.conf") + " new-session -d -s pc -x " + std::to_string(cols) + " -y " +
         std::to_string(rows) + " " + shell_quote("env -u PC_STATE -u PC_SCRIPT -u PC_NOALTSCREEN -u ESCDELAY -u LC_ALL "
                                                   "-u LC_CTYPE LANG=C.UTF-8 bash --noprofile --rcfile " +
                                                   dir_ + "/bashrc -i"));
    wait_for_text("PROMPT$");
}

TmuxSession::~TmuxSession() {
    // The server goes first, as its socket lies in the directory removed next.
    tmux("kill-server");
    std::system(("rm -rf " + shell_quote(dir_)).c_str());
}

// `args` goes to the shell as it is, so callers quote whatever they insert. Error messages are
// joined to the output and turn up in the returned text.
std::string TmuxSession::tmux(const std::string& args) {
    return read_command(std::string(TMUX_PROGRAM) + " -u -S " + shell_quote(socket_) + " " + args + " 2>&1");
}

// With -l the line is typed character by character, even where it matches a key name; Enter has to
// be a key and is therefore sent separately.
void TmuxSession::run(const std::string& line) {
    tmux("send-keys -t pc -l " + shell_quote(line));
    tmux("send-keys -t pc Enter");
}

void TmuxSession::keys(const std::vector<std::string>& names) {
    std::string args;
    for (const std::string& n : names) args += " " + shell_quote(n);
    tmux("send-keys -t pc" + args);
}

void TmuxSession::bytes(const std::string& raw) {
    std::string hex;
    char b[4];
    // The loop variable is unsigned so that a byte such as C3h prints as two digits; a negative
    // char would be widened and no longer fit the four bytes of b.
    for (unsigned char c : raw) {
        std::snprintf(b, sizeof b, " %02x", c);
        hex += b;
    }
    tmux("send-keys -t pc -H" + hex);
}

void TmuxSession::literal(const std::string& text) { tmux("send-keys -t pc -l " + shell_quote(text)); }

void TmuxSession::resize(int cols, int rows) {
    tmux("resize-window -t pc -x " + std::to_string(cols) + " -y " + std::to_string(rows));
}

// -N keeps trailing spaces, which rows ending in coloured blanks need.
std::vector<std::string> TmuxSession::screen() { return lines_of(tmux("capture-pane -p -N -t pc")); }
std::vector<std::string> TmuxSession::history_and_screen() {
    return lines_of(tmux("capture-pane -p -N -S - -t pc"));
}
std::vector<std::string> TmuxSession::screen_escapes() { return lines_of(tmux("capture-pane -p -N -e -t pc")); }

// The trailing newline is cut so that results compare directly with values such as "11".
std::string TmuxSession::format(const std::string& fmt) {
    std::string out = tmux("display -p -t pc " + shell_quote(fmt));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The condition is tested before the clock, so it is tried at least once whatever the timeout.
bool TmuxSession::wait_for(const std::function<bool(const std::vector<std::string>&)>& done,
                           std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (done(screen())) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool TmuxSession::wait_for_text(const std::string& text, std::chrono::milliseconds timeout) {
    return wait_for(
        [&](const std::vector<std::string>& rows) {
            for (const std::string& r : rows)
                if (r.find(text) != std::string::npos) return true;
            return false;
        },
        timeout);
}

// Takes the first process in the kernel's list of the shell's children; the result is 0 when there
// is none or the list cannot be read.
int TmuxSession::foreground_child() {
    std::string shell = format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    int pid = 0;
    children >> pid;
    return pid;
}

std::string TmuxSession::dump() {
    std::string s;
    for (const std::string& r : screen()) s += r + "\n";
    return s;
}

namespace {

// `pen` belongs to the caller and outlives the row, because a colour set in one row of a capture
// stays in force in the next until it is changed.
std::vector<PaneCell> parse_row(const std::string& row, PaneCell& pen) {
    std::vector<PaneCell> cells;
    for (size_t i = 0; i < row.size();) {
        if (row[i] == '\x1b' && i + 1 < row.size() && row[i + 1] == '[') {
            size_t end = row.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
            if (end == std::string::npos) break;
            if (row[end] == 'm') {
                std::vector<int> params;
                std::istringstream in(row.substr(i + 2, end - i - 2));
                std::string p;
                while (std::getline(in, p, ';')) params.push_back(p.empty() ? 0 : std::atoi(p.c_str()));
                // ESC [m has no parameters and means the same as ESC [0m, a reset.
                if (params.empty()) params.push_back(0);
                for (size_t k = 0; k < params.size(); ++k) {
                    int v = params[k];
                    if (v == 0) pen = PaneCell{};
                    else if (v == 1) pen.bold = true;
                    else if (v == 4) pen.underline = true;
                    else if (v == 5) pen.blink = true;
                    else if (v == 7) pen.reverse = true;
                    else if (v >= 30 && v <= 37) pen.fg = v - 30;
                    else if (v == 39) pen.fg = -1;
                    else if (v >= 40 && v <= 47) pen.bg = v - 40;
                    else if (v == 49) pen.bg = -1;
                    else if (v >= 90 && v <= 97) pen.fg = v - 90 + 8;
                    else if (v >= 100 && v <= 107) pen.bg = v - 100 + 8;
                    else if ((v == 38 || v == 48) && k + 2 < params.size() && params[k + 1] == 5) {
                        (v == 38 ? pen.fg : pen.bg) = params[k + 2];
                        // Skips the 5 and the colour number. In 38;5;11 the foreground becomes 11;
                        // read on their own, the 5 would switch on blinking.
                        k += 2;
                    }
                }
            }
            i = end + 1;
            continue;
        }
        char32_t c;
        size_t used = pc::decode_utf8(row, i, c);
        // Text that cannot be decoded ends the row here, and the cells found so far are returned.
        if (used == 0) break;
        PaneCell cell = pen;
        cell.text = row.substr(i, used);
        cells.push_back(cell);
        i += used;
    }
    return cells;
}

}  // namespace

std::vector<std::vector<PaneCell>> parse_pane(const std::vector<std::string>& rows) {
    std::vector<std::vector<PaneCell>> cells;
    PaneCell pen;
    for (const std::string& r : rows) cells.push_back(parse_row(r, pen));
    return cells;
}

}  // namespace terminal_test
