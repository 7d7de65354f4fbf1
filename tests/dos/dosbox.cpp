/*
 * Runs programs in DOSBox and turns the screens they save into text that can be compared with the
 * emulated PC's dumps. A Machine keeps three host directories: c_ is mounted as C: for data and
 * results, d_ as D: for the programs, and home_ holds the configuration and log. start() writes
 * the batch file and forks, finish() waits and collects the log. run() joins the two without a
 * window, while run_live() adds an XServer and has play() send xdotool input once the first screen
 * file exists. Afterwards screens() reads the SCRnn.DAT files back.
 */
#include "tests/dos/dosbox.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "front/replay.h"
#include "pc/hardware/cp437.h"
#include "tests/support/files.h"

namespace dosbox {
namespace {

namespace fs = std::filesystem;
using testing_pc::read_file;

// Takes the place of a key word where the script says dump.
constexpr uint16_t kScreenMarker = 0xFFFF;
// 80 columns by 25 rows at two bytes a cell make 4000; with the cursor and pointer bytes a screen
// file has 4008.
constexpr size_t kPageBytes = 4000, kTrailerBytes = 8;

std::string upper(std::string s) {
    // toupper is undefined for negative values, which a plain char gives for bytes from 80h up,
    // hence the cast.
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// DOSBox keeps a file's name as DOS wrote it; look for each part of a path
// ("MENU/MENU2.BAT") regardless of case.
std::string find_file(const std::string& dir, const std::string& name) {
    std::string at = dir;
    std::istringstream parts(name);
    for (std::string part; std::getline(parts, part, '/');) {
        std::string found;
        std::error_code ec;
        // With the error code given, a directory that cannot be opened yields an empty loop
        // instead of an exception, and the result is then "" as for a missing name.
        for (const auto& e : fs::directory_iterator(at, ec))
            if (upper(e.path().filename().string()) == upper(part)) found = e.path().string();
        if (found.empty()) return "";
        at = found;
    }
    return at;
}

bool on_path(const char* tool) {
    // The name goes into a shell line unquoted, so it must be a plain word.
    std::string cmd = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Runs a program with arguments and gives its standard output.
std::string output_of(const std::vector<std::string>& argv, const std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        // The command's output goes into the pipe. Both original ends are closed afterwards, so
        // standard output is the child's one remaining hold on it.
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, STDERR_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached when execvp fails; _Exit leaves without running the test process's exit handlers
        // in the child.
        std::_Exit(127);
    }
    // While the parent held this end open, the read loop below would not see the end of the
    // output.
    close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
    close(fds[0]);
    // Waiting comes after reading: a child with more output than the pipe holds would otherwise
    // block while the parent waits for it.
    waitpid(pid, nullptr, 0);
    return out;
}

// The xdotool name of a replay key name.
std::string xdotool_key(const std::string& name) {
    static const std::pair<const char*, const char*> names[] = {
        {"Enter", "Return"}, {"Esc", "Escape"}, {"CtrlEnter", "ctrl+Return"}, {"Space", "space"},
        {"Backspace", "BackSpace"}, {"PgUp", "Prior"}, {"PgDn", "Next"}, {"Ins", "Insert"}, {"Del", "Delete"}};
    for (const auto& [replay, x] : names)
        if (name == replay) return x;
    // "Alt+x" becomes "alt+x". Names outside the table, such as Down, pass unchanged.
    if (name.rfind("Alt+", 0) == 0) return "alt+" + name.substr(4);
    return name;
}

// Cell (row, col) in DOSBox's window: in text mode its 640 pixels stand for
// the driver's 720.
std::pair<int, int> window_pixel(int row, int col) {
    // Aims at the middle of the cell. Row 2, column 10 gives x = 84 * 639 / 720 = 74.55, rounded
    // to 75, and y = 40.
    return {int(std::lround((8.0 * col + 4) * 639.0 / 720.0)), 16 * row + 8};
}

}  // namespace

// Each scenario takes a display number of its own: Xvfb's lock file decides
// between two that try the same number, and the loser ends at once.
XServer::XServer() {
    // Made here, not by two servers starting at the same time.
    if (mkdir("/tmp/.X11-unix", 01777) == 0) chmod("/tmp/.X11-unix", 01777);
    // Shared by the XServers of one process, while the process id sets parallel processes apart.
    static int tried = 0;  // a server made later in this process tries other numbers
    for (int attempt = 0; attempt < 20 && display_.empty(); ++attempt) {
        // Numbers run from 300 to 899: process id 1000 on its first try gives 300 + 7000 % 600 =
        // 700.
        int number = 300 + (getpid() * 7 + tried++) % 600;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]), name = ":" + std::to_string(number);
            int devnull = open("/dev/null", O_WRONLY);
            dup2(devnull, STDERR_FILENO);
            execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        // With the write end closed here, an Xvfb that ends early makes read() return 0, so the
        // next number is tried without waiting out the ten seconds.
        close(fds[1]);
        // Xvfb writes the display number once it accepts clients.
        std::string written;
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') written += c;
        close(fds[0]);
        if (written == std::to_string(number)) {
            display_ = ":" + written;
        } else {
            // No usable answer, so the child is stopped and reaped before the next try. If the
            // tries run out, display_ stays empty, which callers must check.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }
}

XServer::~XServer() {
    // Needed before kill(): process id 0 would signal the whole process group, and -1 every
    // process the user may signal.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

void play(const std::string& display, const std::string& steps) {
    // --sync makes xdotool wait until the window exists; the first line of its answer is taken as
    // the window id.
    std::string window = output_of({"xdotool", "search", "--sync", "--class", "dosbox"}, display);
    window = window.substr(0, window.find('\n'));
    auto tool = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        output_of(args, display);
        // Steps are paced by this pause after each xdotool call, so a click, being two calls,
        // takes at least 0.6 seconds.
        usleep(300000);  // the menu takes each event in a pass of its own
    };
    std::istringstream in(steps);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string step;
        words >> step;
        if (step == "move") {
            int row = 0, col = 0;
            words >> row >> col;
            auto [x, y] = window_pixel(row, col);
            tool({"mousemove", "--window", window, std::to_string(x), std::to_string(y)});
        } else if (step == "click") {
            std::string button;
            words >> button;
            // Held for a while, as a hand does: the menu must see the press
            // in one pass and the release in a later one.
            std::string b = button == "right" ? "3" : button == "middle" ? "2" : "1";
            tool({"mousedown", b});
            tool({"mouseup", b});
        } else if (step == "key") {
            for (std::string name; words >> name;) tool({"key", "--window", window, xdotool_key(name)});
        } else if (step == "text") {
            // Cuts after "text" and one blank, so further blanks belong to the typed text: "text a
            // b" types "a  b".
            std::string text = line.substr(line.find("text") + 5);
            tool({"type", "--window", window, text});
        } else if (!step.empty() && step[0] != '#') {
            ADD_FAILURE() << "no live step " << line;
        }
    }
}

std::string missing_live_tools() {
    std::string missing;
    // Joins the missing package names with commas, as in "dosbox, xvfb"; an empty result means the
    // live scenarios can run.
    auto lacks = [&](bool there, const char* package) {
        if (!there) missing += (missing.empty() ? "" : ", ") + std::string(package);
    };
    lacks(!executable().empty(), "dosbox");
    lacks(on_path("Xvfb"), "xvfb");
    lacks(on_path("xdotool"), "xdotool");
    return missing;
}

std::string executable() {
    for (const char* p : {"/usr/bin/dosbox", "/usr/local/bin/dosbox", "/usr/games/dosbox"})
        if (access(p, X_OK) == 0) return p;
    return "";
}

// Turns a replay script into keyboard words, scan code in the high byte and character in the low
// one: scan 1Ch with character 0Dh gives 1C0Dh. A script that does not parse fails the test and
// gives no words.
std::vector<uint16_t> key_words(const std::string& script) {
    std::vector<front::Step> steps;
    std::string error;
    std::vector<uint16_t> words;
    if (!front::parse_script(script, steps, error)) {
        ADD_FAILURE() << "bad key script: " << error;
        return words;
    }
    for (const front::Step& s : steps) {
        if (s.kind == front::Step::key) words.push_back(uint16_t(s.code.scan << 8 | s.code.ch));
        else if (s.kind == front::Step::dump) words.push_back(kScreenMarker);
        else ADD_FAILURE() << "only keys and dumps can be stuffed into DOSBox's keyboard";
    }
    return words;
}

Screen parse_screen(const std::string& bytes) {
    Screen s;
    // A file of another length comes back with valid false and no cells; check that before using
    // comparable() or row_text(), which index the cells directly.
    if (bytes.size() != kPageBytes + kTrailerBytes) return s;
    s.cells = bytes.substr(0, kPageBytes);
    auto byte = [&](size_t i) { return uint8_t(bytes[kPageBytes + i]); };
    s.cursor_col = byte(0);
    s.cursor_row = byte(1);
    s.cursor_end = byte(2);
    s.cursor_start = byte(3);
    // The pointer words are stored low byte first: bytes 40h 01h make 0140h, or 320.
    s.pointer_x = uint16_t(byte(4) | byte(5) << 8);
    s.pointer_y = uint16_t(byte(6) | byte(7) << 8);
    s.valid = true;
    return s;
}

// Writes a screen in the layout of the emulated PC's dumps, so that plain string comparison covers
// characters, attributes and cursor. Characters lie at even offsets and attributes right after
// them: row 1, column 2 has its character at byte 164 and its attribute at 165.
std::string comparable(const Screen& s) {
    std::string out;
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) out += pc::cp437_to_utf8(uint8_t(s.cells[size_t(r * 160 + c * 2)]));
        out += '\n';
    }
    out += "--- attributes ---\n";
    char hex[4];
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            std::snprintf(hex, sizeof hex, "%02X", uint8_t(s.cells[size_t(r * 160 + c * 2 + 1)]));
            out += hex;
        }
        out += '\n';
    }
    // Hidden as the emulated PC decides it: start after end, or bit 5 of start.
    bool shown = !(s.cursor_start & 0x20) && s.cursor_start <= s.cursor_end;
    char tail[80];
    // Start 6 with end 7 is shown; start 7 with end 6, or start 20h, is hidden. The raw line
    // numbers are printed as well, so two differently hidden cursors still compare unequal.
    std::snprintf(tail, sizeof tail, "cursor %d %d %s %d-%d\n", s.cursor_row, s.cursor_col,
                  shown ? "shown" : "hidden", s.cursor_start, s.cursor_end);
    return out + tail;
}

// Takes the part of each dump between its header line and the "pointer " line. The pointer is left
// out because comparable() does not write it either.
std::vector<std::string> comparable_dumps(const std::string& dumps) {
    std::vector<std::string> out;
    size_t at = 0;
    while ((at = dumps.find("=== screen ", at)) != std::string::npos) {
        size_t body = dumps.find('\n', at) + 1;
        size_t pointer = dumps.find("pointer ", body);
        out.push_back(dumps.substr(body, pointer - body));
        at = pointer;
    }
    return out;
}

// Runs the script afresh up to each dump and keeps the last screen of that run. "dump", "key
// Down", "dump" calls `run` twice, first with an empty script, then with "key Down". The dump
// lines are not passed on, so the run has to end with a screen of its own.
std::vector<std::string> emulated_screens(const std::string& script,
                                          const std::function<testing_pc::RunResult(const std::string&)>& run) {
    std::vector<std::string> screens;
    std::string prefix;
    std::istringstream in(script);
    for (std::string l; std::getline(in, l);) {
        if (l == "dump") {
            std::vector<std::string> dumps = comparable_dumps(run(prefix).dumps);
            screens.push_back(dumps.empty() ? "(no screen)" : dumps.back());
        }
        prefix += l + "\n";
    }
    return screens;
}

void expect_same_screens(const std::vector<std::string>& want, const std::vector<Screen>& got) {
    // A differing count ends the comparison here, before the loop could index past the shorter
    // list.
    ASSERT_EQ(got.size(), want.size()) << "screens written in DOSBox";
    for (size_t i = 0; i < want.size(); ++i) {
        ASSERT_TRUE(got[i].valid);
        EXPECT_EQ(comparable(got[i]), want[i]) << "screen " << i + 1;
    }
}

// DOSBox opens the redirection of an "if" line even when the condition
// fails, so the lines jump to one "echo" each instead. The labels carry the
// file's name, so that several files can be recorded in one batch file.
std::vector<std::string> record_exit(const std::string& file) {
    // Letters and digits before the first dot: "c:\CODE.TXT" gives cCODE, with labels such as
    // cCODE3. Files recorded in one batch file must therefore differ in that part.
    std::string label;
    for (char ch : file.substr(0, file.find('.')))
        if (std::isalnum(static_cast<unsigned char>(ch))) label += ch;
    std::vector<std::string> lines;
    // "if errorlevel n" holds for n and above, so the highest value is tested first; ascending,
    // code 3 would already jump at 1. Codes above 15 are recorded as 15, and code 0 falls through
    // to the first label.
    for (int n = 15; n >= 1; --n) lines.push_back("if errorlevel " + std::to_string(n) + " goto " + label + std::to_string(n));
    for (int n = 0; n <= 15; ++n) {
        lines.push_back(":" + label + std::to_string(n));
        lines.push_back("echo " + std::to_string(n) + "> " + file);
        lines.push_back("goto " + label + "_");
    }
    lines.push_back(":" + label + "_");
    return lines;
}

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Gives the raw code page 437 bytes without attributes, so expected text with umlauts must be in
// that code page too.
std::string row_text(const Screen& s, int row) {
    std::string out;
    for (int c = 0; c < 80; ++c) out += s.cells[size_t(row * 160 + c * 2)];
    return out;
}

Machine::Machine() {}

// A missing file and an empty one both read as ""; exists() tells them apart.
std::string Machine::read(const std::string& name) const {
    std::string path = find_file(c_.path(), name);
    return path.empty() ? "" : read_file(path);
}

bool Machine::exists(const std::string& name) const { return !find_file(c_.path(), name).empty(); }

void Machine::mkdir(const std::string& name) const { fs::create_directories(c_.file(name)); }

void Machine::install(const std::string& file) const {
    std::string from = std::string(DOS_BIN_DIR) + "/" + file;
    // A release program takes precedence over a test helper of the same name.
    if (!fs::exists(from)) from = std::string(DOS_HELPER_DIR) + "/" + file;
    fs::copy_file(from, d_.file(file), fs::copy_options::overwrite_existing);
}

void Machine::keys(const std::string& script, const std::string& file) const {
    std::string bytes;
    for (uint16_t w : key_words(script)) {
        // Low byte first, as the PC stores words: 1C0Dh becomes 0Dh 1Ch.
        bytes += char(w & 0xFF);
        bytes += char(w >> 8);
    }
    c_.write(file, bytes);
}

// Returns at once with the child's process id, which the caller must reap, normally through
// finish(). An empty display selects SDL's dummy driver, so no window or X server is needed.
pid_t Machine::start(const std::vector<std::string>& commands, int seconds, const std::string& display) {
    // The scenario starts on a clear screen, as the emulated PC does.
    std::string batch = "@echo off\r\ncls\r\n";
    for (const std::string& c : commands) batch += c + "\r\n";
    c_.write("RUN.BAT", batch);
    // Installed on each start, replacing earlier copies; D: comes first in the path of the
    // configuration below.
    for (const char* helper : {"KEYS.COM", "SCREEN.COM"}) install(helper);
    // Without a captured mouse DOSBox takes the pointer's absolute position.
    std::string conf =
        "[sdl]\noutput=surface\nautolock=false\n"
        "[dosbox]\nmemsize=16\n"
        "[cpu]\ncore=normal\ncycles=max\n"
        "[mixer]\nnosound=true\n"
        "[speaker]\npcspeaker=false\n"
        "[autoexec]\n"
        "mount c \"" + c_.path() + "\"\n"
        "mount d \"" + d_.path() + "\"\n"
        "c:\n"
        "path d:\\;z:\\\n"
        "call run.bat\n"
        "exit\n";
    home_.write("dosbox.conf", conf);
    std::string log_path = home_.file("dosbox.log");
    pid_t pid = fork();
    if (pid == 0) {
        if (display.empty()) setenv("SDL_VIDEODRIVER", "dummy", 1);
        else setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", home_.path().c_str(), 1);
        std::FILE* log = std::freopen(log_path.c_str(), "w", stdout);
        // Standard error joins the same log, where run_live() looks for SDL's complaint about the
        // display.
        if (log) dup2(fileno(log), STDERR_FILENO);
        std::string limit = std::to_string(seconds);
        std::string conf_path = home_.file("dosbox.conf");
        std::string exe = executable();
        // timeout ends a DOSBox that hangs: SIGTERM after the given seconds, SIGKILL five seconds
        // later if it is still there.
        execlp("timeout", "timeout", "-k", "5", limit.c_str(), exe.c_str(), "-conf", conf_path.c_str(),
               "-noconsole", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    return pid;
}

bool Machine::finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    log_ = read_file(home_.file("dosbox.log"));
    // False also when the time ran out, since timeout then exits with 124, or when it could not be
    // started, which gives 127.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool Machine::run(const std::vector<std::string>& commands, int seconds) {
    return finish(start(commands, seconds, ""));
}

bool Machine::run_live(const std::vector<std::string>& commands, const std::string& steps, int seconds) {
    // DOSBox's SDL now and then fails to open a display that other clients
    // reach (about one start in ten here, more under load); such a DOSBox
    // ends at once and gets another server, a moment later.
    constexpr int kAttempts = 10;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // The wait grows by a tenth of a second with each try, from 0.1 up to 0.9 seconds.
        if (attempt > 0) usleep(useconds_t(100000 * attempt));
        // Lives for one attempt: it outlasts the finish() below, and is stopped before the next
        // attempt makes another.
        XServer x;
        if (x.display().empty()) continue;
        pid_t pid = start(commands, seconds, x.display());
        bool ready = false, ended = false;
        int status = 0;
        // Polls ten times a second until the first screen file appears, the sign that the program
        // is ready for input, or until DOSBox ends.
        for (int i = 0; i < seconds * 10 && !ready && !ended; ++i) {
            ready = exists("SCR01.DAT");
            ended = !ready && waitpid(pid, &status, WNOHANG) == pid;
            if (!ready && !ended) usleep(100000);
        }
        if (ended) {
            // waitpid() above has reaped the process already, so finish() must not be called; the
            // log is read here instead.
            log_ = read_file(home_.file("dosbox.log"));
            if (log_.find("Couldn't open X11 display") != std::string::npos) continue;
            ADD_FAILURE() << "DOSBox ended before the program asked for the marker key";
            return false;
        }
        if (!ready) ADD_FAILURE() << "the program never asked for the marker key";
        else play(x.display(), steps);
        // finish() stands first so that the process is waited for even when the marker never came;
        // `ready` in front would skip it.
        return finish(pid) && ready;
    }
    ADD_FAILURE() << "no X display for DOSBox";
    return false;
}

std::vector<Screen> Machine::screens() const {
    std::vector<Screen> out;
    for (int n = 1; n <= 99; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "SCR%02d.DAT", n);
        // Stops at the first gap in the numbering, so a missing SCR02.DAT hides SCR03.DAT. A file
        // of the wrong size still counts, as an invalid Screen.
        if (!exists(name)) break;
        out.push_back(parse_screen(read(name)));
    }
    return out;
}

}  // namespace dosbox
